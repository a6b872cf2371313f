// The run-up camera: 3.5 s after it is first switched on it turns to the rider and closes in.
#include "game/launch/LookAtPlayer.h"
#include "tests/game/launch/LaunchScene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using lanechase::LookAtPlayer;

// The rider and camera are created in the scene held by s, and these pointers only refer to them.
// The scene is built afresh for each test, so one test's positions, speed and flags cannot reach
// the next.
struct LookAtPlayerTest : ::testing::Test {
    launchtest::LaunchScene s;
    engine::GameObject* rider = nullptr;
    engine::GameObject* camera = nullptr;
    LookAtPlayer* look = nullptr;

    void SetUp() override {
        rider = &s.object("Rider");
        rider->transform().setPosition({100, 0, 0});
        camera = &s.object("RunUpCamera");
        look = &camera->addComponent<LookAtPlayer>();
        look->player = rider;
        look->setEnabled(false); // as authored: switched on by Play
    }
    // How well the camera faces the rider: 1 straight at it.
    float facing() {
        // The result is the cosine of the angle between the view direction and the line to the
        // rider, so the 0.9999 used below allows about 0.8 degrees of error. The camera must not
        // stand exactly on the rider, where there is no direction to normalize.
        const glm::vec3 to = glm::normalize(rider->transform().position() - camera->transform().position());
        return glm::dot(camera->transform().forward(), to);
    }
    // Sets the flag by hand so that a test can start in the following state without running
    // through the 3.5 s wait.
    void follow() {
        look->isBehindPlayer = true;
        look->setEnabled(true);
    }
};

TEST_F(LookAtPlayerTest, SwitchedOffItWaitsForeverSwitchedOnItFollowsAfterThreeAndAHalfSeconds) {
    camera->transform().setPosition({0, 10, -600});
    // At 0.02 s a frame this is 6 s, well past the 3.5 s wait, so a timer that ran while switched
    // off would show here.
    s.frames(300);
    EXPECT_FALSE(look->isBehindPlayer) << "the wait starts when it is first switched on";
    look->setEnabled(true);
    const int frames = s.framesUntil([&] { return look->isBehindPlayer; }, 400);
    // 3.5 s is 175 frames of 0.02 s, and up to two more are accepted for the frame on which the
    // timer starts and fires.
    EXPECT_GE(static_cast<float>(frames) * launchtest::kTick, 3.5f);
    EXPECT_LE(static_cast<float>(frames) * launchtest::kTick, 3.5f + 2 * launchtest::kTick);
}

TEST_F(LookAtPlayerTest, TheWaitRunsInGameTime) {
    look->setEnabled(true);
    s.e.time().timeScale = 2;
    const int frames = s.framesUntil([&] { return look->isBehindPlayer; }, 400);
    // At double speed 3.5 s of game time pass in 1.75 s of frames, about 88 of them.
    EXPECT_NEAR(static_cast<float>(frames) * launchtest::kTick, 1.75f, 2 * launchtest::kTick);
}

TEST_F(LookAtPlayerTest, BeforeFollowingItNeitherTurnsNorMoves) {
    camera->transform().setPosition({0, 10, -50});
    look->setEnabled(true);
    // 100 frames are 2 s, so the wait is still running when the position and the view are checked.
    s.frames(100);
    EXPECT_EQ(camera->transform().position(), glm::vec3(0, 10, -50));
    EXPECT_LT(facing(), 0.99f);
}

TEST_F(LookAtPlayerTest, FartherThanFourHundredUnitsItOnlyTurnsTowardsTheRider) {
    // The rider is at z 0, so the camera is just over 400 units away along z alone and about 401.6
    // in a straight line.
    camera->transform().setPosition({100, 30, -400.5f});
    follow();
    s.frames(10);
    EXPECT_EQ(camera->transform().position(), glm::vec3(100, 30, -400.5f));
    EXPECT_GT(facing(), 0.9999f);
}

TEST_F(LookAtPlayerTest, WithinReachItClosesOneUnitAFrameWhateverTheFrameTime) {
    const glm::vec3 start{100, 20, -300};
    const glm::vec3 goal = rider->transform().position() + glm::vec3(-50, 20, 20);
    // Ten frames of 0.02 s and ten of 0.1 s must both move the camera ten units: the step is
    // counted per frame and not scaled by the frame time.
    for (float dt : {0.02f, 0.1f}) {
        camera->transform().setPosition(start);
        follow();
        s.frames(10, dt);
        EXPECT_NEAR(glm::distance(camera->transform().position(), start), 10, 1e-3f) << dt;
        // Moving ten units and also ending ten units nearer the goal is possible only on a
        // straight line to it. The start is about 324 units from the goal, so the camera cannot
        // arrive early.
        EXPECT_NEAR(glm::distance(camera->transform().position(), goal), glm::distance(start, goal) - 10,
                    1e-3f);
        EXPECT_GT(facing(), 0.9999f);
    }
}

TEST_F(LookAtPlayerTest, CloseToTheRiderTheSecondStepUndoesTheFirst) {
    // Within 100 units each frame pulls it a unit towards (-50, 20, 20) from the rider and then a
    // unit towards (-50, 50, -50): the camera hovers a unit from the first aim.
    const glm::vec3 r = rider->transform().position();
    const glm::vec3 approach = r + glm::vec3(-50, 20, 20);
    const glm::vec3 close = r + glm::vec3(-50, 50, -50);
    camera->transform().setPosition(approach);
    follow();
    s.frames(1);
    // The camera starts on the first aim, so the first step has nothing to do and the second alone
    // moves it one unit. The two aims are about 76.2 units apart, which leaves about 75.2 to the
    // second.
    EXPECT_NEAR(glm::distance(camera->transform().position(), approach), 1, 1e-3f);
    EXPECT_NEAR(glm::distance(camera->transform().position(), close), glm::distance(approach, close) - 1,
                1e-3f);
    // If the second step won ground each frame, 200 frames would be enough to reach the second
    // aim.
    s.frames(200);
    EXPECT_NEAR(glm::distance(camera->transform().position(), approach), 1, 1e-3f);
    EXPECT_GT(facing(), 0.9999f);
}

TEST_F(LookAtPlayerTest, ItKeepsUpWithAMovingRiderOnlyAsFastAsAUnitAFrame) {
    camera->transform().setPosition({0, 40, 0});
    follow();
    for (int i = 0; i < 30; ++i) {
        rider->transform().translate({3, 0, 0});
        const glm::vec3 before = camera->transform().position();
        s.frames(1);
        // The limit is two units because a close camera takes both one-unit steps in the same
        // frame. The rider gains three units a frame, so the camera may fall behind but must still
        // face him.
        EXPECT_LE(glm::distance(camera->transform().position(), before), 2 + 1e-3f);
        EXPECT_GT(facing(), 0.9999f);
    }
}

TEST_F(LookAtPlayerTest, FieldsAreReflectedInOrder) {
    engine::FieldList fields;
    look->reflect(fields);
    // Asserted, not expected, because the lines below index the list and would read past its end
    // if it were shorter.
    ASSERT_EQ(fields.fields.size(), 2u);
    EXPECT_EQ(fields.fields[0].name, "player");
    EXPECT_EQ(fields.fields[1].name, "isBehindPlayer");
}

} // namespace
