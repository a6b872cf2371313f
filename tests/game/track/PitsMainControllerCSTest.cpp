/*
 * Drives a runner over solid ground and over gaps to check what falling into a pit does. A fall
 * starts through setPitValues, either called directly or triggered by missing ground, and stays
 * on. While it lasts, energy drains frame by frame unless the game is paused. The drain stalls at
 * 9, so the run ends by depth instead: the game over comes once the rider is more than 100 units
 * down.
 */
#include "tests/game/runner/RunnerScene.h"

#include <gtest/gtest.h>
#include <vector>

using runnertest::kTick;
using runnertest::MenuLayer;
using runnertest::RunnerScene;
using runnertest::SceneOptions;

namespace {

SceneOptions withGap(MenuLayer menu = MenuLayer::ThreeD) {
    SceneOptions o;
    o.menu = menu;
    o.gaps = {{400, 500}};
    return o;
}

TEST(PitsMainControllerCSTest, StartingAFallRecordsItsTimeAndSpeedAndStaysFalling) {
    RunnerScene s;
    s.launch();
    s.frames(100);
    EXPECT_FALSE(s.pits->isFallingInPit());
    // Read before the call, because the forward speed drops to 0 once the fall is under way; that
    // is why the second call below records 0.
    const float speed = s.runner->getCurrentForwardSpeed();
    s.pits->setPitValues();
    EXPECT_TRUE(s.pits->isFallingInPit());
    EXPECT_FLOAT_EQ(s.runner->fPitFallLerpValue, s.e.time().time);
    EXPECT_FLOAT_EQ(s.runner->fPitFallForwardSpeed, speed);
    EXPECT_TRUE(s.e.log().contains("Fell in a Pit"));
    EXPECT_EQ(s.pits->tPlayer, &s.player->transform());

    s.frames(10);
    s.pits->setPitValues();
    EXPECT_FLOAT_EQ(s.runner->fPitFallLerpValue, s.e.time().time) << "a second call restarts the values";
    EXPECT_FLOAT_EQ(s.runner->fPitFallForwardSpeed, 0);
    s.frames(200);
    EXPECT_TRUE(s.pits->isFallingInPit()) << "for the rest of the run";
}

TEST(PitsMainControllerCSTest, TheDrainTakesATenthEachFrameAndSettlesAtNine) {
    RunnerScene s;
    s.launch();
    s.pits->setPitValues();
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        s.e.frame(1.0f / 60);
        seen.push_back(s.run->getCurrentEnergy());
    }
    // The tenth is an integer division, so the loss is rounded down: 81 - 8 = 73 and 73 - 7 = 66.
    // From 19 down to 10 one point goes per frame, and at 9 the tenth is 0.
    const std::vector<int> expected{90, 81, 73, 66, 60, 54, 49, 45, 41, 37, 34, 31, 28, 26, 24,
                                    22, 20, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  9,  9,  9};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(s.run->isEnergyZero());
}

TEST(PitsMainControllerCSTest, AFrameOfASecondAndAHalfDrainsAHundredMore) {
    RunnerScene s;
    s.launch();
    s.run->CurrentEnergy = 90;
    s.pits->setPitValues();
    s.e.frame(1.5f);
    // 90 - 9 - 100 = -19: the usual tenth plus the extra hundred, with no stop at zero. Frames of
    // 1/60 s add none of that hundred.
    EXPECT_EQ(s.run->getCurrentEnergy(), -19);
}

TEST(PitsMainControllerCSTest, NothingDrainsWhilePausedOrWithoutAFall) {
    RunnerScene s;
    s.launch();
    s.frames(20);
    EXPECT_EQ(s.run->getCurrentEnergy(), 100);
    s.pits->setPitValues();
    s.run->pauseGame();
    // One frame passes before the reading, so a change in the frame that takes up the pause does
    // not count against the comparison.
    s.frames(1);
    const int energy = s.run->getCurrentEnergy();
    s.frames(20);
    EXPECT_EQ(s.run->getCurrentEnergy(), energy);
}

TEST(PitsMainControllerCSTest, MissingGroundDropsTheRiderAndTheGameOverComesUpHundredUnitsDown) {
    RunnerScene s(withGap());
    s.launch();
    // The menu is switched off first, so finding it enabled later shows that the pit did it.
    s.menu->setMenuScriptStatus(false);
    ASSERT_GT(s.framesUntil([&] { return s.pits->isFallingInPit(); }, 200), 0);
    EXPECT_TRUE(s.e.log().contains("Fell in a Pit"));
    EXPECT_GT(s.riderPosition().x, 400 - 5);
    EXPECT_FLOAT_EQ(s.pits->fPitFallGroundHeight, 0);
    EXPECT_FALSE(s.menu->enabled());

    float lowestBefore = 1;
    const int frames = s.framesUntil([&] {
        // Updated only until the flag is set, so it ends up holding the height of the last frame
        // before the game over.
        if (!s.pits->bPitGameOverShown) lowestBefore = s.riderPosition().y;
        return s.pits->bPitGameOverShown;
    });
    ASSERT_GT(frames, 0);
    EXPECT_GE(lowestBefore, -100.0f) << "not before the rider is a hundred units down";
    EXPECT_LT(s.riderPosition().y, -100.0f);
    EXPECT_LT(frames, 60) << "about seven tenths of a second of falling";
    EXPECT_TRUE(s.menu->enabled()) << "as a dig hole does";
    // From 100 the drain needs 27 frames to reach 9, so the fall lasts at least that long.
    EXPECT_EQ(s.run->getCurrentEnergy(), 9) << "the drain alone would never end the run";
    EXPECT_FLOAT_EQ(s.runner->fDeathAnimStartTime, 0);

    s.menu->setMenuScriptStatus(false);
    s.frames(100); // the game-over screen, 1.2 s after the pit asked for it, enables the menus itself
    // Switched off again after the game-over screen has enabled it, so that a second request from
    // the pit would show up in the frames that follow.
    s.menu->setMenuScriptStatus(false);
    s.frames(100);
    EXPECT_FALSE(s.menu->enabled()) << "brought up once";
}

TEST(PitsMainControllerCSTest, WithTheWidgetLayerTheLostRiderGetsTheDeathMenu) {
    RunnerScene s(withGap(MenuLayer::Widget));
    s.launch();
    // The limit covers both the run up to the gap at 400 and the fall itself.
    ASSERT_GT(s.framesUntil([&] { return s.run->bGameOver; }, 400), 0);
    EXPECT_TRUE(s.pits->isFallingInPit());
    EXPECT_LT(s.riderPosition().y, -100.0f);
    EXPECT_TRUE(s.run->isGamePaused());
}

TEST(PitsMainControllerCSTest, AJumpOverTheGapLandsBeyondIt) {
    RunnerScene s(withGap());
    s.launch();
    // A jump carries the rider about 200 units: take off 70 units before the gap.
    ASSERT_GT(s.framesUntil([&] { return s.riderPosition().x > 330; }, 200), 0);
    // Taking off just past 330 and travelling about 200 units lands the rider near 530, beyond the
    // far edge at 500.
    s.pressKey(engine::Key::Up);
    ASSERT_GT(s.framesUntil([&] { return !s.runner->bInAir; }, 100), 0);
    EXPECT_GT(s.riderPosition().x, 500);
    EXPECT_FALSE(s.pits->isFallingInPit());
    EXPECT_NEAR(s.riderPosition().y, 0, 1e-4f);
}

} // namespace
