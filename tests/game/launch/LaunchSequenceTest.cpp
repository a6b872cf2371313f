// The launch sequence in the game scene as authored in content/: the intro, Play, the run-up and
// the hand-over to the run through the launcher's trigger volume.
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenPoint.h"
#include "game/interface/MenuScriptCS.h"
#include "game/launch/Launcher.h"
#include "game/launch/LookAtPlayer.h"
#include "game/launch/cameraEventading.h"
#include "game/run/InGameScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 0.02f;

// Runs on the real first scene and caches pointers into it. A launch removes the Launcher object,
// so after one the tests look it up by name and leave the launcher pointer alone.
struct LaunchSequenceTest : ::testing::Test {
    engine::Engine e;
    fs::path data;
    lanechase::InGameScriptCS* run = nullptr;
    lanechase::Launcher* launcher = nullptr;
    lanechase::LookAtPlayer* look = nullptr;
    lanechase::cameraEventading* intro = nullptr;
    engine::GameObject* introCamera = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        // The process id keeps test programs running side by side out of each other's data.
        // Clearing the directory before and after each test stops saved settings from carrying
        // over.
        data = fs::temp_directory_path() / ("lanechase-launch-" + std::to_string(::getpid()));
        fs::remove_all(data);
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.width = 540;
        o.height = 960;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        engine::GameObject& player = object("Player");
        // An empty road: the rider runs on unattended after the launch.
        auto* elements = player.getComponent<lanechase::ElementsGeneratorCS>();
        ASSERT_NE(elements, nullptr);
        elements->obstacleTemplates.clear();
        elements->powerupTemplates.clear();
        elements->currencyTemplate = nullptr;
        run = player.getComponent<lanechase::InGameScriptCS>();
        launcher = object("Launcher").getComponent<lanechase::Launcher>();
        introCamera = &object("IntroCamera");
        look = introCamera->getComponent<lanechase::LookAtPlayer>();
        intro = introCamera->getComponent<lanechase::cameraEventading>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them.
        ASSERT_TRUE(run && launcher && look && intro);
        // This frame counts towards the intro's clock: a test that runs 97 frames is at frame 98,
        // or 1.96 s.
        frames(1);
    }
    void TearDown() override { fs::remove_all(data); }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = e.scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // The predicate is tested after each frame, never before the first, so a condition that
    // already holds gives 1. Running out of frames gives -1, which is why callers check for a
    // result above 0.
    template <class F> int framesUntil(F&& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            e.frame(kFrame);
            if (done()) return i;
        }
        return -1;
    }
    // Launched means here that the run is no longer paused; the removal of the launcher is checked
    // separately.
    bool launched() { return !run->isGamePaused(); }
    engine::Camera& mainCam() { return *object("Main Camera").getComponent<engine::Camera>(); }
    float riderX() { return object("Player").transform().position().x; }
};

TEST_F(LaunchSequenceTest, TheSceneWiresTheSequenceTogether) {
    EXPECT_EQ(object("MenuGroup").getComponent<lanechase::MenuScriptCS>()->lookPlayerCamera, introCamera);
    EXPECT_EQ(launcher->startupCam, introCamera->getComponent<engine::Camera>());
    EXPECT_EQ(launcher->mainCam, &mainCam());
    EXPECT_EQ(launcher->player, &object("Player"));
    EXPECT_EQ(launcher->enemy, &object("Enemy"));
    EXPECT_EQ(intro->mainmenuGroup, &object("MenuGroup/MainMenu"));
    EXPECT_FALSE(look->enabled()) << "switched on by Play";
    EXPECT_FALSE(object("StartAnim").activeSelf());
    // The intro camera draws over the game camera and under the HUD.
    const float introDepth = introCamera->getComponent<engine::Camera>()->depth;
    EXPECT_GT(introDepth, mainCam().depth);
    EXPECT_LT(introDepth, object("HUDMainGroup/HUDCamera").getComponent<engine::Camera>()->depth);
    // Something the run-up carries is tagged for the launcher's volume.
    engine::GameObject* probe = e.scene().findWithTag("Launcher");
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->transform().isChildOf(object("Player").transform()));
}

TEST_F(LaunchSequenceTest, TheIntroArmsTheRevealAfterTwoSeconds) {
    frames(97); // 1.96 s
    EXPECT_TRUE(intro->fast);
    EXPECT_FALSE(intro->menuShow);
    // With 98 frames already run, 2 to 5 more put the change at frames 100 to 103, which is 2.00
    // to 2.06 s.
    const int more = framesUntil([&] { return !intro->fast; }, 20);
    EXPECT_GE(more, 2);
    EXPECT_LE(more, 5);
    EXPECT_TRUE(object("MenuGroup/MainMenu").activeSelf());
}

TEST_F(LaunchSequenceTest, WithoutTheRunUpTheRunNeverStarts) {
    // Ten seconds, far beyond the intro, to show that time alone starts nothing: the launcher and
    // the intro camera both stay.
    frames(500);
    EXPECT_FALSE(launched());
    EXPECT_NE(e.scene().find("Launcher"), nullptr);
    EXPECT_TRUE(introCamera->activeSelf());
}

TEST_F(LaunchSequenceTest, SettingRunnnLaunchesTheRunThroughTheTriggerContact) {
    // Lets the two-second intro finish before the run-up begins.
    frames(120);
    const float start = riderX();
    launcher->runnn = true; // what Play does
    look->setEnabled(true);
    // This local hides the fixture's method of the same name, hence the this->frames calls further
    // down.
    const int frames = framesUntil([&] { return launched(); }, 1000);
    ASSERT_GT(frames, 0);
    const float seconds = static_cast<float>(frames) * kFrame;
    // The rider ran at 90 units a second up to the volume at the start of the road.
    EXPECT_NEAR(start + 90 * seconds, 47, 90 * 2 * kFrame);
    // At 90 units a second this asks for a run-up of more than 315 units, so moving the rider's
    // start or the volume closer together can break it.
    EXPECT_GT(seconds, 3.5f) << "long enough for the run-up camera to turn and close in";
    EXPECT_TRUE(look->isBehindPlayer);

    this->frames(1);
    EXPECT_EQ(e.scene().find("Launcher"), nullptr) << "the launch happens once per scene";
    EXPECT_FALSE(introCamera->activeSelf());
    EXPECT_TRUE(mainCam().enabled());
    EXPECT_TRUE(object("StartAnim").activeSelf());
    EXPECT_NEAR(riderX(), 50, 5) << "the run starts where the run-up ended";

    // Two more seconds. Getting from about 50 to beyond 80 takes an average of roughly 15 units a
    // second, so a rider that stops after the hand-over fails.
    this->frames(100);
    EXPECT_FALSE(run->isGamePaused());
    EXPECT_GT(riderX(), 80) << "the rider runs on";
}

TEST_F(LaunchSequenceTest, TappingPlayRunsTheWholeSequence) {
    frames(120);
    const auto point = engine::screenPointOf(e, object("MenuGroup/MainMenu/Buttons/Button_TapToPlay"));
    // The point is optional, so it is checked before it is dereferenced for the press and the
    // release.
    ASSERT_TRUE(point.has_value());
    e.input().pointerDown(*point);
    frames(2);
    e.input().pointerUp(*point);
    frames(2);
    // These are the two switches the previous test sets by hand; here they have to come from the
    // button itself.
    EXPECT_TRUE(launcher->runnn);
    EXPECT_TRUE(look->enabled());
    EXPECT_EQ(e.time().timeScale, 1.0f);
    EXPECT_GT(framesUntil([&] { return launched(); }, 1000), 0);
    frames(1);
    EXPECT_FALSE(introCamera->activeSelf());
}

TEST_F(LaunchSequenceTest, ARunLaunchedDirectlyStillHandsTheViewToTheGameCamera) {
    // No run-up and no trigger contact take place on this path, yet the launcher has to go and the
    // cameras have to change over just as they do after a contact.
    run->launchGame(); // as the command line's --launch does
    frames(5);
    EXPECT_EQ(e.scene().find("Launcher"), nullptr);
    EXPECT_FALSE(introCamera->activeSelf());
    EXPECT_TRUE(mainCam().enabled());
    EXPECT_FALSE(run->isGamePaused());
}

} // namespace
