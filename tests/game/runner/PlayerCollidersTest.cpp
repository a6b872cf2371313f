/*
 * Checks what the rider's front and side collision probes do when they meet obstacles, raised
 * ground and pits. The tests launch the run, place a collider relative to the rider's current
 * position, tick the physics and then read the energy, the pit state and the colliders. A head-on
 * hit costs 100 energy, a side contact costs nothing, and a front contact with an object tagged
 * "dig" starts a pit fall instead of a death. Placement has to follow the launch, since the
 * distances count from where the rider is at that moment.
 */
#include "tests/engine/physics/PhysicsTestHelpers.h"
#include "tests/game/runner/RunnerScene.h"

#include <algorithm>
#include <gtest/gtest.h>

using lanechase::PlayerFrontColliderScriptCS;
using lanechase::PlayerSidesColliderScriptCS;
using runnertest::kObstacleLayer;
using runnertest::RunnerScene;

namespace {

struct ProbesTest : ::testing::Test {
    RunnerScene s;
    PlayerFrontColliderScriptCS* front() const {
        return s.front->getComponent<PlayerFrontColliderScriptCS>();
    }
    PlayerSidesColliderScriptCS* sides() const {
        return s.sides->getComponent<PlayerSidesColliderScriptCS>();
    }
    // Launches and then ticks, so a test calls it once, before it places anything ahead of the
    // rider.
    void run(int frames) {
        s.launch();
        s.frames(frames);
    }
    // Gives up after 200 ticks. Callers assert a result above 0, so an obstacle that was never hit
    // fails there and not in a later check.
    int untilEnergyGone() {
        return s.framesUntil([&] { return s.run->isEnergyZero(); }, 200);
    }
};

// One frame is enough for the links to be in place. They run both ways: the two probes refer to
// each other, and the runner refers to both of them and to the front probe's transform.
TEST_F(ProbesTest, AtCreationTheProbesFindTheirCollaborators) {
    s.frames(1);
    EXPECT_EQ(front()->hPlayerSidesColliderScriptCS, sides());
    EXPECT_EQ(front()->hInGameScriptCS, s.run);
    EXPECT_EQ(front()->hMenuScriptCS, s.menu);
    EXPECT_EQ(front()->hPitsMainControllerCS, s.pits);
    EXPECT_EQ(sides()->hInGameScriptCS, s.run);
    EXPECT_EQ(sides()->hPlayerFrontColliderScriptCS, front());
    EXPECT_EQ(sides()->hControllerScriptCS, s.runner);
    EXPECT_EQ(s.runner->hPlayerFrontColliderScriptCS, front());
    EXPECT_EQ(s.runner->hPlayerSidesColliderScriptCS, sides());
    EXPECT_EQ(s.runner->tFrontCollider, &s.front->transform());
}

// Compares the probe's own report with the enabled flag of the box on its object, so the two
// cannot drift apart. The template keyword before getComponent is required because the type of
// probe depends on Probe.
template <class Probe> void expectSwitchesItsOwnCollider(Probe& probe) {
    const engine::BoxCollider* box = probe.gameObject().template getComponent<engine::BoxCollider>();
    EXPECT_TRUE(probe.isColliderActive());
    probe.deactivateCollider();
    EXPECT_FALSE(probe.isColliderActive());
    EXPECT_FALSE(box->enabled());
    probe.activateCollider();
    EXPECT_TRUE(probe.isColliderActive())
        << "switched back on, as the end of ghost mode and the stumble expect";
    EXPECT_TRUE(box->enabled());
}

TEST_F(ProbesTest, TheFrontProbeSwitchesItsColliderOnAndOff) {
    s.frames(1);
    expectSwitchesItsOwnCollider(*front());
}

TEST_F(ProbesTest, TheSideProbeSwitchesItsColliderOnAndOff) {
    s.frames(1);
    expectSwitchesItsOwnCollider(*sides());
}

TEST_F(ProbesTest, AHeadOnHitCostsAHundredAndSwitchesTheSideProbeOff) {
    run(50);
    s.blockAhead("Wall", 40);
    ASSERT_GT(untilEnergyGone(), 0);
    EXPECT_EQ(s.run->getCurrentEnergy(), 0);
    // Only the side probe goes off; the front one stays on and can register a further hit.
    EXPECT_FALSE(sides()->isColliderActive());
    EXPECT_TRUE(front()->isColliderActive());
    EXPECT_FALSE(s.pits->isFallingInPit());
}

TEST_F(ProbesTest, TwoHeadOnHitsInARowSubtractAHundredEach) {
    run(50);
    s.blockAhead("Wall", 40, 0);
    ASSERT_GT(untilEnergyGone(), 0);
    s.blockAhead("Second", -1, 0); // right on the stopped probe
    s.frames(2);
    // The energy is not clamped at zero: 100 - 100 - 100 = -100. isEnergyZero therefore has to
    // hold below zero too.
    EXPECT_EQ(s.run->getCurrentEnergy(), -100);
    EXPECT_TRUE(s.run->isEnergyZero());
}

TEST_F(ProbesTest, AHitObstacleIsPutAwayWholeAndComesBackWhenThePoolPlacesItAgain) {
    run(50);
    // A pooled instance as the element generator places it: the root on the obstacle layer, the
    // collider on a part below it.
    engine::GameObject& barrier = s.e.scene().createObject("Barrier");
    barrier.setLayer(kObstacleLayer);
    barrier.transform().setPosition({s.riderPosition().x + 50, 0, 0});
    engine::GameObject& beam = s.e.scene().createObject("Beam", &barrier);
    beam.setLayer(kObstacleLayer);
    // The box reaches half its size to either side of its centre, so it spans 0 to 4 ahead of the
    // root and 0 to 20 in height.
    beam.transform().setLocalPosition({2, 10, 0});
    beam.addComponent<engine::BoxCollider>().size = {4, 20, 10};
    ASSERT_GT(untilEnergyGone(), 0);
    s.frames(1);
    // The hit lands on the beam, but the root is switched off. The beam keeps its own active flag,
    // so activating the root alone brings the whole obstacle back.
    EXPECT_FALSE(barrier.activeSelf()) << "the instance the pool activates is the one put away";
    EXPECT_TRUE(beam.activeSelf());
    EXPECT_FALSE(barrier.isDestroyed());
    EXPECT_TRUE(s.e.log().contains("collide with layer"));

    // Placed again further on: a working obstacle once more.
    s.run->CurrentEnergy = 100;
    // Moved while still inactive, so it reappears at the new place and not where it was hit.
    barrier.transform().setPosition({s.riderPosition().x + 3, 0, 0});
    barrier.setActive(true);
    s.frames(2);
    EXPECT_EQ(s.run->getCurrentEnergy(), 0);
}

TEST_F(ProbesTest, AFrontProbeMadeATriggerPassesThroughObstacles) {
    run(50);
    // The revive shield puts the front probe into this same trigger state.
    s.front->getComponent<engine::BoxCollider>()->setTrigger(true);
    engine::GameObject& wall = s.blockAhead("Wall", 40);
    s.frames(60);
    EXPECT_GT(s.riderPosition().x, wall.transform().position().x + 10) << "through and past it";
    EXPECT_EQ(s.run->getCurrentEnergy(), 100);
    EXPECT_TRUE(wall.activeSelf());
}

TEST_F(ProbesTest, SideContactsEndNothing) {
    run(50);
    // A long wall just beside the middle lane: it touches only the side probe.
    engine::GameObject& rail = s.e.scene().createObject("Rail");
    rail.setLayer(kObstacleLayer);
    // The rail is 200 long with its centre 100 ahead, so it starts level with the rider. In z it
    // spans 3.5 to 4.5.
    rail.transform().setPosition({s.riderPosition().x + 100, 5, 4});
    rail.addComponent<engine::BoxCollider>().size = {200, 10, 1};
    auto& contacts = rail.addComponent<physicstest::ContactLog>();
    s.frames(60);
    // Sliding along the rail counts as one contact, not one per tick.
    EXPECT_EQ(contacts.count("collide PlayerSidesCollider"), 1);
    EXPECT_EQ(contacts.count("collide PlayerFrontCollider"), 0);
    EXPECT_GT(s.riderPosition().x, rail.transform().position().x);
    EXPECT_EQ(s.run->getCurrentEnergy(), 100);
    EXPECT_TRUE(rail.activeSelf());
}

TEST_F(ProbesTest, RisingGroundAheadIsNoObstacle) {
    run(50);
    engine::GameObject& step = s.blockAhead("Step", 40, runnertest::kGroundLayer);
    // The centre moves to 40 + 100 = 140 ahead, and with a length of 200 the near edge stays 40
    // ahead of the rider.
    step.transform().setPosition(step.transform().position() + glm::vec3(100, -15, 0)); // top at 5
    step.getComponent<engine::BoxCollider>()->size = {200, 20, 60};
    s.frames(60);
    EXPECT_EQ(s.run->getCurrentEnergy(), 100);
    // The rider's position sits 0.6 above the surface it runs on, hence 5 + 0.6.
    EXPECT_NEAR(s.riderPosition().y, 5.6f, 1e-3f) << "running on the higher ground";
}

TEST_F(ProbesTest, ADigHoleDropsTheRiderIntoThePitAndBringsUpTheGameOver) {
    run(50);
    // Switched off first, so that finding it enabled later proves the pit fall switched it on.
    s.menu->setMenuScriptStatus(false);
    engine::GameObject& hole = s.blockAhead("Hole", 40, 0);
    // The tag makes this a pit; without it, a block on layer 0 is an ordinary head-on hit, as in
    // the test with two hits.
    hole.setTag("dig");
    ASSERT_GT(s.framesUntil([&] { return s.pits->isFallingInPit(); }, 100), 0);
    EXPECT_TRUE(s.e.log().contains("in the diggggggggggg `..."));
    EXPECT_TRUE(s.e.log().contains("Fell in a Pit"));
    EXPECT_TRUE(s.menu->enabled()) << "the 3D menu layer takes input again for the game over";
    EXPECT_TRUE(s.pits->bPitGameOverShown);
    EXPECT_TRUE(hole.activeSelf());
    EXPECT_TRUE(sides()->isColliderActive()) << "not a head-on hit";

    const float x = s.riderPosition().x;
    const float y = s.riderPosition().y;
    s.frames(30);
    EXPECT_NEAR(s.riderPosition().x, x, 0.01f) << "past x = 0 a pit fall has no forward speed";
    EXPECT_LT(s.riderPosition().y, y - 50) << "falling";
    EXPECT_FALSE(s.run->isEnergyZero()) << "no death scene and no revive offer";
    EXPECT_FLOAT_EQ(s.runner->fDeathAnimStartTime, 0);
    EXPECT_FALSE(s.saveMe->activeSelf());
    // One entry after 30 ticks of falling shows that the hole is acted on once and not again on
    // later ticks.
    EXPECT_EQ(
        std::count(s.e.log().captured().begin(), s.e.log().captured().end(), "in the diggggggggggg `..."), 1);
}

// Builds its own scene because the fixture's scene takes the default options. Unlike the pit fall
// above, where the rider goes on falling, this one sets game over and pauses the run.
TEST(ProbesWidgetTest, WithTheWidgetLayerADigHoleEndsTheRunThroughTheDeathMenu) {
    runnertest::SceneOptions o;
    o.menu = runnertest::MenuLayer::Widget;
    RunnerScene s(o);
    s.launch();
    s.frames(50);
    s.blockAhead("Hole", 40, 0).setTag("dig");
    ASSERT_GT(s.framesUntil([&] { return s.pits->isFallingInPit(); }, 100), 0);
    EXPECT_TRUE(s.run->bGameOver);
    EXPECT_TRUE(s.run->isGamePaused());
}

} // namespace
