// The runner driving the state-machine rig of the fixture scene, on the game's own patches.
#include "engine/core/SceneFile.h"
#include "tests/game/runner/RunnerScene.h"

#include <gtest/gtest.h>

using runnertest::kTick;

namespace {

// Loads a fixture scene from disk and takes its road templates from the game's content, so the
// runner meets authored patches and not the flat ones of RunnerScene. SetUp also launches the run,
// so each test begins with the rider already moving.
struct StateMachineRigTest : ::testing::Test {
    engine::Engine e;
    lanechase::ControllerScriptCS* runner = nullptr;
    lanechase::InGameScriptCS* run = nullptr;
    engine::Animator* rig = nullptr;

    void SetUp() override {
        runnertest::quiet(e);
        e.project() = engine::Project::load(runnertest::projectFile());
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        const std::filesystem::path content = std::filesystem::path(LANECHASE_SOURCE_DIR) / "content";
        // Set before the scene is loaded, so that template names can be resolved from then on: a
        // name N is read from content/templates/N.json. content is captured by value because the
        // loader outlives SetUp.
        e.templates().setLoader([this, content](std::string_view name) {
            return engine::SceneFile(e).loadTemplate(content / "templates" / (std::string(name) + ".json"));
        });
        engine::SceneFile(e).loadScene(std::filesystem::path(LANECHASE_SOURCE_DIR) /
                                       "tests/game/runner/fixtures/state-machine-rig.json");
        engine::GameObject* player = e.scene().find("Player");
        ASSERT_NE(player, nullptr);
        runner = player->getComponent<lanechase::ControllerScriptCS>();
        run = player->getComponent<lanechase::InGameScriptCS>();
        engine::GameObject* prisoner = player->findChild("PlayerRotation/PlayerMesh/Prisoner(MecAnim)");
        ASSERT_NE(prisoner, nullptr);
        rig = prisoner->getComponent<engine::Animator>();
        // The components get a frame to start before the launch. The 25 frames after it are half a
        // second, enough for the rider to be well under way.
        e.frame(kTick);
        run->launchGame();
        frames(25);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kTick);
    }
    // Gives up after 400 frames, 8 seconds, with -1. Callers have to check for that, as the jump
    // test does by asserting a result above 0.
    template <class F> int framesUntil(F&& done, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            e.frame(kTick);
            if (done()) return i;
        }
        return -1;
    }
    // Steps one frame only: the release is queued and seen in the next frame the test runs. The
    // lane change test needs this, since it looks at a bool that lasts a single frame.
    void press(engine::Key k) {
        e.input().keyDown(k);
        e.frame(kTick);
        e.input().keyUp(k);
    }
};

TEST_F(StateMachineRigTest, TheRigIsTheFirstCharacterAndRunsOnLaunch) {
    EXPECT_TRUE(runner->isMechAnimEnabled());
    EXPECT_EQ(runner->aPlayerMecAnim, rig);
    ASSERT_EQ(runner->players.size(), 1u);
    EXPECT_EQ(runner->players[0], rig);
    EXPECT_TRUE(rig->getBool("RunAnim"));
    EXPECT_GT(runner->fCurrentDistance, 50) << "running on the start patch";
}

TEST_F(StateMachineRigTest, AJumpRaisesJumpAnimAndTheLandingGoesBackToRunning) {
    press(engine::Key::W);
    // With the frame inside press, three frames have passed when the jump is checked.
    frames(2);
    EXPECT_TRUE(runner->bInJump);
    EXPECT_TRUE(rig->getBool("JumpAnim"));
    EXPECT_FALSE(rig->getBool("RunAnim"));
    EXPECT_TRUE(rig->currentStateIs("RunJump1"));
    ASSERT_GT(framesUntil([&] { return !runner->bInAir; }), 0);
    EXPECT_FALSE(rig->getBool("JumpAnim"));
    EXPECT_TRUE(rig->getBool("RunAnim"));
    // Checked on the very frame in which bInAir drops, so the bools and the state have to change
    // together with the landing.
    EXPECT_TRUE(rig->currentStateIs("IdleRun"));
}

TEST_F(StateMachineRigTest, ALaneChangePulsesItsStrafeBoolForOneFrame) {
    press(engine::Key::Right);
    EXPECT_TRUE(rig->getBool("StrafeRightAnim"));
    EXPECT_FALSE(rig->getBool("StrafeLeftAnim"));
    EXPECT_TRUE(runner->bInStrafe);
    e.frame(kTick);
    EXPECT_FALSE(rig->getBool("StrafeRightAnim"));
    // With the frame before it, 13 frames or 0.26 s have passed since the press, and by then the
    // lane change must be over.
    frames(12);
    EXPECT_FALSE(runner->bInStrafe) << "the lane change has ended";
    EXPECT_EQ(runner->iLanePosition, 1);
}

TEST_F(StateMachineRigTest, TheDuckLastsUntilTheSlideTurnsBackIntoTheRun) {
    // Read before the key press as the scale to return to. The duck halves it on all three axes,
    // and the exact comparison below expects this very value back.
    const glm::vec3 front = runner->v3BNCDefaultScale;
    press(engine::Key::Down);
    EXPECT_TRUE(rig->currentStateIs("Slide"));
    EXPECT_EQ(runner->tFrontCollider->localScale(), front / 2.0f);
    const int frames = framesUntil([&] { return runner->tFrontCollider->localScale() == front; });
    // 0.6 s is 30 frames, and the tolerance admits 28 to 32. A timeout of -1 gives -0.02 and fails
    // as well.
    EXPECT_NEAR(frames * kTick, 0.6f, 0.05f) << "the slide state's length";
    EXPECT_TRUE(rig->currentStateIs("IdleRun"));
}

TEST_F(StateMachineRigTest, TheDeathSceneRaisesDeathAnim) {
    // The crash is reported directly to the run state, so the test needs no obstacle on the road
    // and the death begins at a known frame.
    run->collidedWithObstacle();
    e.frame(kTick);
    EXPECT_TRUE(rig->getBool("DeathAnim"));
    EXPECT_FALSE(rig->getBool("RunAnim"));
    EXPECT_TRUE(rig->currentStateIs("Death"));
    EXPECT_EQ(runner->tPlayerRotation->localEulerAngles(), glm::vec3(0));
}

} // namespace
