// The 3D-text menus in the game scene as authored in content/, driven by taps and the back key.
#include "game/interface/MenuScriptCS.h"
#include "app/GameApp.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenPoint.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManagerCS.h"
#include "game/launch/Launcher.h"
#include "game/launch/LookAtPlayer.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using lanechase::MenuScriptCS;
using Menu = lanechase::MenuScriptCS::MenuIDs;

namespace {

constexpr float kFrame = 0.02f; // one physics tick a frame

// MenuScriptCS reports its current menu as a plain int, with -1 for no menu, so the enumerators
// are turned into ints before they are compared or used as an index into kGroups.
int menuId(Menu m) {
    return static_cast<int>(m);
}

// A reflected field of a component, by its name.
template <class T> T& field(engine::Component& c, std::string_view name) {
    // The list is local, but ptr leads into the component itself, so the returned reference stays
    // good until that component goes, for example through a scene reload. The cast is unchecked: T
    // has to be the exact type of the field, and the name has to exist, because a failed EXPECT
    // does not stop the function.
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    EXPECT_NE(f, nullptr) << name;
    return *static_cast<T*>(f->ptr);
}

// The component a reflected reference field points at.
engine::Component* reference(engine::Component& c, std::string_view name) {
    // Unlike field(), this checks the kind and reads through refGet, which gives the target as a
    // plain Component whatever its real type. A missing name also gives null, so callers can
    // simply test the result.
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    EXPECT_TRUE(f && f->kind == engine::FieldKind::ComponentRef) << name;
    return f ? f->refGet(f->ptr) : nullptr;
}

// Each test gets its own engine and must call load() first, since menu and run are null until
// then. Both point into the current scene, so after a reload rebind() has to come before their
// next use.
struct MenuTest : ::testing::Test {
    engine::Engine e;
    fs::path data;
    MenuScriptCS* menu = nullptr;
    lanechase::InGameScriptCS* run = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        // The process id keeps test processes running side by side out of each other's saved
        // settings. Tests within one process share the name, which is why the directory is cleared
        // both before and after each test.
        data = fs::temp_directory_path() / ("lanechase-menus-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    void load(int width = 1080, int height = 1920) {
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.width = width;
        o.height = height;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        e.loadFirstScene();
        // The hand-over to the run-up only needs a Launcher to set going.
        if (!e.scene().find("Launcher"))
            e.scene().createObject("Launcher").addComponent<lanechase::Launcher>();
        // This comes before the first frame is run, so the templates that rebind() empties are
        // gone before the track can use them.
        rebind();
        waitForTheMainMenu();
    }
    // The intro shows the main menu a little after the scene starts.
    void waitForTheMainMenu() {
        // The object is looked up while it is still inactive, and then up to 200 frames, 4 s of
        // game time, are given for it to become active. The extra frame at the end lets the menu
        // settle before a test taps on it.
        engine::GameObject& main = object("MenuGroup/MainMenu");
        for (int i = 0; i < 200 && !main.activeSelf(); ++i) frames(1);
        ASSERT_TRUE(main.activeSelf());
        frames(1);
    }
    // After a scene reload everything is new.
    void rebind() {
        // The ASSERT macros return from the function they stand in, so helpers that use them have
        // to be void. They end the helper, not the calling test.
        engine::GameObject* player = e.scene().find("Player");
        ASSERT_NE(player, nullptr);
        // An empty road: an unattended rider must not meet an obstacle.
        auto* elements = player->getComponent<lanechase::ElementsGeneratorCS>();
        ASSERT_NE(elements, nullptr);
        // With all three template sources emptied, a test can run for hundreds of frames without a
        // collision ending the run or a pickup changing the coins it is about to check.
        elements->obstacleTemplates.clear();
        elements->powerupTemplates.clear();
        elements->currencyTemplate = nullptr;
        run = player->getComponent<lanechase::InGameScriptCS>();
        engine::GameObject* group = e.scene().find("MenuGroup");
        ASSERT_NE(group, nullptr);
        menu = group->getComponent<MenuScriptCS>();
        ASSERT_NE(menu, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // The result is dereferenced even when the check fails, so the path has to exist. Inactive
    // objects are found too, which waitForTheMainMenu() relies on.
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = e.scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::TextMesh& text(const std::string& path) { return *object(path).getComponent<engine::TextMesh>(); }
    float heightOf(const std::string& path) { return object(path).transform().position().y; }
    // Reads just the renderer's switch. A radio mark on a closed menu, 1000 units up, can still
    // count as visible here, so menus themselves are checked with heightOf().
    bool visible(const std::string& path) {
        return object(path).getComponent<engine::MeshRenderer>()->enabled();
    }

    // A finger on the screen: down, two frames held, up, and the frame in which it counts.
    void tapAt(glm::vec2 point) {
        e.input().pointerDown(point);
        frames(1);
        frames(1);
        e.input().pointerUp(point);
        frames(1);
        frames(1);
    }
    void tap(const std::string& path) {
        // The point is worked out at the moment of the tap, so the menu that owns the button has
        // to be open already. A menu parked at height 1000 is out of the camera's view.
        const auto point = engine::screenPointOf(e, object(path));
        ASSERT_TRUE(point.has_value()) << path << " is not on the screen";
        tapAt(*point);
    }
    void backKey() {
        // The key is held for one frame so that the press is seen once. The two frames after the
        // release give a menu change or a scene reload time to happen.
        e.input().keyDown(engine::Key::Escape);
        frames(1);
        e.input().keyUp(engine::Key::Escape);
        frames(2);
    }
    void pauseRun() {
        // A pause needs a run to interrupt, so the game is launched and given five frames first.
        // On return the pause menu is open.
        run->launchGame();
        frames(5);
        run->pauseGame();
        frames(2);
        ASSERT_EQ(menu->getCurrentMenu(), menuId(Menu::PauseMenu));
    }
    void gameOver(int coins, int distance) {
        // The run's figures reach the menu through the store, so they are written before either
        // call. This lets a test choose any result without playing a run.
        e.store().setInt("coins", coins);
        e.store().setInt("distance", distance);
        run->setupDeathMenu();
        menu->displayGameOverMenu();
        frames(61); // 1.2 s and a frame
        ASSERT_EQ(menu->getCurrentMenu(), menuId(Menu::GameOverMenu));
    }
};

// Indexed by MenuIDs, so the order has to match the enumerators: 0 is the main menu, 1 the pause
// menu, 2 the game over screen. An entry out of place would make the tests look at the wrong
// group.
const char* const kGroups[] = {"MenuGroup/MainMenu",     "MenuGroup/PauseMenu",       "MenuGroup/GameOver",
                               "MenuGroup/Instructions", "MenuGroup/Settings",        "MenuGroup/Shop",
                               "MenuGroup/MissionsMenu", "MenuGroup/AchievementsMenu"};

// Menus are shown and hidden by height: 0 is in front of the camera and 1000 is out of view. The
// test checks both that layout and that the references looked up by path in the scene were
// resolved.
TEST_F(MenuTest, TheMainMenuIsUpAtCreationAndEveryOtherMenuIsHidden) {
    load();
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu));
    for (int m = 0; m < MenuScriptCS::kMenuCount; ++m)
        EXPECT_FLOAT_EQ(heightOf(kGroups[m]), m == 0 ? 0.0f : 1000.0f) << kGroups[m];
    EXPECT_FLOAT_EQ(heightOf("HUDMainGroup/HUDGroup"), 1000.0f); // the HUD is out of the way
    EXPECT_TRUE(menu->enabled());

    // Every button, list text and radio foreground of the menus was found.
    for (const char* list : {"tMainMenuButtons", "tPauseButtons", "tGameOverButtons", "tInstructionsButtons",
                             "tSettingsButtons", "tMissionsMenuButtons", "tAchievementMenuButtons"})
        for (engine::GameObject* b : field<std::vector<engine::GameObject*>>(*menu, list))
            EXPECT_NE(b, nullptr) << list;
    // Three pairs of radio buttons, for controls, music and sound, and the Back button make seven.
    EXPECT_EQ(field<std::vector<engine::GameObject*>>(*menu, "tSettingsButtons").size(), 7u);
    for (const char* t :
         {"tmPauseMenuMissionList", "tmMissionsMenuMissionList", "tmAchievementsMenuDescription"})
        EXPECT_NE(reference(*menu, t), nullptr) << t;
    for (const char* r :
         {"mrSwipeControls", "mrGyroControls", "mrMusicON", "mrMusicOFF", "mrSoundON", "mrSoundOFF"})
        EXPECT_NE(reference(*menu, r), nullptr) << r;
    for (const char* c : {"HUDCamera", "hControllerScriptCS", "hInGameScriptCS", "hMissionsControllerCS",
                          "hSoundManagerScriptCS", "hcameraController", "launch"})
        EXPECT_NE(reference(*menu, c), nullptr) << c;
    // The static pointer has to name the menu of the scene just loaded, as other code reaches the
    // menu through it.
    EXPECT_EQ(MenuScriptCS::_share, menu);
    EXPECT_FALSE(visible("HUDMainGroup/HUDPauseCounter"));
}

// Where the pause button ends up after creation on a screen of that size.
float pauseButtonX(int width, int height) {
    // A second engine with its own data directory, so that a test can compare two screen sizes
    // without touching the fixture's scene. One frame is enough for the button to be in its final
    // place.
    engine::Engine g;
    g.log().setSink(nullptr);
    const fs::path dir = fs::temp_directory_path() / ("lanechase-menus-nudge-" + std::to_string(::getpid()));
    lanechase::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.width = width;
    o.height = height;
    lanechase::configureEngine(g, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
    g.loadFirstScene();
    g.frame(kFrame);
    const float x = g.scene().find("HUDMainGroup/HUDGroup/HUDPause")->transform().position().x;
    fs::remove_all(dir);
    return x;
}

TEST_F(MenuTest, ThePortraitFactorNudgesThePauseButtonAlongItsOwnX) {
    load(1080, 1920);
    const float factor = menu->getResolutionFactor();
    // 1920 / 1080 is 1.7778, which is 0.0078 above 1.77, and times 43 that gives about 0.334
    // units.
    EXPECT_NEAR(factor, (1920.0f / 1080.0f - 1.77f) * 43.0f, 1e-4f);
    EXPECT_NEAR(factor, 0.334f, 0.001f);
    // A screen of exactly 1.77 moves nothing; the taller one moves the button by the factor.
    const float unmoved = pauseButtonX(1000, 1770);
    // 1770 / 1000 is exactly the reference ratio, so that button stands where the scene put it.
    // Subtracting its x leaves the shift alone, and the test needs no copy of the authored
    // position.
    EXPECT_NEAR(pauseButtonX(1080, 1920) - unmoved, factor, 1e-3f);
}

TEST_F(MenuTest, ALandscapeScreenKeepsTheHudInView) {
    load(1280, 720);
    // 720 / 1280 is 0.5625, so the factor is about -51.9, negative and far larger than the
    // portrait one. The checks below make sure that a value of this size does not carry the pause
    // button off the screen.
    EXPECT_NEAR(menu->getResolutionFactor(), (720.0f / 1280.0f - 1.77f) * 43.0f, 1e-3f);
    auto* camera = object("HUDMainGroup/HUDCamera").getComponent<engine::Camera>();
    engine::GameObject& pause = object("HUDMainGroup/HUDGroup/HUDPause");
    const glm::vec3 onScreen = camera->worldToViewportPoint(pause.transform().position());
    // Viewport x runs from 0 at the left edge to 1 at the right, whatever the width in pixels.
    EXPECT_GT(onScreen.x, 0.0f);
    EXPECT_LT(onScreen.x, 1.0f);
}

struct MenuPath {
    const char* button; // below the main menu's group
    Menu opens;
};

TEST_F(MenuTest, MainMenuButtonsOpenTheirMenusAndBackReturns) {
    load();
    const MenuPath cases[] = {{"Buttons/Button_Instructions", Menu::InstructionsMenu},
                              {"Buttons/Button_Settings", Menu::SettingsMenu},
                              {"Buttons/Button_Missions", Menu::MissionsMenu},
                              {"Buttons/Button_Achievements", Menu::AchievementsMenu}};
    // Each pass begins and ends on the main menu, so the cases do not depend on their order.
    // Height is checked along with the current menu because the two could come apart, with a menu
    // reported as open but left out of view.
    for (const MenuPath& c : cases) {
        tap(std::string("MenuGroup/MainMenu/") + c.button);
        const std::string group = kGroups[menuId(c.opens)];
        EXPECT_EQ(menu->getCurrentMenu(), menuId(c.opens)) << c.button;
        EXPECT_FLOAT_EQ(heightOf(group), 0.0f) << group;
        EXPECT_FLOAT_EQ(heightOf("MenuGroup/MainMenu"), 1000.0f) << c.button;
        tap(group + "/Buttons/Button_Back");
        EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu)) << c.button;
        EXPECT_FLOAT_EQ(heightOf(group), 1000.0f) << group;
        EXPECT_FLOAT_EQ(heightOf("MenuGroup/MainMenu"), 0.0f);
    }
}

TEST_F(MenuTest, ATapCountsOnReleaseAndATapOnNothingLeavesTheRecogniserIdle) {
    load();
    const glm::vec2 settings =
        *engine::screenPointOf(e, object("MenuGroup/MainMenu/Buttons/Button_Settings"));
    e.input().pointerDown(settings);
    // However long the finger stays down, the recogniser waits in state 1. The menu changes in the
    // first frame after the release, and the state falls back to 0 in that same frame.
    frames(3);
    EXPECT_EQ(field<int>(*menu, "iTapState"), 1);
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu)); // held, not yet a tap
    e.input().pointerUp(settings);
    frames(1);
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::SettingsMenu));
    EXPECT_EQ(field<int>(*menu, "iTapState"), 0);
    tap("MenuGroup/Settings/Buttons/Button_Back");

    tapAt({540, 1100}); // between the title and the buttons
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu));
    EXPECT_EQ(field<int>(*menu, "iTapState"), 0);
    // An earlier tap did hit a button, so a null object here shows that a miss clears the old hit
    // and does not leave it to be acted on again.
    EXPECT_EQ(field<MenuScriptCS::RayHit>(*menu, "hit").gameObject, nullptr);
}

TEST_F(MenuTest, SettingsShowTheCurrentStateAndTakeEffect) {
    load();
    auto* sound = object("SoundManager").getComponent<lanechase::SoundManagerCS>();
    auto* runner = object("Player").getComponent<lanechase::ControllerScriptCS>();
    tap("MenuGroup/MainMenu/Buttons/Button_Settings");
    const std::string s = "MenuGroup/Settings/";
    // These are the defaults of an empty data directory: swipe control and music on. Settings left
    // over from another test would break the checks.
    EXPECT_TRUE(visible(s + "ControlType/Button_Swipe/RadioButton_Foreground"));
    EXPECT_FALSE(visible(s + "ControlType/Button_Gyro/RadioButton_Foreground"));
    EXPECT_TRUE(visible(s + "Music/Button_ON/RadioButton_Foreground"));
    EXPECT_FALSE(visible(s + "Music/Button_OFF/RadioButton_Foreground"));

    tap(s + "Music/Button_OFF/RadioButton_Background");
    EXPECT_FALSE(sound->isMusicEnabled());
    EXPECT_FALSE(visible(s + "Music/Button_ON/RadioButton_Foreground"));
    EXPECT_TRUE(visible(s + "Music/Button_OFF/RadioButton_Foreground"));
    // Music OFF again: already off, nothing is called (the switch turned on behind its back stays on).
    sound->toggleMusicEnabled(true);
    tap(s + "Music/Button_OFF/RadioButton_Background");
    EXPECT_TRUE(sound->isMusicEnabled());

    tap(s + "Sound/Button_OFF/RadioButton_Background");
    EXPECT_FALSE(sound->isSoundEnabled());
    tap(s + "Sound/Button_ON/RadioButton_Background");
    EXPECT_TRUE(sound->isSoundEnabled());

    tap(s + "ControlType/Button_Gyro/RadioButton_Background");
    EXPECT_FALSE(runner->isSwipeControlEnabled());
    // The choice is stored as 0 for gyro and 1 for swipe. The fallback of -1 is neither, so a key
    // that was not written fails the check.
    EXPECT_EQ(e.store().getInt("ControlsType", -1), 0);
    EXPECT_TRUE(visible(s + "ControlType/Button_Gyro/RadioButton_Foreground"));
    EXPECT_FALSE(visible(s + "ControlType/Button_Swipe/RadioButton_Foreground"));

    // Reopened, the radios follow the state, not what they showed last.
    tap(s + "Buttons/Button_Back");
    // The sound is switched off while the settings menu is closed, so the menu sees no tap for it
    // and has to read the state anew when it opens.
    sound->toggleSoundEnabled(false);
    tap("MenuGroup/MainMenu/Buttons/Button_Settings");
    EXPECT_FALSE(visible(s + "Sound/Button_ON/RadioButton_Foreground"));
    EXPECT_TRUE(visible(s + "Sound/Button_OFF/RadioButton_Foreground"));
    tap(s + "ControlType/Button_Swipe/RadioButton_Background");
    EXPECT_TRUE(runner->isSwipeControlEnabled());
    EXPECT_EQ(e.store().getInt("ControlsType", -1), 1);
}

TEST_F(MenuTest, TapToPlayHandsOverToTheLaunchSequence) {
    load();
    auto* launcher = object("Launcher").getComponent<lanechase::Launcher>();
    auto* camera = object("Main Camera").getComponent<lanechase::CameraControllerCS>();
    engine::GameObject& introCamera = e.scene().createObject("IntroCameraProbe");
    auto& look = introCamera.addComponent<lanechase::LookAtPlayer>();
    look.setEnabled(false);
    // The probe takes the place of the intro camera and starts with its component switched off. It
    // can therefore be enabled only by the tap, and the check does not depend on how the real
    // camera was set up.
    menu->lookPlayerCamera = &introCamera;
    tap("MenuGroup/MainMenu/Buttons/Button_TapToPlay");
    EXPECT_TRUE(look.enabled());
    // -1 means that no menu is open. The menu component also switches itself off, so taps during
    // the run are not taken for menu buttons.
    EXPECT_EQ(menu->getCurrentMenu(), -1);
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/MainMenu"), 1000.0f);
    EXPECT_FALSE(menu->enabled());
    EXPECT_TRUE(launcher->runnn);
    EXPECT_FLOAT_EQ(camera->fCameraPositionX, -30.0f);
    EXPECT_FLOAT_EQ(camera->fCameraPositionY, 55.0f);
}

TEST_F(MenuTest, TheBackKeyOnEveryMenu) {
    load();
    // Menus reached from the main menu go back to it.
    for (Menu m : {Menu::InstructionsMenu, Menu::SettingsMenu, Menu::MissionsMenu, Menu::AchievementsMenu}) {
        // Showing a menu does not close the one before it, so the main menu is closed by hand. It
        // is open at the start of each pass because the back key has just returned to it.
        menu->CloseMenu(menuId(Menu::MainMenu));
        menu->ShowMenu(menuId(m));
        backKey();
        EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu)) << menuId(m);
        EXPECT_FLOAT_EQ(heightOf(kGroups[menuId(m)]), 1000.0f);
    }
    // Checked before the last press, so that a quit asked for by one of the four submenus cannot
    // pass as the main menu's own.
    EXPECT_FALSE(e.app().quitRequested());
    backKey();
    EXPECT_TRUE(e.app().quitRequested()); // the main menu quits
}

TEST_F(MenuTest, TheBackKeyResumesThePauseMenuAndLeavesTheGameOverScreen) {
    load();
    pauseRun();
    backKey();
    EXPECT_EQ(menu->getCurrentMenu(), -1);
    EXPECT_EQ(menu->iResumeGameState, 2); // counting down
    // 160 frames are 3.2 s, a little more than the longest countdown of 3 s.
    frames(160);
    EXPECT_FALSE(run->isGamePaused());
    EXPECT_FALSE(menu->enabled()); // the run state switched the menus off again

    // During the run there is no menu: the back key does nothing.
    backKey();
    EXPECT_FALSE(e.app().quitRequested());
    EXPECT_FALSE(run->isGamePaused());

    gameOver(3, 40);
    backKey();
    // Back left the run through a reload: a fresh scene, on its main menu.
    rebind();
    EXPECT_FALSE(run->bGameOver);
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu));
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/GameOver"), 1000.0f);
}

TEST_F(MenuTest, PauseMenuBackReloadsTheScene) {
    load();
    pauseRun();
    tap("MenuGroup/PauseMenu/Buttons/Button_Back");
    rebind();
    EXPECT_EQ(run->iPauseStatus, 0); // a fresh scene
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu));
    // A fresh scene counts as paused until the run is launched, so this flag alone does not tell
    // the two apart. The pause status of 0 does.
    EXPECT_TRUE(run->isGamePaused());
    EXPECT_FLOAT_EQ(heightOf("MenuGroup/PauseMenu"), 1000.0f);
}

// The countdown ends on a whole second of game time, so its length depends on where in a second it
// began: seconds is 3 minus startFraction. Pressed at 0.25 it lasts 2.75 s. In these cases a start
// before the half second shows 4 first, and one from the half on shows 3.
struct CountdownCase {
    float startFraction; // where in a second of game time Resume was pressed
    int firstDigit;
    float seconds; // how long the countdown lasts
};

TEST_F(MenuTest, TheResumeCountdownLastsTwoToThreeSecondsOfGameTime) {
    load();
    pauseRun();
    auto* animators = &menu->playerAndEnemy;
    ASSERT_EQ(animators->size(), 4u);
    const CountdownCase cases[] = {{0.0f, 4, 3.0f}, {0.25f, 4, 2.75f}, {0.5f, 3, 2.5f}, {0.9f, 3, 2.1f}};
    // The wait goes to the next whole second plus the fraction: at 12.34 with a fraction of 0.25
    // it stops at 13.25. Half a frame of slack in the loop absorbs the rounding of summed frame
    // times, which could otherwise cost a whole extra frame.
    for (const CountdownCase& c : cases) {
        // Wait for the chosen point of a second, then press Resume.
        const float target = std::floor(e.time().time) + 1.0f + c.startFraction;
        while (e.time().time + kFrame * 0.5f < target) frames(1);
        tap("MenuGroup/PauseMenu/Buttons/Button_Resume");
        EXPECT_EQ(menu->getCurrentMenu(), -1);
        // The tap is acted on in the frame of the release, and tapAt() runs one more after it, so
        // the press lies one frame back.
        const float pressed = e.time().time - kFrame;
        std::vector<std::string> shown;
        engine::TextMesh& counter = text("HUDMainGroup/HUDPauseCounter");
        EXPECT_TRUE(visible("HUDMainGroup/HUDPauseCounter"));
        // Ends the loop after 400 frames, 8 s, so that a countdown which never finishes fails the
        // checks below and does not hang the test.
        int guard = 0;
        while (run->isGamePaused() && guard++ < 400) {
            // A digit stays up for many frames, so it is noted only when it differs from the last
            // one. The empty text before the first digit is left out.
            if (!counter.text.empty() && (shown.empty() || shown.back() != counter.text))
                shown.push_back(counter.text);
            if (!counter.text.empty()) {
                // The player and the enemy have to stand still while a digit is shown. All four
                // animators are checked in every such frame, and again after the loop to see that
                // they were switched back on.
                for (engine::Animator* a : *animators) EXPECT_FALSE(a->enabled());
            }
            frames(1);
        }
        const float lasted = e.time().time - pressed;
        // The tap itself takes time: its release is handled three frames, 0.06 s, after the chosen
        // point. The tolerance of 0.07 s covers that.
        EXPECT_NEAR(lasted, c.seconds, 0.07f) << c.startFraction;
        EXPECT_GE(lasted, 2.0f - 0.05f);
        EXPECT_LE(lasted, 3.0f + 0.07f);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), std::to_string(c.firstDigit)) << c.startFraction;
        EXPECT_EQ(shown.back(), "1") << c.startFraction;
        EXPECT_TRUE(counter.text.empty());
        for (engine::Animator* a : *animators) EXPECT_TRUE(a->enabled());
        EXPECT_EQ(menu->iResumeGameState, 0);
        frames(2);
        // Pauses the resumed run again, so that the next case finds the pause menu open.
        run->pauseGame();
        frames(2);
    }
}

TEST_F(MenuTest, ACountdownAskedForWhileDisabledStartsOnceEnabled) {
    load();
    run->launchGame();
    frames(3);
    menu->setMenuScriptStatus(false);
    // State 1 is a countdown asked for and 2 one that is running. The step from 1 to 2 is made by
    // the menu's own update, which does not run while the component is disabled, so the request
    // waits.
    menu->iResumeGameState = 1;
    frames(10);
    EXPECT_EQ(menu->iResumeGameState, 1);
    menu->setMenuScriptStatus(true);
    frames(1);
    EXPECT_EQ(menu->iResumeGameState, 2);
}

struct CounterCase {
    int coins;
    int distance;
    const char* score; // what the score counter ends on
    int myScore;       // and its value
    const char* distanceShown;
};

// The score stops exactly on the coins, but the distance goes up in steps of 20 and takes one more
// step when it is level with the target. So 95 ends on 100, while 100 ends on 120 and 0 on 20.
// With negative coins the score stays at 0.
TEST_F(MenuTest, GameOverCountersClimbToTheRunsFigures) {
    load();
    const CounterCase cases[] = {{7, 95, "7", 7, "100"},
                                 {7, 100, "7", 7, "120"},
                                 {0, 0, "0", 0, "20"},
                                 {3, 1000, "3", 3, "1020"},
                                 {-500, 40, "0", 0, "60"}};
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.distance);
        // Each case on a fresh scene, as the game reloads it for every run.
        e.app().loadScene(0);
        frames(1);
        rebind();
        // Known starting balances make the banking visible: with 7 coins the shop's 50 becomes 57
        // and the lifetime 200 becomes 207.
        e.store().setInt("shopCoins", 50);
        e.store().setInt("Totalcoins", 200);
        gameOver(c.coins, c.distance);
        EXPECT_TRUE(menu->enabled());
        // A count left below zero by the shop is not banked.
        const int banked = std::max(0, c.coins);
        EXPECT_EQ(e.store().getInt("shopCoins", 0), 50 + banked);
        EXPECT_EQ(e.store().getInt("Totalcoins", 0), 200 + banked);
        const std::string total = text("MenuGroup/GameOver/Text_TotalScore").text;
        // The total is shown either plain or doubled, and the choice varies from call to call, so
        // both are accepted: 207 or 414 for 7 coins.
        EXPECT_TRUE(total == std::to_string(200 + banked) || total == std::to_string(2 * (200 + banked)))
            << total;
        // The longest climb here is to 1020, which takes 51 steps of 20, one a frame. The other
        // frames leave room for the delay before the first step.
        frames(80);
        EXPECT_EQ(text("MenuGroup/GameOver/Text_Score").text, c.score);
        EXPECT_EQ(field<int>(*menu, "Myscore"), c.myScore);
        EXPECT_EQ(text("MenuGroup/GameOver/Text_Distance").text, c.distanceShown);
    }
}

TEST_F(MenuTest, TheScoreCounterClimbsOneAFrameAndTheDistanceTwentyAFrame) {
    load();
    // The figures are large enough that neither counter reaches its end during the ten frames
    // measured; a finished counter would make the differences too small.
    gameOver(30, 400);
    frames(5); // the first steps are still waiting out their delay
    const int score0 = field<int>(*menu, "Myscore");
    const int distance0 = field<int>(*menu, "MyDistance");
    frames(10);
    EXPECT_NEAR(field<int>(*menu, "Myscore") - score0, 10, 1);
    EXPECT_EQ(field<int>(*menu, "MyDistance") - distance0, 200);
}

TEST_F(MenuTest, TheTotalScoreShowsTheLifetimeTotalOrTwiceIt) {
    load();
    std::set<std::string> seen;
    // Each call chooses anew between the plain and the doubled total, so it is repeated until both
    // can be expected to have come up. With the run's coins at 0 nothing is banked, and the total
    // stays at 10 throughout.
    for (int i = 0; i < 24; ++i) {
        e.store().setInt("coins", 0);
        e.store().setInt("Totalcoins", 10);
        menu->wait();
        seen.insert(text("MenuGroup/GameOver/Text_TotalScore").text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"10", "20"}));
}

TEST_F(MenuTest, AfterADoubleCoinsRewardTheScoreTextEndsOnTheCoins) {
    load();
    gameOver(4, 40);
    frames(30);
    ASSERT_NE(lanechase::AdsManager::_instance, nullptr);
    // Stands in for a watched video: the flag is raised and the stored coins go from 4 to 8. The
    // menu has to notice the flag in its next frame and start another counting routine, seen as a
    // higher routine count, which brings the text to 8.
    lanechase::AdsManager::_instance->_doubledReward = true;
    e.store().setInt("coins", 8); // the reward doubled the run's coins
    const int routines = menu->runningRoutines();
    frames(1);
    EXPECT_GT(menu->runningRoutines(), routines);
    frames(70);
    EXPECT_EQ(text("MenuGroup/GameOver/Text_Score").text, "8");
}

TEST_F(MenuTest, PlayAgainAndOfflineDoubleCoinsReloadTheScene) {
    load();
    for (const char* button : {"Button_Play", "DoubleCoins"}) {
        gameOver(2, 20);
        // Without a connection no video can be asked for, so DoubleCoins has to lead out of the
        // screen just as Button_Play does.
        e.app().setReachability(engine::Reachability::NotReachable);
        tap(std::string("MenuGroup/GameOver/Buttons/") + button);
        rebind();
        EXPECT_FALSE(run->bGameOver) << button; // a fresh scene
        EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::MainMenu)) << button;
        EXPECT_FLOAT_EQ(heightOf("MenuGroup/GameOver"), 1000.0f) << button;
    }
}

TEST_F(MenuTest, OnlineDoubleCoinsAsksForTheRewardedVideo) {
    load();
    gameOver(2, 20);
    e.app().setReachability(engine::Reachability::ViaLocalArea);
    // The status is static and outlives a scene or an engine, so an old value is cleared to make
    // sure that this tap wrote the new one. The game over screen stays open while the video is
    // awaited.
    lanechase::ControllerScriptCS::_adStatus.clear();
    tap("MenuGroup/GameOver/Buttons/DoubleCoins");
    EXPECT_EQ(lanechase::ControllerScriptCS::_adStatus, "InGame");
    EXPECT_EQ(menu->getCurrentMenu(), menuId(Menu::GameOverMenu));
}

TEST_F(MenuTest, ListTextsTakeTheDescriptions) {
    load();
    // The texts are passed on unchanged, trailing spaces and line breaks included, so each is
    // compared whole. Three different strings show that none lands in another menu's list.
    menu->updatePauseMenuMissions("1. Jump 5 times\n (2/5)\n\n");
    menu->updateMissionsMenuMissions("2. Duck\n (0/3)\n\n");
    menu->updateAchievementsMenuDescription("1. Run (Done) \n");
    EXPECT_EQ(text("MenuGroup/PauseMenu/Text_MissionDescription").text, "1. Jump 5 times\n (2/5)\n\n");
    EXPECT_EQ(text("MenuGroup/MissionsMenu/Text_MissionDescription").text, "2. Duck\n (0/3)\n\n");
    EXPECT_EQ(text("MenuGroup/AchievementsMenu/Text_Achievements").text, "1. Run (Done) \n");
}

TEST_F(MenuTest, ShowAndCloseMoveOnlyTheHeightOfAMenu) {
    load();
    engine::GameObject& settings = object("MenuGroup/Settings");
    // The place before opening supplies the x and z to expect. Both calls set a fixed height and
    // do not add to the present one, so a second call would not move the menu further.
    const glm::vec3 before = settings.transform().position();
    menu->ShowMenu(menuId(Menu::SettingsMenu));
    EXPECT_EQ(settings.transform().position(), glm::vec3(before.x, 0, before.z));
    menu->CloseMenu(menuId(Menu::SettingsMenu));
    EXPECT_EQ(settings.transform().position(), glm::vec3(before.x, 1000, before.z));
    EXPECT_EQ(menu->getCurrentMenu(), -1);
    menu->showHUDElements();
    EXPECT_FLOAT_EQ(heightOf("HUDMainGroup/HUDGroup"), 0.0f);
    menu->hideHUDElements();
    EXPECT_FLOAT_EQ(heightOf("HUDMainGroup/HUDGroup"), 1000.0f);
}

// The game binary played through a replay: its --watch samples, one JSON object a line.
std::vector<nlohmann::json> playReplay(const std::string& args) {
    const std::string content = (fs::path(LANECHASE_SOURCE_DIR) / "content").string();
    const std::string cmd =
        "LANECHASE_CONTENT=" + content + " " + LANECHASE_BINARY + " " + args + " 2>/dev/null";
    std::vector<nlohmann::json> samples;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return samples;
    // All output is read before pclose, so the game is not held up by a full pipe or cut off while
    // still writing. It is kept whole as well, to be shown if the exit status is bad.
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::istringstream in(out);
    // Lines that do not begin with a brace are ordinary program output and are skipped. If the
    // game could not be started the list stays empty, which the caller checks.
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l.front() == '{') samples.push_back(nlohmann::json::parse(l));
    return samples;
}

TEST(MenuReplayTest, PlayPauseResumeDeathAndGameOverThroughTheMenus) {
    const fs::path data =
        fs::temp_directory_path() / ("lanechase-menus-replay-" + std::to_string(::getpid()));
    const fs::path replay = fs::path(LANECHASE_SOURCE_DIR) / "tests/game/interface/fixtures/menus-run.replay";
    // Fixed seed, frame count, starting balances and a new data directory make each replay run the
    // same. Sampling every 10 frames gives about 140 samples; a menu open for less than that could
    // be missed.
    const auto samples =
        playReplay("--headless --seed 7 --frames 1400 --data-dir " + data.string() +
                   " --pref coins=5 --pref shopCoins=40 --pref Totalcoins=300 --replay " + replay.string() +
                   " --watch MenuGroup:MenuScriptCS.CurrentMenu --watch pref:coins"
                   " --watch pref:shopCoins --watch pref:Totalcoins --watch-every 10");
    fs::remove_all(data);
    ASSERT_FALSE(samples.empty());
    // Equal neighbours are merged, which leaves the order of the menus: main menu, running, pause
    // menu, running again, game over.
    std::vector<int> menus;
    for (const auto& sample : samples) {
        const int m = sample["MenuGroup:MenuScriptCS.CurrentMenu"].get<int>();
        if (menus.empty() || menus.back() != m) menus.push_back(m);
    }
    EXPECT_EQ(menus, (std::vector<int>{0, -1, 1, -1, 2}));
    const auto& last = samples.back();
    // A preference without a value is sampled as null and counts as 0. Whatever coins the run ends
    // with must have been added once to both balances: 12 coins would give 52 and 312.
    const int coins = last["pref:coins"].is_null() ? 0 : last["pref:coins"].get<int>();
    EXPECT_EQ(last["pref:shopCoins"].get<int>(), 40 + coins);
    EXPECT_EQ(last["pref:Totalcoins"].get<int>(), 300 + coins);
}

} // namespace
