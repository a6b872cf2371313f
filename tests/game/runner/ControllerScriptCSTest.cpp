/*
 * Runs the rider's controller inside a whole runner scene and checks what a player would notice:
 * speed, jumps, lane changes, tilt, ducks, death and the pause button. Each test builds its own
 * scene, puts settings or objects in place before the first frame where creation has to see them,
 * then launches and feeds strokes, keys or taps. Time advances only through frames of 0.02 s, so
 * durations are checked as tick counts. Results are read from the controller's public fields and
 * from the objects it drives, such as the two collision probes, the clips, the mission counters
 * and the run state.
 */
#include "engine/store/SettingsStore.h"
#include "tests/game/runner/RunnerScene.h"

#include <gtest/gtest.h>

using lanechase::ControllerScriptCS;
using runnertest::kTick;
using runnertest::Rig;
using runnertest::RunnerScene;
using runnertest::SceneOptions;

namespace {

TEST(ControllerScriptCSTest, CreationPublishesTheRunnerAndWaitsFrozenAtTheStartingSpeed) {
    RunnerScene s;
    // The status is static and outlives a scene, so a stale value is planted first to show that
    // creation, which happens in the first frame, clears it.
    ControllerScriptCS::_adStatus = "InGame";
    s.frames(1);
    EXPECT_EQ(ControllerScriptCS::_adStatus, "") << "cleared at creation";
    ControllerScriptCS::_adStatus = "InControl";
    s.frames(29);
    EXPECT_EQ(ControllerScriptCS::_share, s.runner);
    EXPECT_EQ(ControllerScriptCS::_adStatus, "InControl") << "cleared at creation only";
    EXPECT_FALSE(s.runner->isMechAnimEnabled());
    EXPECT_EQ(s.runner->aPlayer, s.clips);
    EXPECT_FLOAT_EQ(s.runner->fCurrentWalkSpeed, 210);
    EXPECT_FLOAT_EQ(s.runner->fCurrentDistanceOnPath, 50);
    EXPECT_FLOAT_EQ(s.runner->fCurrentDistance, 0) << "the world is frozen until the launch";
    EXPECT_TRUE(s.clips->isPlaying("run")) << "the idle routine keeps the run clip going";
    // The fallback of -1 tells a setting that was written as 1 from one that is still missing.
    EXPECT_EQ(s.e.store().getInt("ControlsType", -1), 1) << "a missing control setting is stored";
}

TEST(ControllerScriptCSTest, TheStateMachineRigIsChosenWhenOnlyItExists) {
    SceneOptions o;
    o.rig = Rig::StateMachine;
    RunnerScene s(o);
    // Set before the first frame, because the controller takes the rig's position at creation as
    // the default it later restores.
    s.machine->transform().setLocalPosition({1, 2, 3});
    s.frames(1);
    EXPECT_TRUE(s.runner->isMechAnimEnabled());
    EXPECT_EQ(s.runner->aPlayerMecAnim, s.machine);
    EXPECT_EQ(s.runner->aPlayer, nullptr);
    EXPECT_EQ(s.runner->v3DefaultPlayerAnimPosition, glm::vec3(1, 2, 3));
    s.machine->transform().setLocalPosition({9, 9, 9});
    s.frames(1);
    EXPECT_EQ(s.machine->transform().localPosition(), glm::vec3(1, 2, 3)) << "put back even while frozen";
    s.run->launchGame();
    EXPECT_TRUE(s.machine->getBool("RunAnim"));
}

TEST(ControllerScriptCSTest, TheDistanceRisesAtTheWalkSpeedsPaceAndTheSpeedRampsToItsCap) {
    RunnerScene s;
    s.launch();
    s.frames(500); // 10 s: the forward speed has long caught up with the walk speed
    const float before = s.runner->fCurrentDistance;
    const float walk = s.runner->fCurrentWalkSpeed;
    s.frames(50);
    // The walk speed grows by 0.7 a second, so over one second it averages 0.35 above its value at
    // the start, and the distance covered follows that average.
    EXPECT_NEAR(s.runner->fCurrentDistance - before, walk + 0.35f, walk * 0.02f) << "one second of running";
    // 550 ticks are 11 s since the launch, giving 210 + 7.7 = 217.7.
    EXPECT_NEAR(s.runner->fCurrentWalkSpeed, 210 + 0.7f * 11, 0.1f);
    EXPECT_FLOAT_EQ(s.runner->getCurrentMileage(), s.runner->fCurrentDistance / 12);
    EXPECT_NEAR(s.riderPosition().x, s.runner->fCurrentDistanceOnPath, 0.5f) << "the road starts at x = 0";
    EXPECT_NEAR(s.riderPosition().y, 0.6f, 1e-4f);

    // Going from 210 to 280 at 0.7 a second takes 100 s, and 111 s have passed by the end of these
    // frames.
    s.frames(5000); // 100 s more: the ramp is over
    EXPECT_GE(s.runner->fCurrentWalkSpeed, 280);
    // The ramp is tested before it is raised, so the speed can overshoot by up to 0.7 * 0.02 =
    // 0.014.
    EXPECT_LT(s.runner->fCurrentWalkSpeed, 280 + 0.7f * kTick + 1e-3f)
        << "at most one increment past the cap";
}

TEST(ControllerScriptCSTest, APauseHoldsTheRampAndTheRider) {
    RunnerScene s;
    s.launch();
    s.frames(100);
    s.run->pauseGame();
    // One tick passes before the reference values are read, so that anything still settling from
    // the pause is not counted as movement.
    s.frames(1);
    const float speed = s.runner->fCurrentWalkSpeed;
    const float distance = s.runner->fCurrentDistance;
    s.frames(200);
    EXPECT_FLOAT_EQ(s.runner->fCurrentWalkSpeed, speed);
    EXPECT_FLOAT_EQ(s.runner->fCurrentDistance, distance);
}

TEST(ControllerScriptCSTest, AJumpLiftsAboutThirtySevenUnitsAndLandsWithinNineTenthsOfASecond) {
    RunnerScene s;
    s.launch();
    s.frames(50);
    const float start = s.riderPosition().y;
    s.swipeUp();
    ASSERT_TRUE(s.runner->bInJump);
    EXPECT_EQ(s.missions->missionsProgress[3], 1) << "one Jump counted";
    float top = start;
    // The condition runs after each frame, so it doubles as the place where the highest point of
    // the flight is recorded.
    const int ticks = s.framesUntil([&] {
        top = std::max(top, s.riderPosition().y);
        return !s.runner->bInAir;
    });
    const float airborne = static_cast<float>(ticks) * kTick;
    EXPECT_NEAR(top - start, 37, 1.5f);
    // In ticks of 0.02 s the two bounds allow 41 to 45 ticks in the air.
    EXPECT_GT(airborne, 0.8f);
    EXPECT_LE(airborne, 0.9f);
    EXPECT_FALSE(s.runner->bInJump);
    s.frames(2);
    EXPECT_NEAR(s.riderPosition().y, start, 1e-4f) << "back on the ground";
    EXPECT_FALSE(s.runner->bExecuteLand);
    EXPECT_TRUE(s.runner->JumpAnimationFirstTime);
}

TEST(ControllerScriptCSTest, AJumpRunsFasterForwardThanRunning) {
    RunnerScene s;
    s.launch();
    s.frames(300);
    const float running = s.runner->fCurrentForwardSpeed;
    s.pressKey(engine::Key::W);
    // Twenty ticks give the forward speed time to rise while the rider is still airborne, since a
    // jump lasts more than 40.
    s.frames(20);
    EXPECT_GT(s.runner->fCurrentForwardSpeed, running * 1.05f);
    // The boost is a fixed 50 units a second whatever the walk speed: at about 214 the factor is 1
    // + 50 / 214, or 1.23.
    EXPECT_NEAR(s.runner->fJumpForwardFactor, 1 + 50 / s.runner->fCurrentWalkSpeed, 1e-4f);
}

TEST(ControllerScriptCSTest, ALaneChangeTakesAFifthOfASecondAndEndsTwentyUnitsToTheRidersRight) {
    RunnerScene s;
    s.launch();
    s.frames(50);
    // The stroke is fed by hand instead of through swipeRight, so that the loop below can watch
    // the change from its very first tick.
    s.e.input().pointerDown({540, 960});
    s.e.frame(kTick);
    s.e.input().pointerMove({840, 960});
    // The lane changes in the frame tick that collects the stroke, after that frame's physics tick.
    ASSERT_GT(s.framesUntil([&] { return s.runner->iLanePosition == 1; }, 3), 0);
    EXPECT_EQ(s.runner->iLastLanePosition, 0);
    EXPECT_FLOAT_EQ(s.runner->fCurrentStrafePosition, 0);
    // The strafe position needs ten ticks of 0.1, which is 0.2 s, but the sideways distance moves
    // 2.5 a tick and is already at -20 after eight. The clamps in both expectations cover the
    // ticks after each has arrived.
    for (int tick = 1; tick <= 10; ++tick) {
        s.e.frame(kTick);
        EXPECT_NEAR(s.runner->fCurrentStrafePosition, std::min(1.0f, 0.1f * static_cast<float>(tick)), 1e-5f)
            << "tick " << tick;
        EXPECT_NEAR(s.runner->fHorizontalDistance, std::max(-20.0f, -2.5f * static_cast<float>(tick)), 1e-4f);
    }
    EXPECT_NEAR(s.riderPosition().z, -20, 1e-3f) << "heading +x, the right hand lies towards -z";
    // Releasing the pointer must not count as a second stroke.
    s.e.input().pointerUp({840, 960});
    s.frames(20);
    EXPECT_NEAR(s.riderPosition().z, -20, 1e-3f);
}

// Lanes run from -1 on the left to 1 on the right. The last lane is the one left by the latest
// change that took place: in RR the second stroke is refused and it stays 0, while RLL goes 1, 0,
// -1 and also ends with 0.
struct LaneCase {
    const char* strokes; // R and L, one swipe each
    int lane;
    int lastLane;
};

class LaneSwipes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneSwipes, SwipesMoveOneLaneAtATimeAndStopAtTheOuterLanes) {
    RunnerScene s;
    s.launch();
    for (const char* c = GetParam().strokes; *c; ++c) {
        if (*c == 'R')
            s.swipeRight();
        else
            s.swipeLeft();
        // Twelve ticks outlast the ten of a lane change, so the next stroke meets a rider who has
        // settled.
        s.frames(12);
    }
    EXPECT_EQ(s.runner->iLanePosition, GetParam().lane);
    EXPECT_EQ(s.runner->iLastLanePosition, GetParam().lastLane);
    EXPECT_EQ(s.runner->getCurrentLane(), GetParam().lane);
    EXPECT_NEAR(s.riderPosition().z, -20.0f * static_cast<float>(GetParam().lane), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Strokes, LaneSwipes,
                         ::testing::Values(LaneCase{"R", 1, 0}, LaneCase{"L", -1, 0}, LaneCase{"RR", 1, 0},
                                           LaneCase{"LLL", -1, 0}, LaneCase{"RL", 0, 1},
                                           LaneCase{"LR", 0, -1}, LaneCase{"RLL", -1, 0},
                                           LaneCase{"LRRR", 1, 0}));

TEST(ControllerScriptCSTest, AStrokeNoLongerThanAFifteenthOfTheWidthChangesNothing) {
    RunnerScene s;
    s.launch();
    // Exactly 72 pixels is the limit itself and is still refused; the 74 below is just past it.
    s.swipe({72, 0}); // 1080 / 15
    s.frames(12);
    EXPECT_EQ(s.runner->iLanePosition, 0);
    s.swipe({74, 0});
    s.frames(12);
    EXPECT_EQ(s.runner->iLanePosition, 1);
}

TEST(ControllerScriptCSTest, WithTiltControlSwipesLeaveTheLaneAndKeysStillChangeIt) {
    RunnerScene s;
    // Stored before the first frame, since creation writes 1 when the setting is missing.
    s.e.store().setInt("ControlsType", 0);
    s.launch();
    EXPECT_FALSE(s.runner->isSwipeControlEnabled());
    s.swipeRight();
    EXPECT_EQ(s.runner->iLanePosition, 0);
    s.pressKey(engine::Key::D);
    EXPECT_EQ(s.runner->iLanePosition, 1);
    // Left and A each move one lane, so together they take the rider from 1 through 0 to -1.
    s.pressKey(engine::Key::Left);
    s.pressKey(engine::Key::A);
    EXPECT_EQ(s.runner->iLanePosition, -1);
}

// Truncation makes the response a step: 0.2 to either side counts as nothing, 0.25 already gives
// the full 20, and 2 gives no more. A positive tilt steers to negative offsets, the same side as
// lane 1.
struct TiltCase {
    float sideways; // device acceleration
    float offset;   // settled fHorizontalDistance
};

class TiltSteering : public ::testing::TestWithParam<TiltCase> {};

TEST_P(TiltSteering, TheTruncatedTiltSteersAtMostTwentyUnitsOff) {
    RunnerScene s;
    s.e.store().setInt("ControlsType", 0);
    s.launch();
    s.e.input().setAcceleration({GetParam().sideways, -1, 0});
    // 8 s let the offset settle, as tilt steering eases towards its target.
    s.frames(400);
    EXPECT_NEAR(s.runner->fHorizontalDistance, GetParam().offset, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tilts, TiltSteering,
                         ::testing::Values(TiltCase{0, 0}, TiltCase{0.2f, 0}, TiltCase{-0.2f, 0},
                                           TiltCase{0.25f, -20}, TiltCase{-0.25f, 20}, TiltCase{2, -20}));

TEST(ControllerScriptCSTest, InTheEditorThePointerStandsInForTheTiltAroundTheMiddleOfTheScreen) {
    RunnerScene s;
    s.e.app().setEditor(true);
    s.e.store().setInt("ControlsType", 0);
    s.launch();
    // 540 is half of the 1080 pixel width; only the horizontal place differs between the two
    // moves.
    s.e.input().pointerMove({540, 500});
    s.frames(300);
    EXPECT_NEAR(s.runner->fHorizontalDistance, 0, 0.05f) << "the middle of the screen is no tilt";
    s.e.input().pointerMove({1000, 500});
    s.frames(300);
    EXPECT_NEAR(s.runner->fHorizontalDistance, -20, 0.05f);
}

TEST(ControllerScriptCSTest, ToggleSwipeControlsStoresTheSetting) {
    RunnerScene s;
    // The first frame creates the controller, so the toggles below act on settings that are
    // already loaded.
    s.frames(1);
    s.runner->toggleSwipeControls(false);
    EXPECT_FALSE(s.runner->isSwipeControlEnabled());
    EXPECT_EQ(s.e.store().getInt("ControlsType", -1), 0);
    s.runner->toggleSwipeControls(true);
    EXPECT_EQ(s.e.store().getInt("ControlsType", -1), 1);
}

// The number maps to the riders in the order of names below: 1 is Ethan, 2 is Jake and 3 is
// William, at index 0. Numbers such as 0 and 7 hide nobody. A known equipped name beats the
// number, so 1 with Jake shows Jake, while an unknown one falls back to it, so 3 with Nobody shows
// William.
struct CharacterCase {
    int myPlayer;
    const char* equipped;
    std::array<bool, 3> shown;
};

class CharacterChoice : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterChoice, TheStoredRiderIsTheOneShown) {
    RunnerScene s;
    std::array<engine::GameObject*, 3> riders{};
    const char* names[] = {"William", "Ethan", "Jake"};
    for (std::size_t i = 0; i < 3; ++i) {
        riders[i] = &s.e.scene().createObject(names[i]);
        s.runner->playr[i] = riders[i];
    }
    s.e.store().setInt("MyPlayer", GetParam().myPlayer);
    s.e.store().setString("EquipedPlayer", GetParam().equipped);
    // The riders and both settings must be in place by now, because the choice is made in this
    // first frame.
    s.frames(1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(riders[i]->activeSelf(), GetParam().shown[i]) << names[i];
}

INSTANTIATE_TEST_SUITE_P(Riders, CharacterChoice,
                         ::testing::Values(CharacterCase{0, "", {true, true, true}},
                                           CharacterCase{1, "", {false, true, false}},
                                           CharacterCase{2, "", {false, false, true}},
                                           CharacterCase{3, "", {true, false, false}},
                                           CharacterCase{7, "", {true, true, true}},
                                           CharacterCase{1, "Jake", {false, false, true}},
                                           CharacterCase{0, "William", {true, false, false}},
                                           CharacterCase{2, "Ethan", {false, true, false}},
                                           CharacterCase{3, "Nobody", {true, false, false}}));

TEST(ControllerScriptCSTest, ADuckHalvesBothProbesUntilTheSlideEnds) {
    RunnerScene s;
    s.launch();
    s.frames(20);
    const glm::vec3 front = s.runner->v3BNCDefaultScale;
    const glm::vec3 sides = s.runner->v3BFCDefaultScale;
    EXPECT_EQ(front, glm::vec3(1));
    s.swipeDown();
    EXPECT_EQ(s.front->transform().localScale(), front / 2.0f);
    EXPECT_EQ(s.sides->transform().localScale(), sides / 2.0f);
    EXPECT_EQ(s.missions->missionsProgress[4], 1) << "one Duck counted";
    EXPECT_TRUE(s.clips->isPlaying("slide"));
    // The probe's centre sits 4.5 above the rider. Its half height of 3.25 is half of the unscaled
    // 6.5, so the top drops from 11 to 7.75.
    const float frontTop = s.front->getComponent<engine::BoxCollider>()->bounds().max.y - s.riderPosition().y;
    EXPECT_NEAR(frontTop, 4.5f + 3.25f, 0.01f) << "the shrunk probe lets the rider pass under";
    // The slide clip runs 0.7 s at speed 1.4.
    const int frames = s.framesUntil([&] { return s.front->transform().localScale() == front; });
    // 0.7 s at speed 1.4 lasts 0.5 s, or 25 ticks, and the bounds leave room for the ticks the
    // swipe itself uses.
    EXPECT_GT(frames, 15);
    EXPECT_LT(frames, 30);
    EXPECT_EQ(s.sides->transform().localScale(), sides);
    EXPECT_FALSE(s.runner->bInDuck);
}

TEST(ControllerScriptCSTest, ADuckInAnOuterLaneKeepsTheProbesShrunk) {
    RunnerScene s;
    s.launch();
    s.swipeRight();
    // The rider is fully in the outer lane before ducking. The order matters: a duck begun there
    // keeps the probes small, whereas moving into an outer lane during a duck restores them, as
    // the next test shows.
    s.frames(15);
    s.swipeDown();
    s.frames(5);
    EXPECT_EQ(s.front->transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(s.sides->transform().localScale(), glm::vec3(0.5f));
}

TEST(ControllerScriptCSTest, ALaneChangeIntoAnOuterLaneEndsTheShrink) {
    RunnerScene s;
    s.launch();
    s.swipeDown();
    EXPECT_EQ(s.front->transform().localScale(), glm::vec3(0.5f));
    s.swipeLeft();
    EXPECT_EQ(s.front->transform().localScale(), glm::vec3(1));
}

TEST(ControllerScriptCSTest, TheStateMachineDuckEndsOnTheSlideToRunTransition) {
    SceneOptions o;
    o.rig = Rig::StateMachine;
    RunnerScene s(o);
    s.launch();
    s.swipeDown();
    EXPECT_TRUE(s.machine->currentStateIs("Slide"));
    EXPECT_EQ(s.front->transform().localScale(), glm::vec3(0.5f));
    EXPECT_FALSE(s.runner->bInDuck) << "raised only while the duck starts";
    const int frames = s.framesUntil([&] { return s.front->transform().localScale() == glm::vec3(1); });
    // 0.6 s is 30 ticks, so the bounds allow ten either way.
    EXPECT_GT(frames, 20) << "the slide state runs 0.6 s";
    EXPECT_LT(frames, 40);
    // The probes grow back during the transition, and the machine needs one more tick before it
    // reports the running state.
    s.frames(1);
    EXPECT_TRUE(s.machine->currentStateIs("IdleRun"));
    EXPECT_TRUE(s.machine->getBool("RunAnim"));
}

TEST(ControllerScriptCSTest, AJumpSwipedInTheAirWaitsForTheLandingAndIsKeptOnce) {
    RunnerScene s;
    s.launch();
    s.swipeUp();
    ASSERT_TRUE(s.runner->bInAir);
    // The queue holds a single direction, so the third swipe overwrites the second with the same
    // value instead of adding to it.
    s.swipeUp();
    s.swipeUp();
    EXPECT_TRUE(s.runner->bDirectionQueueFlag);
    EXPECT_EQ(s.runner->directionQueue, lanechase::SwipeControlsCS::SwipeDirection::Jump);
    ASSERT_GT(s.framesUntil([&] { return !s.runner->bInAir; }), 0);
    s.frames(2);
    EXPECT_TRUE(s.runner->bInJump) << "the queued jump starts right after the landing";
    EXPECT_FALSE(s.runner->bDirectionQueueFlag);
    ASSERT_GT(s.framesUntil([&] { return !s.runner->bInAir; }), 0);
    // A jump takes more than 40 ticks, so a third one started after this landing would still be in
    // the air after 30.
    s.frames(30);
    EXPECT_FALSE(s.runner->bInAir) << "two jump swipes in the air queue one jump";
    // Only jumps that start are counted; the swipe that was dropped leaves no trace.
    EXPECT_EQ(s.missions->missionsProgress[3], 2);
}

TEST(ControllerScriptCSTest, ADuckDuringASlideIsQueuedAndRunsWhenTheSlideEnds) {
    RunnerScene s;
    s.launch();
    s.swipeDown();
    s.swipeDown();
    EXPECT_TRUE(s.runner->bDirectionQueueFlag);
    EXPECT_EQ(s.runner->directionQueue, lanechase::SwipeControlsCS::SwipeDirection::Duck);
    // The second duck is waiting in the queue and is not counted until it runs.
    EXPECT_EQ(s.missions->missionsProgress[4], 1);
    s.framesUntil([&] { return !s.runner->bDirectionQueueFlag; });
    EXPECT_EQ(s.missions->missionsProgress[4], 2);
    // The end of the first slide restores the probes, so finding them small here shows that the
    // queued duck shrank them again.
    EXPECT_EQ(s.front->transform().localScale(), glm::vec3(0.5f));
}

TEST(ControllerScriptCSTest, ADuckInTheAirDivesAndLandsInADuck) {
    RunnerScene s;
    s.launch();
    s.swipeUp();
    // 0.2 s into the jump the rider is still high up, with roughly thirty ticks left before an
    // ordinary landing. That is why fewer than 20 proves the dive.
    s.frames(10);
    s.pressKey(engine::Key::S);
    EXPECT_TRUE(s.runner->bDiveFlag);
    const int frames = s.framesUntil([&] { return !s.runner->bInAir; });
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 20) << "a dive falls much faster than a jump";
    EXPECT_FALSE(s.runner->bDiveFlag);
    EXPECT_EQ(s.front->transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(s.missions->missionsProgress[4], 1);
}

TEST(ControllerScriptCSTest, TheShadowAndTheProbesTravelWithTheRider) {
    RunnerScene s;
    s.launch();
    s.swipeLeft();
    // 30 ticks let the lane change finish, so the offsets are read at rest sideways.
    s.frames(30);
    const glm::vec3 rider = s.riderPosition();
    const glm::vec3 front = s.front->transform().position();
    const glm::vec3 sides = s.sides->transform().position();
    // The rider heads along +x, so 7 on that axis puts the front probe ahead of him, while the
    // side probe stays level with him.
    EXPECT_NEAR(front.x - rider.x, 7, 1e-3f);
    EXPECT_NEAR(front.y - rider.y, 4.5f, 1e-3f);
    EXPECT_NEAR(front.z, rider.z, 1e-3f);
    EXPECT_NEAR(sides.y - rider.y, 5, 1e-3f);
    EXPECT_NEAR(sides.x, rider.x, 1e-3f);
    // The shadow's height is absolute: 0.1 above the 0.6 at which the rider runs.
    EXPECT_NEAR(s.player->findChild("BlobShadowPlane")->transform().position().y, 0.7f, 1e-4f);
    EXPECT_NEAR(s.riderPosition().z, 20, 1e-3f);
}

TEST(ControllerScriptCSTest, AHeadOnHitEndsTheEnergyAndTheDeathSceneRunsThreeSeconds) {
    RunnerScene s;
    s.launch();
    s.frames(100);
    // At about 211 units a second the 60 units are covered in some 15 ticks, well within the limit
    // of 200.
    engine::GameObject& wall = s.blockAhead("Wall", 60);
    const int hit = s.framesUntil([&] { return s.run->isEnergyZero(); }, 200);
    ASSERT_GT(hit, 0);
    EXPECT_EQ(s.run->getCurrentEnergy(), 0);
    EXPECT_TRUE(s.e.log().contains("collide with layer"));
    EXPECT_FALSE(wall.activeSelf()) << "the pooled obstacle is put away";
    // Being inactive but not destroyed is what lets the pool hand the wall out again.
    EXPECT_FALSE(wall.isDestroyed());
    EXPECT_FALSE(s.sides->getComponent<lanechase::PlayerSidesColliderScriptCS>()->isColliderActive());

    // The energy reaches zero in the hit, and the controller starts the death scene on the
    // following tick.
    s.frames(1);
    const float begun = s.runner->fDeathAnimStartTime;
    EXPECT_GT(begun, 0);
    EXPECT_FALSE(s.runner->bControlsEnabled);
    EXPECT_TRUE(s.saveMe->activeSelf()) << "the revive offer comes up at once";
    EXPECT_TRUE(s.clips->isPlaying("death"));
    EXPECT_FLOAT_EQ(s.runner->getCurrentForwardSpeed(), 0);
    EXPECT_GE(s.enemy->iEnemyState, 4) << "the enemy plays its death";
    const int over = s.framesUntil([&] { return s.run->bGameOver; }, 400);
    const float lasted = s.e.time().time - begun;
    EXPECT_GT(over, 0);
    // Time moves in whole ticks, so the end may come up to a tick late but not early; the small
    // margin absorbs float error.
    EXPECT_GE(lasted, 3.0f - 1e-4f);
    EXPECT_LT(lasted, 3.0f + 1.5f * kTick);
    EXPECT_TRUE(s.run->isGamePaused());
}

TEST(ControllerScriptCSTest, AHitOnAnotherLayerLeavesTheObjectInPlace) {
    RunnerScene s;
    s.launch();
    s.frames(100);
    // Layer 0 still costs the rider all his energy. Only putting the object away and the log line
    // depend on the obstacle layer.
    engine::GameObject& crate = s.blockAhead("Crate", 60, 0);
    ASSERT_GT(s.framesUntil([&] { return s.run->isEnergyZero(); }, 200), 0);
    EXPECT_TRUE(crate.activeSelf());
    EXPECT_FALSE(s.e.log().contains("collide with layer"));
}

TEST(ControllerScriptCSTest, AnObstacleInAnotherLaneIsPassed) {
    RunnerScene s;
    s.launch();
    s.frames(100);
    s.blockAhead("Wall", 60, runnertest::kObstacleLayer, -20);
    // 2 s carry the rider more than 400 units, far past the wall at 60, so full energy means it
    // was passed and not merely still ahead.
    s.frames(100);
    EXPECT_EQ(s.run->getCurrentEnergy(), 100);
}

TEST(ControllerScriptCSTest, ATapOnTheHudPauseButtonPausesTheRun) {
    RunnerScene s;
    s.launch();
    s.frames(10);
    const glm::vec3 seen = s.runner->HUDCamera->worldToScreenPoint(s.runner->tPauseButton->position());
    // The 3D menus nudge the button along x by their resolution factor (HUD units; 192 pixels each).
    ASSERT_NEAR(seen.x, 924 + s.menu->getResolutionFactor() * 192, 0.5f);
    ASSERT_NEAR(seen.y, 1728, 0.5f);
    s.tap({seen.x - 96, 1728}); // 96 pixels off: outside the 180-pixel square
    EXPECT_FALSE(s.run->isGamePaused());
    // The square reaches 90 pixels from its centre each way, and this tap is 76 off in x and 88 in
    // y. The earlier tap, 96 off in x, missed it.
    s.tap({seen.x - 76, 1640}); // inside it, near its corner
    EXPECT_TRUE(s.run->isGamePaused());
    EXPECT_EQ(s.run->iPauseStatus, 1) << "the pause menu comes up on the next tick";
}

TEST(ControllerScriptCSTest, ASwipeEndingOnThePauseButtonDoesNotPause) {
    RunnerScene s;
    s.launch();
    // The stroke rises 328 pixels and ends on the button's centre, so the release alone would look
    // like a tap there. The recognised swipe has to suppress it.
    s.e.input().pointerDown({924, 1400});
    s.e.frame(kTick);
    s.e.input().pointerMove({924, 1728});
    s.frames(2);
    EXPECT_FALSE(s.runner->bMouseReleased) << "a swipe was recognised";
    s.e.input().pointerUp({924, 1728});
    s.frames(1);
    EXPECT_FALSE(s.run->isGamePaused());
    EXPECT_TRUE(s.runner->bMouseReleased);
    // The jump may be only requested or already under way at this point, and either one shows that
    // the swipe was kept.
    EXPECT_TRUE(s.runner->bJumpFlag || s.runner->bInJump);
}

TEST(ControllerScriptCSTest, ThePauseButtonCountsOnlyWhileTheHudGroupSitsAtDepthZero) {
    RunnerScene s;
    s.launch();
    s.runner->tHUDGroup->setLocalPosition({0, 0, 5});
    // Read after the group has moved, so the tap lands on the button's present centre and only the
    // depth can be the reason it is refused.
    const glm::vec3 seen = s.runner->HUDCamera->worldToScreenPoint(s.runner->tPauseButton->position());
    s.tap({seen.x, seen.y});
    EXPECT_FALSE(s.run->isGamePaused());
}

} // namespace
