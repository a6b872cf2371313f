// The intro: the main menu held back for 2 s of game time, a held finger playing it at double speed.
#include "game/launch/cameraEventading.h"
#include "tests/game/launch/LaunchScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::cameraEventading;

// The menu's own active flag is the sign that the intro is over. It starts off, and the tests read
// it together with the time scale to tell how far the intro has come.
struct CameraEventadingTest : ::testing::Test {
    launchtest::LaunchScene s;
    engine::GameObject* menuGroup = nullptr;
    cameraEventading* intro = nullptr;
    const glm::vec2 finger{270, 480};

    void SetUp() override {
        menuGroup = &s.object("MainMenu");
        menuGroup->setActive(false);
        intro = &s.object("IntroCamera").addComponent<cameraEventading>();
        intro->mainmenuGroup = menuGroup;
    }
    float timeScale() { return s.e.time().timeScale; }
    // Counts only the frames run by this call, so a test adds the frames it has already stepped.
    // The limit of 400 frames, 8 s at normal speed, keeps a menu that never appears from hanging
    // the test.
    int framesUntilMenu(int limit = 400) {
        return s.framesUntil([&] { return menuGroup->activeSelf(); }, limit);
    }
};

TEST_F(CameraEventadingTest, LeftAloneTheMenuComesUpOnTheFrameAfterTwoSecondsOfGameTime) {
    s.frames(99); // 1.98 s
    EXPECT_FALSE(menuGroup->activeSelf());
    EXPECT_FALSE(intro->menuShow);
    const int frame = 99 + framesUntilMenu();
    // Armed by the delayed call after the frame tick that reaches 2 s, shown on the next tick.
    EXPECT_GE(frame, 100);
    EXPECT_LE(frame, 103);
    // The reveal uses up the request and also clears fast, which is what stops a later press from
    // speeding up the game.
    EXPECT_FALSE(intro->menuShow);
    EXPECT_FALSE(intro->fast);
    EXPECT_EQ(s.logCount("main menu shown"), 1);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(CameraEventadingTest, ArmingOnlyArmsTheRevealHappensOnTheNextFrameTick) {
    // Called directly in place of the delayed call, so the request can be seen before any frame
    // has acted on it.
    intro->activateMenuGroup();
    EXPECT_TRUE(intro->menuShow);
    EXPECT_FALSE(menuGroup->activeSelf());
    s.frames(1);
    EXPECT_TRUE(menuGroup->activeSelf());
    EXPECT_FALSE(intro->menuShow);
}

TEST_F(CameraEventadingTest, AFingerHeldFromTheStartBringsTheMenuUpAfterOneSecondOfRealTime) {
    s.e.input().pointerDown(finger);
    s.frames(1);
    EXPECT_EQ(timeScale(), 2.0f);
    // The 1 is the frame already run above to register the press. Two seconds of game time at
    // double speed take 50 frames of 0.02 s, and the upper bound allows three more.
    const int frames = 1 + framesUntilMenu();
    const float real = static_cast<float>(frames) * launchtest::kTick;
    EXPECT_GE(real, 1.0f);
    EXPECT_LE(real, 1.0f + 3 * launchtest::kTick);
    // Still held: the intro speed stays until the finger is lifted, then nothing speeds up again.
    EXPECT_EQ(timeScale(), 2.0f);
    s.frames(10);
    EXPECT_EQ(timeScale(), 2.0f);
    s.e.input().pointerUp(finger);
    // The time scale is changed during a frame, not by the input call itself, so each press or
    // release needs a frame before it is checked.
    s.frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
    s.e.input().pointerDown(finger);
    s.frames(1);
    EXPECT_EQ(timeScale(), 1.0f) << "once the menu is up, holding no longer fast-forwards";
}

TEST_F(CameraEventadingTest, ATapDuringTheIntroRestoresNormalSpeedOnRelease) {
    s.frames(10);
    s.e.input().pointerDown(finger);
    s.frames(1);
    EXPECT_EQ(timeScale(), 2.0f);
    s.frames(5);
    s.e.input().pointerUp(finger);
    s.frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(menuGroup->activeSelf());
    // Letting go resets the speed but leaves fast set while the menu is still hidden.
    EXPECT_TRUE(intro->fast);
    // The finger was down for 6 frames at double speed: the menu is up 6 frames earlier.
    const int frame = 17 + framesUntilMenu();
    EXPECT_GE(frame, 100 - 6);
    EXPECT_LE(frame, 103 - 6);
}

TEST_F(CameraEventadingTest, AFreshPressHoldsTheRevealBackForAFrame) {
    intro->activateMenuGroup();
    s.e.input().pointerDown(finger);
    // The press is new in this frame only. In the next one the finger merely counts as held, and
    // the pending request goes through.
    s.frames(1);
    EXPECT_FALSE(menuGroup->activeSelf()) << "a frame with a fresh press and no release waits";
    EXPECT_TRUE(intro->menuShow);
    s.frames(1);
    EXPECT_TRUE(menuGroup->activeSelf()) << "held, with no fresh press";
    EXPECT_EQ(s.logCount("main menu shown"), 1);
}

TEST_F(CameraEventadingTest, ATapWithinOneFrameShowsTheMenuAtOnceWithoutTheLogLine) {
    intro->activateMenuGroup();
    s.e.input().pointerDown(finger);
    // Both events arrive before the frame, so it sees a press and a release together. The release
    // takes a different way to the menu than the ordinary reveal, and the missing log line tells
    // the two apart.
    s.e.input().pointerUp(finger);
    s.frames(1);
    EXPECT_TRUE(menuGroup->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(s.logCount("main menu shown"), 0);
}

TEST_F(CameraEventadingTest, LiftingAHeldFingerShowsTheMenuAtOnceWithoutTheLogLine) {
    s.e.input().pointerDown(finger);
    // This frame uses up the press, so the later one sees a release alone. The request is made in
    // between, while the finger is still down.
    s.frames(1);
    intro->activateMenuGroup();
    s.e.input().pointerUp(finger);
    s.frames(1);
    EXPECT_TRUE(menuGroup->activeSelf());
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(s.logCount("main menu shown"), 0);
}

TEST_F(CameraEventadingTest, EveryFieldIsReflectedUnderItsName) {
    engine::FieldList fields;
    intro->reflect(fields);
    ASSERT_EQ(fields.fields.size(), 4u);
    const char* names[] = {"mainmenuGroup", "menuShow", "i", "fast"};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(fields.fields[k].name, names[k]);
    EXPECT_EQ(fields.fields[2].access, engine::Access::Private);
    // The field is private, so its value is read through the reflected pointer. The cast must
    // match the field's real type, and index 2 follows the order of the names above.
    EXPECT_EQ(*static_cast<int*>(fields.fields[2].ptr), 1);
    EXPECT_TRUE(intro->fast);
    EXPECT_FALSE(intro->menuShow);
}

} // namespace
