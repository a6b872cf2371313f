// The rider and the game scene as authored in content/.
#include "app/GameApp.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/runner/RunnerScene.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the authored content through the same configureEngine call with headless options. SetUp
// only configures the engine; the scene is loaded by load, which each test calls itself, so a test
// can first write to the store. player and runner stay null until load has run, and character
// needs player, so it may only be called after that.
struct GameSceneTest : ::testing::Test {
    engine::Engine e;
    fs::path data;
    engine::GameObject* player = nullptr;
    lanechase::ControllerScriptCS* runner = nullptr;

    void SetUp() override {
        // Comes before configureEngine so that messages logged during configuration are captured
        // too and can be checked later.
        runnertest::quiet(e);
        // The process id keeps test processes that run at the same time out of each other's data
        // directory, which TearDown deletes whole.
        data = fs::temp_directory_path() / ("lanechase-runner-content-" + std::to_string(::getpid()));
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
    }
    void TearDown() override { fs::remove_all(data); }
    // emptyRoad takes the element templates out before the generator starts: the road is otherwise
    // filled from a clock seed and an unattended rider may hit an obstacle.
    void load(bool emptyRoad = false) {
        e.loadFirstScene();
        player = e.scene().find("Player");
        ASSERT_NE(player, nullptr);
        if (emptyRoad) {
            auto* elements = player->getComponent<lanechase::ElementsGeneratorCS>();
            ASSERT_NE(elements, nullptr);
            elements->obstacleTemplates.clear();
            elements->powerupTemplates.clear();
            elements->currencyTemplate = nullptr;
        }
        // One frame is stepped before any test looks, so that what the components set up as they
        // start is in place. The scene is still waiting at this point: launchGame has not been
        // called.
        e.frame(runnertest::kTick);
        runner = player->getComponent<lanechase::ControllerScriptCS>();
        ASSERT_NE(runner, nullptr);
    }
    engine::GameObject* character(const char* name) const {
        // The riders are children of Body, so a wrong name or a renamed parent gives null here.
        // The rider test asserts on that before it uses the result.
        return player->findChild(std::string("PlayerRotation/PlayerMesh/Prisoner/Body/") + name);
    }
};

// Checks the wiring between the authored scene and the components: what has to sit on "Player"
// itself, and then the references the runner holds after the first frame.
TEST_F(GameSceneTest, PlayerCarriesTheRunComponentsAndTheClipRig) {
    load();
    EXPECT_NE(player->getComponent<lanechase::InGameScriptCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::SwipeControlsCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::CheckPointsMainCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::PatchesRandomizerCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::ElementsGeneratorCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::PitsMainControllerCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::PowerupsMainControllerCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::MissionsControllerCS>(), nullptr);
    EXPECT_NE(player->getComponent<lanechase::GlobalAchievementControllerCS>(), nullptr);

    // The authored scene uses the clip rig, so the animation checks below go through aPlayer and
    // its clip names and not through animator parameters.
    EXPECT_FALSE(runner->isMechAnimEnabled());
    ASSERT_NE(runner->aPlayer, nullptr);
    for (const char* clip : {"run", "jump", "death", "slide", "left", "right"})
        EXPECT_NE(runner->aPlayer->findClip(clip), nullptr) << clip;
    EXPECT_TRUE(runner->aPlayer->isPlaying("run"));
    EXPECT_NE(runner->tBlobShadowPlane, nullptr);
    EXPECT_NE(runner->hPlayerFrontColliderScriptCS, nullptr);
    EXPECT_NE(runner->hPlayerSidesColliderScriptCS, nullptr);
    EXPECT_NE(runner->hMenuScriptCS, nullptr);
    EXPECT_NE(runner->hEnemyControllerCS, nullptr);
    EXPECT_NE(runner->hCameraControllerCS, nullptr);
    EXPECT_NE(runner->hSoundManagerCS, nullptr);
    EXPECT_NE(runner->HUDCamera, nullptr);
    EXPECT_NE(runner->tPauseButton, nullptr);
    // The free costume's price of 0 is reported by the shop as it is designed to; nothing else may be.
    for (const auto& line : e.log().captured())
        if (line.find("No cost assigned to the costume shop element") == std::string::npos) {
            // The captured lines are checked one at a time so that a failure prints the offending
            // message. This works only because quiet turned capture on in SetUp.
            EXPECT_EQ(line.find("EXCEPTION"), std::string::npos) << line;
        }
}

TEST_F(GameSceneTest, TheThreeRidersAreCharactersWithEveryStateTheRunnerPlays) {
    load();
    const char* names[] = {"William", "Ethan", "Jake"};
    // Fatal on a mismatch because the loop below indexes players with 0 to 2.
    ASSERT_EQ(runner->players.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject* c = character(names[i]);
        ASSERT_NE(c, nullptr) << names[i];
        // playr and players run in parallel: for index i the first holds the character object and
        // the second the Animator on that same object, in the order of names. Reordering one in
        // the scene without the other fails here.
        EXPECT_EQ(runner->playr[i], c);
        auto* a = c->getComponent<engine::Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(runner->players[i], a);
        std::vector<std::string> states;
        // Only the state names are gathered, so the check does not depend on the order of the
        // states, and extra states are allowed.
        for (const auto& st : a->controller.states) states.push_back(st.name);
        for (const char* s : {"idle", "IdleRun", "RunJump1", "RunJump2", "Slide", "Death", "left", "right"})
            EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << names[i] << " " << s;
    }
    // Built differently: the hip heights differ.
    const float w = character("William")->findChild("LegL")->transform().localPosition().y;
    // The local height of LegL stands for the hip height. All three pairs are compared below,
    // since two differing pairs would still let the third be equal.
    const float ethan = character("Ethan")->findChild("LegL")->transform().localPosition().y;
    const float jake = character("Jake")->findChild("LegL")->transform().localPosition().y;
    EXPECT_NE(w, ethan);
    EXPECT_NE(w, jake);
    EXPECT_NE(ethan, jake);
}

TEST_F(GameSceneTest, TheEquippedRiderIsTheOneShown) {
    // Written before load, because the choice of rider has to be in the store when the scene's
    // components start.
    e.store().setString("EquipedPlayer", "Ethan");
    load();
    EXPECT_FALSE(character("William")->activeSelf());
    EXPECT_TRUE(character("Ethan")->activeSelf());
    EXPECT_FALSE(character("Jake")->activeSelf());
}

// Energy is the witness here: a probe that hit something would lower it from 100. The road is
// emptied so that an obstacle cannot do that by chance.
TEST_F(GameSceneTest, TheProbesTouchNothingUntilTheRunStarts) {
    load(true);
    auto* run = player->getComponent<lanechase::InGameScriptCS>();
    // 100 ticks of 0.02 s leave the scene waiting for 2 seconds before the launch.
    for (int i = 0; i < 100; ++i) e.frame(runnertest::kTick);
    EXPECT_EQ(run->getCurrentEnergy(), 100);
    run->launchGame();
    for (int i = 0; i < 200; ++i) e.frame(runnertest::kTick);
    EXPECT_EQ(run->getCurrentEnergy(), 100);
    // The 200 frames after the launch are 4 seconds, so passing 500 takes an average of more than
    // 125 units a second. This shows that the rider really ran while the energy stayed full.
    EXPECT_GT(runner->fCurrentDistance, 500);
    EXPECT_NEAR(player->transform().position().y, 0.6f, 0.05f) << "on the start patch's road";
}

} // namespace
