// The run-up's door opens with its sound when the object tagged "Launcher" enters the volume.
#include "game/setpieces/startSceneDoor.h"
#include "tests/game/setpieces/SetPieceRigs.h"
#include "tests/game/setpieces/SetPieceScene.h"

#include <gtest/gtest.h>

namespace {

using lanechase::startSceneDoor;

// Places the trigger at x = 100 with the sound on the same object, while the animated door is a
// separate object wired in through doorAnim. The tests move a probe to x = 100 and then read
// doorRig and creak.
struct StartSceneDoorTest : ::testing::Test {
    setpiecetest::SetPieceScene s;
    engine::GameObject* door = nullptr;
    engine::Animator* doorRig = nullptr;
    engine::AudioSource* creak = nullptr;
    startSceneDoor* piece = nullptr;

    void SetUp() override {
        engine::GameObject& holder = s.object("DoorTrigger");
        holder.transform().setPosition({100, 0, 0});
        setpiecetest::SetPieceScene::volume(holder, {10, 10, 10});
        creak = &s.sound(holder);
        door = &s.object("Door");
        doorRig = &setpiecetest::tippingRig(*door, "Dooor");
        piece = &holder.addComponent<startSceneDoor>();
        piece->doorAnim = door;
        piece->dooropenSound = creak;
        // Both fields are set before this first frame, so the component starts fully wired.
        s.frames(1);
    }
};

TEST_F(StartSceneDoorTest, TheRunUpOpensTheDoorWithItsSound) {
    engine::GameObject& runUp = s.probe("Probe", "Launcher");
    s.moveTo(runUp, 100);
    EXPECT_TRUE(doorRig->currentStateIs("Dooor"));
    EXPECT_TRUE(creak->isPlaying());
    // The state changes on entry, but the rotation needs frames to play out before it can be
    // measured.
    s.frames(60);
    EXPECT_NEAR(door->transform().localEulerAngles().z, 90, 0.5f);
}

TEST_F(StartSceneDoorTest, ATagInAnotherCaseOrAnotherTagDoesNotMatch) {
    for (const char* tag : {"launcher", "LAUNCHER", "Player", "Untagged"}) {
        // The name is "Launcher" for each tag, so a match by name instead of by tag would fail
        // here.
        engine::GameObject& other = s.probe("Launcher", tag);
        s.moveTo(other, 100);
        EXPECT_TRUE(doorRig->currentStateIs("Stand")) << tag;
        EXPECT_FALSE(creak->isPlaying()) << tag;
        // Moves this probe out of the volume before the next tag is tried.
        s.moveTo(other, 300);
    }
}

TEST_F(StartSceneDoorTest, ADoorWithoutAnimatorStillSounds) {
    // Swapped after the first frame: the old rig must stay in "Stand".
    piece->doorAnim = &s.object("BareDoor");
    engine::GameObject& runUp = s.probe("Probe", "Launcher");
    s.moveTo(runUp, 100);
    EXPECT_TRUE(creak->isPlaying());
    EXPECT_TRUE(doorRig->currentStateIs("Stand"));
}

} // namespace
