// The pursuer behind the rider: trailing, the chase and its phases, stumbles and the death sequence.
#include "app/GameApp.h"
#include "engine/core/SceneFile.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "game/setpieces/SirenRotateCS.h"
#include "tests/game/runner/RunnerScene.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using lanechase::EnemyControllerCS;

// Degrees folded into [0, 360).
float folded(float degrees) {
    // fmod keeps the sign of its first argument, so -10 stays -10 here and the next line turns it
    // into 350, while 370 becomes 10.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}

// GoogleTest builds a new fixture for each test, so no state carries over between them. The two
// pointers are borrowed from the scene in r and are set in SetUp, before a test body runs.
struct EnemyControllerCSTest : ::testing::Test {
    runnertest::RunnerScene r;
    EnemyControllerCS* enemy = nullptr;
    engine::Transform* body = nullptr;

    void SetUp() override {
        enemy = r.enemy;
        body = &enemy->transform();
        body->setPosition({-40, 0, 0});
    }
    // Ticks until the enemy's state is `state`; -1 when it never gets there.
    int ticksUntilState(int state, int limit = 1000) {
        // The count runs from the moment of the call, not from launch, so consecutive calls
        // measure consecutive phases. Multiplied by kTick it gives seconds.
        return r.framesUntil([&] { return enemy->iEnemyState == state; }, limit);
    }
};

// Covers two ways of being frozen: the scene before launch, and a pause in the middle of the
// chase. Exact equality is used because a frozen tick must add nothing, not even a small easing
// step.
TEST_F(EnemyControllerCSTest, WhileTheWorldIsFrozenItNeitherMovesNorChangesState) {
    r.frames(50);
    EXPECT_TRUE(r.run->isGamePaused());
    EXPECT_EQ(body->position(), glm::vec3(-40, 0, 0));
    EXPECT_EQ(enemy->iEnemyState, 0);

    r.launch();
    r.frames(20);
    r.run->bGamePaused = true;
    const glm::vec3 at = body->position();
    const float distance = enemy->fEnemyPosition;
    const float phase = enemy->fCosLerp;
    r.frames(30);
    EXPECT_EQ(body->position(), at);
    EXPECT_EQ(enemy->iEnemyState, 2);
    EXPECT_EQ(enemy->fEnemyPosition, distance);
    // A phase that ran on during the pause would not have to show in the position, so it is
    // compared separately.
    EXPECT_EQ(enemy->fCosLerp, phase);
}

TEST_F(EnemyControllerCSTest, ChasingItClosesOnTheRidersTrackAndFollowsItsLane) {
    r.launch();
    EXPECT_EQ(enemy->iEnemyState, 2) << "the runner starts the chase at launch";
    r.frames(100);
    const glm::vec3 rider = r.riderPosition();
    const glm::vec3 at = body->position();
    EXPECT_LT(at.x, rider.x) << "it trails";
    EXPECT_GT(at.x, rider.x - 25)
        << "with the chase distance at 0 it closes to the rider's x, lagging its easing";
    EXPECT_NEAR(at.y, rider.y, 0.5f);
    // The enemy's yaw is the runner's angle with the sign reversed. Both sides are folded, as
    // otherwise -90 and 270 would fail although they are the same heading.
    EXPECT_NEAR(folded(body->localEulerAngles().y), folded(-r.runner->tCurrentAngle), 1e-2f);

    r.swipeRight();
    r.frames(40);
    // Confirms the rider's move first; without it the next comparison would also hold if neither
    // had changed lane.
    EXPECT_GT(std::abs(r.riderPosition().z), 15) << "the rider moved a lane over";
    EXPECT_NEAR(body->position().z, r.riderPosition().z, 0.5f) << "and the enemy with it";
}

TEST_F(EnemyControllerCSTest, ItKeepsItsHeightWhileTheRiderIsInTheAir) {
    r.launch();
    r.frames(50);
    const float ground = r.riderPosition().y;
    r.pressKey(engine::Key::Up);
    int airborne = 0;
    float highest = ground;
    bool wasAirborne = false;
    float held = 0;
    for (int i = 0; i < 30; ++i) {
        r.frames(1);
        const lanechase::ControllerScriptCS& f = *r.runner;
        const bool inAir = f.bInAir || f.bJumpFlag || f.bInJump || f.bDiveFlag;
        // A height is compared only when the tick before was airborne too, because held dates from
        // that tick. On the take-off tick it would still be a height from the ground.
        if (inAir && wasAirborne) {
            ++airborne;
            EXPECT_FLOAT_EQ(body->position().y, held) << "tick " << i;
        }
        wasAirborne = inAir;
        held = body->position().y;
        highest = std::max(highest, r.riderPosition().y);
    }
    // Guards the loop above, which would pass without comparing anything if the jump never
    // happened.
    EXPECT_GT(airborne, 10);
    EXPECT_GT(highest, ground + 5) << "the rider did leave the ground";
    EXPECT_LT(body->position().y, ground + 5) << "the enemy did not";
}

// The phases run 2 (chase), 3 (linger), 1 (fall back), 0 (idle), so the state numbers do not
// follow the order in time.
TEST_F(EnemyControllerCSTest, TheChaseLastsSixSecondsThenLingersFallsBackAndGoesIdle) {
    r.frames(1);
    r.frames(1);
    // Set by hand before the launch so that the chase has a gap to close: 30 must have shrunk to 0
    // by the time state 3 begins.
    enemy->fEnemyPosition = 30;
    r.run->launchGame();
    const int chase = ticksUntilState(3);
    EXPECT_NEAR(static_cast<float>(chase) * runnertest::kTick, 6.0f, 0.05f);
    EXPECT_NEAR(enemy->fEnemyPosition, 0, 1e-3f) << "the chase closed in to the chase distance";
    EXPECT_FLOAT_EQ(enemy->fCosLerp, 0);

    // Past the first five seconds of the minute with no stumble, lingering ends at once.
    EXPECT_EQ(ticksUntilState(1, 3), 1);
    // Counted from the start of state 1, so launch to idle takes about 6 + 7 = 13 seconds.
    const int fallBack = ticksUntilState(0);
    EXPECT_NEAR(static_cast<float>(fallBack) * runnertest::kTick, 7.0f, 0.05f);
    EXPECT_GT(enemy->fEnemyPosition, 5) << "it dropped back while falling back";
    EXPECT_LT(enemy->fEnemyPosition, 45);

    const float idle = enemy->fEnemyPosition;
    r.frames(100);
    EXPECT_EQ(enemy->iEnemyState, 0);
    EXPECT_EQ(enemy->fEnemyPosition, idle) << "idle, it trails at the distance it reached";
    EXPECT_NEAR(body->position().x, r.riderPosition().x - idle, 25);
}

TEST_F(EnemyControllerCSTest, AfterAStumbleItLingersUntilTheChaseTimeHasPassed) {
    r.launch();
    // The launch chase has to run out first, since a stumble in state 2 or 3 ends the run instead
    // of starting a new chase.
    ASSERT_GT(ticksUntilState(0, 1000), 0);
    // Eight seconds outlast the six-second chase, which leaves two for lingering: state 3 holds
    // from second 6 to second 8 after the stumble.
    enemy->fChaseTime = 8;
    EXPECT_FALSE(enemy->processStumble());
    EXPECT_EQ(enemy->iEnemyState, 2);
    EXPECT_FLOAT_EQ(enemy->fStumbleStartTime, r.e.time().time);
    const int chase = ticksUntilState(3);
    EXPECT_NEAR(static_cast<float>(chase) * runnertest::kTick, 6.0f, 0.05f);
    const int linger = ticksUntilState(1);
    EXPECT_NEAR(static_cast<float>(chase + linger) * runnertest::kTick, 8.0f, 0.05f)
        << "it lingers until eight seconds after the stumble";
}

TEST_F(EnemyControllerCSTest, StumblesByState) {
    struct Case {
        int state;
        bool endsRun;
        int after;
    };
    // A stumble while idle or falling back starts a chase; one during the chase or the linger ends
    // the run and returns the enemy to idle.
    const Case cases[] = {{0, false, 2}, {1, false, 2}, {2, true, 0}, {3, true, 0}};
    r.frames(10);
    for (const Case& c : cases) {
        enemy->iEnemyState = c.state;
        // The clock cannot read -1, so the value shows afterwards whether the stumble stamped the
        // time or left it alone, as it must when the run ends.
        enemy->fStumbleStartTime = -1;
        EXPECT_EQ(enemy->processStumble(), c.endsRun) << "state " << c.state;
        EXPECT_EQ(enemy->iEnemyState, c.after) << "state " << c.state;
        EXPECT_EQ(enemy->isEnemyActive(), c.after == 2 || c.after == 3);
        EXPECT_FLOAT_EQ(enemy->fStumbleStartTime, c.endsRun ? -1.0f : r.e.time().time) << "state " << c.state;
    }
}

TEST_F(EnemyControllerCSTest, TheDeathSequenceSkidsAlongsideAndSettles) {
    r.launch();
    r.frames(100);
    enemy->playDeathAnimation();
    EXPECT_EQ(enemy->iEnemyState, 4);
    // States 4 and 5 last one tick each, so the steps are checked tick by tick; a longer wait
    // would go straight past them.
    r.frames(1);
    EXPECT_EQ(enemy->iEnemyState, 5);
    // 350 is a yaw of -10 degrees after folding.
    EXPECT_NEAR(folded(body->localEulerAngles().y), 350, 1e-2f);
    const float z = body->position().z;
    r.frames(1);
    EXPECT_EQ(enemy->iEnemyState, 6);
    EXPECT_NEAR(enemy->fEnemyPosition, 10, 1e-3f) << "one step to the chase distance plus 10";
    // The sideways move covers a fifth of the way to 20 beside the rider. With enemy and rider
    // both at z 0 that is 0 + 20 * 0.2 = 4.
    EXPECT_NEAR(body->position().z, z + (r.riderPosition().z + 20 - z) * 0.2f, 1e-3f);
    const float settledZ = body->position().z;
    r.frames(50);
    EXPECT_EQ(enemy->iEnemyState, 6);
    // The sideways step is taken once, on entering state 6. Fifty more ticks must leave z exactly
    // as it was, even though x goes on following the rider.
    EXPECT_EQ(body->position().z, settledZ) << "it stays pulled up beside the lane";
    EXPECT_NEAR(folded(body->localEulerAngles().y), 350, 1e-2f);
    EXPECT_LT(body->position().x, r.riderPosition().x - 10) << "it still trails, 10 back";
    // The bound is the distance of 10 plus the same easing lag of 25 allowed during the chase.
    EXPECT_GT(body->position().x, r.riderPosition().x - 35);
}

TEST_F(EnemyControllerCSTest, TheRidersDeathStartsTheSequenceAndItPullsUpBehindTheRider) {
    r.launch();
    r.frames(100);
    // Emptying the energy is the only trigger here: the test never calls playDeathAnimation
    // itself, so reaching state 6 shows that the rider's death leads to it.
    r.run->decrementEnergy(100);
    EXPECT_GT(ticksUntilState(6, 400), 0);
    r.frames(100);
    EXPECT_NEAR(body->position().x, r.riderPosition().x - 10, 0.1f)
        << "the rider stopped; the enemy settles 10 back";
    EXPECT_NEAR(body->position().y, r.riderPosition().y, 0.1f);
}

// The pursuer as the game scene authors it.
struct EnemyContentTest : ::testing::Test {
    engine::Engine e;
    fs::path data;

    void SetUp() override {
        runnertest::quiet(e);
        // The process id in the name keeps test processes that run at the same time out of each
        // other's data.
        data = fs::temp_directory_path() / ("lanechase-enemy-content-" + std::to_string(::getpid()));
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        // One tick after loading, so the tests look at a scene that has been through a frame.
        e.frame(runnertest::kTick);
    }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(EnemyContentTest, ThePursuerRunsItsStatesAndFlashesItsSiren) {
    engine::GameObject* object = e.scene().find("Enemy");
    ASSERT_NE(object, nullptr);
    auto* enemy = object->getComponent<EnemyControllerCS>();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->enemyAnim, nullptr);
    EXPECT_EQ(&enemy->enemyAnim->gameObject(), object);
    EXPECT_TRUE(enemy->enemyAnim->currentStateIs("Run"));
    EXPECT_EQ(object->transform().position(), glm::vec3(-40, 0, 0)) << "frozen before the run";

    engine::GameObject* siren = object->findChild("Body/Chassis/Siren");
    ASSERT_NE(siren, nullptr);
    auto* spin = siren->getComponent<lanechase::SirenRotateCS>();
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(spin->mrRed, nullptr);
    ASSERT_NE(spin->mrBlue, nullptr);
    ASSERT_NE(spin->lFlash, nullptr);
    // Colour and yaw are copied before the ticks, because the comparisons below need the old
    // values and the material changes in place.
    const glm::vec4 red = spin->mrRed->material.colour;
    const float yaw = siren->transform().localEulerAngles().y;
    for (int i = 0; i < 15; ++i) e.frame(runnertest::kTick);
    EXPECT_NE(siren->transform().localEulerAngles().y, yaw) << "the light spins";
    EXPECT_NE(spin->mrRed->material.colour, red) << "the lamps take turns";
    EXPECT_EQ(spin->lFlash->colour, glm::vec3(spin->v4BlueColour));

    enemy->playDeathAnimation();
    e.frame(runnertest::kTick);
    EXPECT_TRUE(enemy->enemyAnim->currentStateIs("Death"));
    // Leaves the death clip by hand to show that the Idle state exists in the authored animator as
    // well.
    enemy->enemyAnim->play("Idle");
    EXPECT_TRUE(enemy->enemyAnim->currentStateIs("Idle"));
    // The free costume's price of 0 is reported by the shop as it is designed to; nothing else may be.
    for (const auto& line : e.log().captured())
        if (line.find("No cost assigned to the costume shop element") == std::string::npos) {
            EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
        }
}

} // namespace
