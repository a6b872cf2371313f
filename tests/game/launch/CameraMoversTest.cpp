// The two self-moving cameras: the drift towards a target and the forward-gliding rig.
#include "game/launch/CameraMove.h"
#include "game/launch/CameraMoveKestrova.h"
#include "tests/game/launch/LaunchScene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using lanechase::CameraMove;
using lanechase::CameraMoveKestrova;

TEST(CameraMoveTest, ItClosesTheShareOfTheGapSetByFrameTimeAndSpeed) {
    launchtest::LaunchScene s;
    engine::GameObject& target = s.object("Focus");
    target.transform().setPosition({100, 0, 0});
    engine::GameObject& cam = s.object("Drifter");
    auto& move = cam.addComponent<CameraMove>();
    move.focusingTarget = &target;
    EXPECT_FLOAT_EQ(move.moveSpeed, 0.8f);
    s.frames(1);
    const float x1 = cam.transform().position().x;
    // One frame covers the gap times frame time times speed: 100 * 0.02 * 0.8 = 1.6 units.
    EXPECT_NEAR(x1, 100 * 0.02f * 0.8f, 1e-4f);
    s.frames(1);
    // The share is taken from the gap that is left, not from the first one: 1.6 + 98.4 * 0.016
    // gives about 3.17. The steps therefore shrink as the camera gets closer.
    EXPECT_NEAR(cam.transform().position().x, x1 + (100 - x1) * 0.016f, 1e-4f);
    // After 5 s at 0.02 s a frame the gap has shrunk by (1 - 0.016)^250.
    s.frames(248);
    // 1 + 1 + 248 frames make the 250 steps of the formula, which leaves a gap of about 1.8 units.
    EXPECT_NEAR(100 - cam.transform().position().x, 100 * std::pow(1 - 0.016f, 250.0f), 1e-2f);
}

TEST(CameraMoveTest, WithoutATargetItStaysPut) {
    launchtest::LaunchScene s;
    engine::GameObject& cam = s.object("Drifter");
    cam.transform().setPosition({1, 2, 3});
    cam.addComponent<CameraMove>();
    s.frames(10);
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
}

// A rig that carries the camera as its child: the glide moves the rig, while a view sets the rig's
// height and the camera's local position and angles.
struct CameraMoveKestrovaTest : ::testing::Test {
    launchtest::LaunchScene s;
    engine::GameObject* rig = nullptr;
    engine::GameObject* cam = nullptr;
    CameraMoveKestrova* mover = nullptr;

    void SetUp() override {
        rig = &s.object("Rig");
        // Position, speed and bPlay are deliberately set to values that differ from the expected
        // ones, so the first test can tell that the mover overwrites them when it starts.
        rig->transform().setPosition({40, 40, 40});
        cam = &rig->createChild("Camera");
        mover = &rig->addComponent<CameraMoveKestrova>();
        mover->mainCamera = cam;
        mover->moveSpeed = 1;
        mover->bPlay = false;
    }
    // The key is down for exactly one frame. The release comes after that frame, so it is first
    // seen by the next one.
    void press(engine::Key k) {
        s.e.input().keyDown(k);
        s.frames(1);
        s.e.input().keyUp(k);
    }
    // Only the height of rig0 is compared, since the glide keeps changing the rig's place on the
    // ground. Rotations are compared by their forward vectors, so a roll about that axis would not
    // be noticed.
    void expectView(glm::vec3 rig0, glm::vec3 local, glm::vec3 angles) {
        EXPECT_NEAR(rig->transform().position().y, rig0.y, 1e-4f);
        EXPECT_NEAR(glm::distance(cam->transform().localPosition(), local), 0, 1e-4f);
        const glm::vec3 forward = cam->transform().localRotation() * glm::vec3(0, 0, 1);
        const glm::vec3 expected = engine::quatFromEuler(angles) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(forward, expected), 0, 1e-4f);
    }
};

TEST_F(CameraMoveKestrovaTest, AtCreationItTakesTheFirstViewAndGlidesForwardAtSixUnitsASecond) {
    s.frames(1);
    EXPECT_TRUE(mover->bPlay);
    EXPECT_FLOAT_EQ(mover->moveSpeed, 6);
    expectView({0, -0.8f, 0}, {0, 3, 0}, {10, 0, 0});
    const glm::vec3 at = rig->transform().position();
    s.frames(100);
    const glm::vec3 moved = rig->transform().position() - at;
    // 100 frames are 2 s, so 12 units; the tolerance is a little more than the 0.12 units of one
    // frame.
    EXPECT_NEAR(moved.z, 6 * 2.0f, 0.15f) << "along its own forward axis";
    EXPECT_NEAR(moved.x, 0, 1e-4f);
}

TEST_F(CameraMoveKestrovaTest, TheKeysSwitchViewsAndStartAndStopTheGlide) {
    s.frames(1);
    press(engine::Key::W);
    expectView({0, 5, 0}, {15, 5, 20}, {20, -90, 0});
    press(engine::Key::S);
    EXPECT_FALSE(mover->bPlay);
    // Taken after the frame that handled S, so movement during that frame does not count against
    // the stop.
    const glm::vec3 still = rig->transform().position();
    s.frames(20);
    EXPECT_EQ(rig->transform().position(), still);
    press(engine::Key::Q);
    expectView({0, -0.8f, 0}, {0, 3, 0}, {10, 0, 0});
    press(engine::Key::A);
    EXPECT_TRUE(mover->bPlay);
    const glm::vec3 from = rig->transform().position();
    s.frames(20);
    EXPECT_GT(glm::distance(rig->transform().position(), from), 0.5f);
}

TEST_F(CameraMoveKestrovaTest, AHitchInTheFrameTimeIsSmoothedOut) {
    s.frames(50);
    const glm::vec3 before = rig->transform().position();
    s.frames(1, 0.2f); // a slow frame runs the most ticks a frame may: 8
    const float hitch = glm::distance(rig->transform().position(), before);
    // Eight ticks at the raw 0.2 s frame time would throw it 9.6 units forward.
    EXPECT_GT(hitch, 0.5f);
    // Eight ticks at the usual 0.02 s would cover 8 * 6 * 0.02 = 0.96 units. The window around
    // that accepts some effect of the slow frame but not its full weight.
    EXPECT_LT(hitch, 2);
}

} // namespace
