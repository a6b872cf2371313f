/*
 * Checks the run's state: launching, pausing, dying, leaving, and the energy, score and coins kept
 * along the way. The fixture builds a small scene with one of two menu layers, and tests call the
 * run state directly where a menu button would. Pause and death take effect in steps: the call
 * freezes the world and sets a status, and later ticks move that status on and bring up the menu.
 * Tests therefore count ticks exactly. Stored values and the scene loader must be set before the
 * scene is loaded.
 */
#include "game/run/InGameScriptCS.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/SoundManagerCS.h"
#include "game/common/GameComponents.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using lanechase::InGameScriptCS;
using lanechase::MenuScriptCS;
using lanechase::WidgetMenuScript;
using PowerUps = lanechase::PowerupsMainControllerCS::PowerUps;

constexpr float kFrame = 1.0f / 60.0f;

// The two menu layers the run can work with; a test scene holds one of them.
enum class Layer { Menus3D, Widgets };

// GoogleTest finds this function by the argument's type and uses it to name the parameter in
// failure messages.
void PrintTo(Layer l, std::ostream* os) {
    *os << (l == Layer::Menus3D ? "3D menus" : "widget menus");
}

// Separate from PrintTo because GoogleTest does not accept spaces in test names.
std::string layerName(const ::testing::TestParamInfo<Layer>& info) {
    return info.param == Layer::Menus3D ? "Menus3D" : "Widgets";
}

// A reflected field of a component, private ones included.
template <class T> T& field(engine::Component& c, std::string_view name) {
    // T must be the field's exact type, since the cast from the stored pointer is not checked. The
    // reference points into the component and ends with it when the scene is reloaded.
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    if (!f) throw std::runtime_error("no field " + std::string(name));
    return *static_cast<T*>(f->ptr);
}

// The run's objects as the scene authors them, minus the rider rig: "Player" with the run state and
// its neighbours, the camera, the sound manager and one of the two menu layers with its HUD group.
void buildRunScene(engine::Scene& scene, Layer layer) {
    auto& player = scene.createObject("Player");
    player.addComponent<InGameScriptCS>();
    player.addComponent<lanechase::PowerupsMainControllerCS>();
    player.addComponent<lanechase::MissionsControllerCS>();
    player.addComponent<lanechase::GlobalAchievementControllerCS>();
    scene.createObject("Main Camera").addComponent<lanechase::CameraControllerCS>();
    scene.createObject("SoundManager").addComponent<lanechase::SoundManagerCS>();
    if (layer == Layer::Menus3D) {
        scene.createObject("MenuGroup").addComponent<MenuScriptCS>();
        auto& hud = scene.createObject("HUDMainGroup");
        // Placed far off at y 1000, so that the launch test can see the group being moved to 0.
        hud.createChild("HUDGroup").transform().setPosition({0, 1000, 0});
    } else {
        auto& root = scene.createObject("UI Root (2D)");
        root.addComponent<WidgetMenuScript>();
        // In this layer the HUD group is looked up by its full path and shown through its active
        // flag, not by moving it.
        root.createChild("Camera").createChild("Anchor").createChild("HUDGroup");
    }
}

struct RunStateTest : ::testing::Test {
    engine::Engine e;
    Layer layer = Layer::Menus3D;
    int loads = 0;

    void SetUp() override {
        // Log lines are captured and not printed, and tests read them back through captured() and
        // last().
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
    }

    void load(Layer l) {
        layer = l;
        // The loader reads the layer member when it runs, so a later reload of scene 0 builds the
        // same layer again and adds one to loads.
        e.setSceneLoader([this](engine::Engine& eng) {
            buildRunScene(eng.scene(), layer);
            ++loads;
        });
        e.loadFirstScene();
        // The first frame runs the scene's first tick, which enables the menu layer and leaves
        // iMenuStatus at 2.
        e.frame(kFrame);
    }

    // Looked up on each call, because a reload replaces the component and a kept reference would
    // dangle.
    InGameScriptCS& run() { return *e.scene().find("Player")->getComponent<InGameScriptCS>(); }
    lanechase::PowerupsMainControllerCS& powerups() {
        return *e.scene().find("Player")->getComponent<lanechase::PowerupsMainControllerCS>();
    }
    lanechase::CameraControllerCS& camera() {
        return *e.scene().find("Main Camera")->getComponent<lanechase::CameraControllerCS>();
    }
    // Null when the scene was built with the widget layer.
    MenuScriptCS* menu() {
        engine::GameObject* g = e.scene().find("MenuGroup");
        return g ? g->getComponent<MenuScriptCS>() : nullptr;
    }
    WidgetMenuScript* widget() {
        engine::GameObject* g = e.scene().find("UI Root (2D)");
        return g ? g->getComponent<WidgetMenuScript>() : nullptr;
    }
    engine::Component& menuLayer() {
        if (layer == Layer::Menus3D) return *menu();
        return *widget();
    }
    // The menu the layer in use shows, as MenuIDs / WidgetMenus values (the pause and game-over menus
    // have the same values in both).
    int shownMenu() {
        if (layer == Layer::Menus3D) return menu()->getCurrentMenu();
        return static_cast<int>(widget()->getCurrentMenu());
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) e.frame(kFrame);
    }
    // The run as it goes after the main menu's play button: launched, menu layer off.
    void launched() {
        run().launchGame();
        if (layer == Layer::Menus3D)
            menu()->setMenuScriptStatus(false);
        else
            widget()->WidgetMenuScriptEnabled(false);
        // Lets one frame pass with the world running, so callers start from a settled run and not
        // from the launch call itself.
        tick();
    }
};

struct RunStateLayerTest : RunStateTest, ::testing::WithParamInterface<Layer> {};

INSTANTIATE_TEST_SUITE_P(BothLayers, RunStateLayerTest, ::testing::Values(Layer::Menus3D, Layer::Widgets),
                         layerName);

TEST_P(RunStateLayerTest, StartsFrozenAtTheMainMenuWithTheLayerChosen) {
    // Stored before load(), because the coin balance is read when the scene comes up.
    e.store().setInt("coins", 37);
    load(GetParam());
    InGameScriptCS& r = run();
    EXPECT_EQ(InGameScriptCS::_share, &r);
    EXPECT_EQ(r.isCustomMenuEnabled(), GetParam() == Layer::Menus3D);
    EXPECT_TRUE(r.isGamePaused());
    EXPECT_EQ(r.getLevelScore(), 1000);
    EXPECT_EQ(r.getCurrentEnergy(), 100);
    EXPECT_FALSE(r.isEnergyZero());
    EXPECT_EQ(r.getCurrencyCount(), 37);
    EXPECT_EQ(field<int>(r, "iMenuStatus"), 2);
    EXPECT_EQ(r.iPauseStatus, 0);
    EXPECT_EQ(r.iDeathStatus, 0);
    EXPECT_FALSE(r.bGameOver);
    EXPECT_TRUE(menuLayer().enabled());
    EXPECT_EQ(e.app().targetFrameRate(), 60);
    tick(30);
    EXPECT_TRUE(r.isGamePaused()) << "nothing but launchGame unfreezes the world";
}

TEST_F(RunStateTest, FirstTickEnablesTheMenuLayer) {
    // Sets its own loader instead of calling load(), which would already run the first tick.
    // Switching the layer off in between shows that the tick itself switches it on.
    e.setSceneLoader([](engine::Engine& eng) { buildRunScene(eng.scene(), Layer::Menus3D); });
    e.loadFirstScene();
    menu()->setMenuScriptStatus(false);
    e.frame(kFrame);
    EXPECT_TRUE(menu()->enabled());
    EXPECT_EQ(field<int>(run(), "iMenuStatus"), 2);
}

TEST_P(RunStateLayerTest, LaunchUnfreezesShowsTheHUDAndCountsAStart) {
    load(GetParam());
    // Calls launchGame() alone and not launched(), so the checks see what the call does before any
    // tick.
    run().launchGame();
    EXPECT_FALSE(run().isGamePaused());
    EXPECT_EQ(field<int>(run(), "iMenuStatus"), 0);
    EXPECT_EQ(camera().iCameraState, 1);
    auto& missions = *e.scene().find("Player")->getComponent<lanechase::MissionsControllerCS>();
    auto& achievements = *e.scene().find("Player")->getComponent<lanechase::GlobalAchievementControllerCS>();
    // Counter 6 belongs to StartGame: one launch reports one start to the missions and one to the
    // achievements.
    EXPECT_EQ(missions.missionsProgress[6], 1);
    EXPECT_EQ(achievements.achievementsProgress[6], 1);
    if (GetParam() == Layer::Menus3D)
        EXPECT_EQ(e.scene().find("HUDMainGroup/HUDGroup")->transform().position().y, 0.0f);
    else
        EXPECT_TRUE(e.scene().find("UI Root (2D)/Camera/Anchor/HUDGroup")->activeSelf());
    tick(5);
    EXPECT_FALSE(run().isGamePaused());
}

// Follows iPauseStatus through a full pause: 0 while running, 1 when asked for, 2 once a tick has
// shown the menu, 3 when resume is chosen, and 0 again after the tick that unfreezes the world.
TEST_P(RunStateLayerTest, PauseShowsThePauseMenuOnTheNextTick) {
    load(GetParam());
    launched();
    run().pauseGame();
    EXPECT_TRUE(run().isGamePaused());
    EXPECT_EQ(run().iPauseStatus, 1);
    EXPECT_FALSE(menuLayer().enabled()) << "the menu comes up on the next tick, not in the call";
    tick();
    EXPECT_TRUE(menuLayer().enabled());
    EXPECT_EQ(shownMenu(), 1);
    EXPECT_EQ(run().iPauseStatus, 2);
    tick(10);
    EXPECT_TRUE(run().isGamePaused());

    run().processClicksPauseMenu(MenuScriptCS::PauseMenuEvents::Resume);
    EXPECT_EQ(run().iPauseStatus, 3);
    EXPECT_TRUE(run().isGamePaused()) << "the world unfreezes on the next tick";
    tick();
    EXPECT_FALSE(run().isGamePaused());
    EXPECT_EQ(run().iPauseStatus, 0);
    EXPECT_FALSE(menuLayer().enabled());
}

TEST_P(RunStateLayerTest, ResumeBeforeTheNextTickNeverShowsThePauseMenu) {
    load(GetParam());
    launched();
    const int before = shownMenu();
    // Resume arrives while the status is still 1, before a tick has shown the menu. That tick must
    // go straight back to running, so the shown menu stays what it was.
    run().pauseGame();
    run().processClicksPauseMenu(MenuScriptCS::PauseMenuEvents::Resume);
    tick();
    EXPECT_FALSE(run().isGamePaused());
    EXPECT_EQ(run().iPauseStatus, 0);
    EXPECT_EQ(shownMenu(), before);
    EXPECT_NE(shownMenu(), 1);
    EXPECT_FALSE(menuLayer().enabled());
}

// Follows iDeathStatus: 1 after the call, 2 after the tick that ends the power-ups, 0 after the
// tick that enables the menu layer. The game stays over and frozen throughout.
TEST_P(RunStateLayerTest, DeathEndsPowerupsOnOneTickAndBringsTheMenuOnTheNext) {
    load(GetParam());
    launched();
    // Sets both flags directly, without the pickups that would start them, to show that death ends
    // Magnetism but not Ghost.
    powerups().bPowerupStatus = {true, true};
    run().setupDeathMenu();
    EXPECT_TRUE(run().bGameOver);
    EXPECT_TRUE(run().isGamePaused());
    EXPECT_EQ(run().iDeathStatus, 1);

    tick();
    EXPECT_FALSE(powerups().isPowerupActive(PowerUps::Magnetism));
    EXPECT_TRUE(powerups().isPowerupActive(PowerUps::Ghost)) << "a running Ghost is left alone";
    EXPECT_EQ(run().iDeathStatus, 2);
    EXPECT_FALSE(menuLayer().enabled()) << "never both in one tick";
    EXPECT_NE(shownMenu(), 2);

    tick();
    EXPECT_TRUE(menuLayer().enabled());
    EXPECT_EQ(run().iDeathStatus, 0);
    if (GetParam() == Layer::Widgets)
        EXPECT_EQ(shownMenu(), 2) << "the widget game-over menu comes with the layer";
    else
        EXPECT_NE(shownMenu(), 2) << "the 3D game-over screen is the revive offer's to bring up";
    EXPECT_TRUE(run().bGameOver);
    EXPECT_TRUE(run().isGamePaused());
}

// One notice from the platform: pause is the value it carries, true for going to the background,
// launched and editor set the situation, and pausesTheRun is the expected outcome.
struct PauseNoticeCase {
    const char* name;
    bool pause;
    bool launched;
    bool editor;
    bool pausesTheRun;
};

void PrintTo(const PauseNoticeCase& c, std::ostream* os) {
    *os << c.name;
}

struct ApplicationPauseTest : RunStateTest, ::testing::WithParamInterface<PauseNoticeCase> {};

TEST_P(ApplicationPauseTest, LogsAndPausesOnlyARunningGameReturningOutsideTheEditor) {
    const PauseNoticeCase& c = GetParam();
    e.app().setEditor(c.editor);
    load(Layer::Menus3D);
    if (c.launched) launched();
    // At the main menu the world is already frozen, so being paused proves nothing there. The
    // notice must leave the frozen state as it was and iPauseStatus at 0.
    const bool pausedBefore = run().isGamePaused();
    e.notifyApplicationPause(c.pause);
    EXPECT_EQ(e.log().last(), c.pause ? "Application Paused : True" : "Application Paused : False");
    if (c.pausesTheRun) {
        EXPECT_TRUE(run().isGamePaused());
        EXPECT_EQ(run().iPauseStatus, 1);
    } else {
        EXPECT_EQ(run().isGamePaused(), pausedBefore);
        EXPECT_EQ(run().iPauseStatus, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notices, ApplicationPauseTest,
    ::testing::Values(PauseNoticeCase{"ToBackgroundWhileRunning", true, true, false, false},
                      PauseNoticeCase{"BackWhileRunning", false, true, false, true},
                      PauseNoticeCase{"BackAtTheMainMenu", false, false, false, false},
                      PauseNoticeCase{"BackWhileRunningInTheEditor", false, true, true, false},
                      PauseNoticeCase{"ToBackgroundAtTheMainMenu", true, false, false, false}),
    [](const ::testing::TestParamInfo<PauseNoticeCase>& info) { return std::string(info.param.name); });

TEST_F(RunStateTest, ReturnWhilePausedOnlyLogs) {
    load(Layer::Menus3D);
    launched();
    run().pauseGame();
    tick();
    ASSERT_EQ(run().iPauseStatus, 2);
    // The pause menu is already up. Starting another pause would put the status back to 1, so it
    // has to stay at 2.
    e.notifyApplicationPause(false);
    EXPECT_EQ(e.log().last(), "Application Paused : False");
    EXPECT_EQ(run().iPauseStatus, 2);
}

TEST_F(RunStateTest, HeadOnHitEndsTheRunAndShakesTheCamera) {
    load(Layer::Menus3D);
    launched();
    // One head-on hit takes the whole energy from 100 to 0, whatever was left.
    run().collidedWithObstacle();
    EXPECT_EQ(run().getCurrentEnergy(), 0);
    EXPECT_TRUE(run().isEnergyZero());
    EXPECT_FLOAT_EQ(field<float>(camera(), "fCamShakeImpulse"), 1.3f);
}

TEST_F(RunStateTest, EnergyBelowOneEndsTheRun) {
    load(Layer::Menus3D);
    // The boundary: 100 less 99 leaves 1, which still counts as alive, and one more makes 0 and
    // ends the run.
    run().decrementEnergy(99);
    EXPECT_EQ(run().getCurrentEnergy(), 1);
    EXPECT_FALSE(run().isEnergyZero());
    run().decrementEnergy(1);
    EXPECT_TRUE(run().isEnergyZero());
}

TEST_F(RunStateTest, LevelScoreGrowsFromItsStart) {
    load(Layer::Menus3D);
    // The score starts at 1000, so 25 and 5 bring it to 1030.
    run().incrementLevelScore(25);
    run().incrementLevelScore(5);
    EXPECT_EQ(run().getLevelScore(), 1030);
}

TEST_F(RunStateTest, CurrencyChangesAreLoggedAndStoredAndMayGoNegative) {
    e.store().setInt("coins", 12);
    load(Layer::Menus3D);
    run().alterCurrencyCount(8);
    EXPECT_EQ(run().getCurrencyCount(), 20);
    EXPECT_EQ(e.store().getInt("coins", -1), 20);
    EXPECT_NE(e.log().last().find("20"), std::string::npos) << e.log().last();
    // Spending more than the balance is not held at zero: 20 less 50 gives -30, and the store
    // takes the same value.
    run().alterCurrencyCount(-50);
    EXPECT_EQ(run().getCurrencyCount(), -30);
    EXPECT_EQ(e.store().getInt("coins", 0), -30);
}

TEST_F(RunStateTest, OtherWritesToTheStoredCoinsReachTheBalanceAtTheNextLoad) {
    load(Layer::Menus3D);
    // Writes past the run state, which keeps its own balance and does not look at the store again
    // until the scene is reloaded.
    e.store().setInt("coins", 99);
    EXPECT_EQ(run().getCurrencyCount(), 0);
    e.app().loadScene(0);
    // The first tick carries out the reload, the second is the new scene's first.
    tick(2);
    EXPECT_EQ(run().getCurrencyCount(), 99);
}

// Opens the store on a real file, so that dirty() shows whether a change still waits to be
// written. The folder name holds the random seed and the test's name to keep runs apart.
struct StoreFlushTest : RunStateTest {
    std::filesystem::path dir;
    void SetUp() override {
        // The base must run first, since it sets up the log that open() is given and registers the
        // components.
        RunStateTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("lanechase-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(e.store().open(dir / "settings.db", e.log()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(StoreFlushTest, PauseAndDeathFlushTheStore) {
    load(Layer::Menus3D);
    launched();
    run().alterCurrencyCount(5);
    // Makes sure there is something to flush; without it the check after the pause could pass for
    // nothing.
    ASSERT_TRUE(e.store().dirty());
    run().pauseGame();
    EXPECT_FALSE(e.store().dirty());

    // The run has to be going again before the death below, and the resume takes effect only on
    // the tick.
    run().processClicksPauseMenu(MenuScriptCS::PauseMenuEvents::Resume);
    tick();
    run().alterCurrencyCount(-2);
    ASSERT_TRUE(e.store().dirty());
    run().setupDeathMenu();
    EXPECT_FALSE(e.store().dirty());
}

TEST_F(RunStateTest, DoubleCoinOnlyLogs) {
    load(Layer::Menus3D);
    launched();
    run().setupDeathMenu();
    // Two ticks take the death through both of its steps, so the click arrives with the status
    // back at 0.
    tick(2);
    run().procesClicksDeathMenu(MenuScriptCS::GameOverMenuEvents::doubleCoin);
    EXPECT_EQ(e.log().last(), "coins Double buttonnnn");
    // -1 means that no scene is waiting to be loaded. The tick below confirms it: the loader is
    // not called again and the component is the same object.
    EXPECT_EQ(e.app().pendingScene(), -1);
    InGameScriptCS* before = &run();
    tick();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(&run(), before);
    EXPECT_TRUE(run().bGameOver);
}

TEST_F(RunStateTest, UnknownMenuEventsAreIgnored) {
    load(Layer::Menus3D);
    launched();
    // The casts make values outside the handled events. They must neither ask for a scene nor
    // touch the pause status.
    run().procesClicksDeathMenu(static_cast<MenuScriptCS::GameOverMenuEvents>(7));
    run().processClicksPauseMenu(static_cast<MenuScriptCS::PauseMenuEvents>(-1));
    EXPECT_EQ(e.app().pendingScene(), -1);
    EXPECT_EQ(run().iPauseStatus, 0);
    EXPECT_FALSE(run().isGamePaused());
}

struct LeaveCase {
    const char* name;
    bool fromGameOver;
    // A plain int because the two menus have different event enums; fromGameOver decides which one
    // it is cast back to.
    int event;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

struct LeaveRunTest : RunStateTest, ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveRunTest, ReloadsSceneZeroWhichStartsAtTheMainMenu) {
    const LeaveCase& c = GetParam();
    load(Layer::Menus3D);
    launched();
    // Uses up the energy first, so that the 100 found after the reload can come only from a fresh
    // run state.
    run().collidedWithObstacle();
    if (c.fromGameOver) {
        run().setupDeathMenu();
        tick(2);
        run().procesClicksDeathMenu(static_cast<MenuScriptCS::GameOverMenuEvents>(c.event));
    } else {
        run().pauseGame();
        tick();
        run().processClicksPauseMenu(static_cast<MenuScriptCS::PauseMenuEvents>(c.event));
    }
    // The click only asks for scene 0, and the load happens on the next tick. One more tick then
    // gives the new scene its first, which sets iMenuStatus to 2.
    EXPECT_EQ(e.app().pendingScene(), 0);
    tick();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(e.app().pendingScene(), -1);
    tick();
    InGameScriptCS& fresh = run();
    EXPECT_EQ(InGameScriptCS::_share, &fresh);
    EXPECT_TRUE(fresh.isGamePaused());
    EXPECT_FALSE(fresh.bGameOver);
    EXPECT_EQ(fresh.getCurrentEnergy(), 100);
    EXPECT_EQ(field<int>(fresh, "iMenuStatus"), 2);
}

INSTANTIATE_TEST_SUITE_P(Exits, LeaveRunTest,
                         ::testing::Values(LeaveCase{"GameOverBack", true, 0},
                                           LeaveCase{"GameOverPlay", true, 1},
                                           LeaveCase{"PauseMainMenu", false, 1}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RunStateTest, RewardedAdAsksForDoubleCoins) {
    load(Layer::Menus3D);
    // The status is static and outlives scenes and tests, so it is set to something else first to
    // show that the call changes it.
    lanechase::ControllerScriptCS::_adStatus = "InControl";
    run().ShowRewardedAd();
    EXPECT_EQ(lanechase::ControllerScriptCS::_adStatus, "InGame");
}

// Builds "Player" with the run state alone. Each missing neighbour must be reported once, and the
// calls below must get through without them, down to the energy reaching 0.
TEST_F(RunStateTest, MissingCollaboratorsAreReported) {
    e.setSceneLoader(
        [](engine::Engine& eng) { eng.scene().createObject("Player").addComponent<InGameScriptCS>(); });
    e.loadFirstScene();
    e.frame(kFrame);
    int reports = 0;
    for (const auto& line : e.log().captured())
        if (line.rfind("EXCEPTION: ", 0) == 0 && line.ends_with("Check the user documentation.")) ++reports;
    EXPECT_EQ(reports, 7)
        << "the widget layer, sound manager, runner, power-ups, camera, missions and achievements";
    run().launchGame();
    run().pauseGame();
    run().collidedWithObstacle();
    run().setupDeathMenu();
    tick(3);
    EXPECT_TRUE(run().isEnergyZero());
}

// The inner engine ends with its block, and destroying its scene must clear the static pointer.
// The fixture's own engine loads no scene here, so nothing else can set it.
TEST_F(RunStateTest, ShareIsClearedWithItsScene) {
    {
        engine::Engine other;
        other.log().setSink(nullptr);
        lanechase::registerGameComponents(other.registry());
        other.scene().createObject("Player").addComponent<InGameScriptCS>();
        other.frame(kFrame);
        EXPECT_NE(InGameScriptCS::_share, nullptr);
    }
    EXPECT_EQ(InGameScriptCS::_share, nullptr);
}

} // namespace
