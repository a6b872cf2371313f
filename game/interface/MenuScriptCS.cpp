/*
 * Runs the 3D-text menus by turning taps and the back key into button numbers, and button numbers
 * into actions. onGUI() drives two press-and-release state machines; a tap is ray-cast from the
 * HUD camera, matched against the button list of CurrentMenu and passed to that menu's handler.
 * CurrentMenu decides what input means, so a menu is closed before the next one is shown. awake()
 * must find the menu groups before start() shows the main menu. fixedUpdate() runs the resume
 * countdown, and update() feeds the game-over counters.
 */
#include "game/interface/MenuScriptCS.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManagerCS.h"
#include "game/launch/Launcher.h"
#include "game/launch/LookAtPlayer.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/CameraControllerCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/shop/ShopScriptCS.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lanechase {

namespace {

// These two heights place the menu groups. The HUD group uses the same values as literals in the
// header, so changing them here does not move the HUD.
constexpr float kShownHeight = 0;
constexpr float kHiddenHeight = 1000;

// The menus of the table, by MenuIDs value: the group below "MenuGroup" and its buttons in order.
struct MenuLayout {
    std::string_view group;
    // Seven slots fit the settings menu, the longest list. findMenus() indexes this array up to
    // the menu's button count, so no count may exceed seven.
    std::array<std::string_view, 7> buttons;
};
// Rows follow MenuIDs because findMenus() uses the row number as the menu index. A button's place
// in its row is the number its handler receives, so reordering a row means reordering the matching
// enum below. The radio buttons list their backgrounds as tap targets; the foregrounds are looked
// up separately as selection marks.
constexpr std::array<MenuLayout, MenuScriptCS::kMenuCount> kMenus{{
    {"MainMenu",
     {"Buttons/Button_TapToPlay", "Buttons/Button_Instructions", "Buttons/Button_Settings",
      "Buttons/Button_Shop", "Buttons/Button_Missions", "Buttons/Button_Achievements"}},
    {"PauseMenu", {"Buttons/Button_Back", "Buttons/Button_Resume"}},
    {"GameOver", {"Buttons/Button_Back", "Buttons/Button_Play", "Buttons/DoubleCoins"}},
    {"Instructions", {"Buttons/Button_Back"}},
    {"Settings",
     {"Buttons/Button_Back", "ControlType/Button_Swipe/RadioButton_Background",
      "ControlType/Button_Gyro/RadioButton_Background", "Music/Button_ON/RadioButton_Background",
      "Music/Button_OFF/RadioButton_Background", "Sound/Button_ON/RadioButton_Background",
      "Sound/Button_OFF/RadioButton_Background"}},
    {"Shop", {}},
    {"MissionsMenu", {"Buttons/Button_Back"}},
    {"AchievementsMenu", {"Buttons/Button_Back"}},
}};

// Button indices of the menus, in the order of the table above.
enum MainButton { TapToPlay, Instructions, Settings, ShopButton, Missions, Achievements };
enum PauseButton { PauseBack, Resume };
enum GameOverButton { GameOverBack, Play, DoubleCoins };
enum SettingsButton { SettingsBack, Swipe, Gyro, MusicOn, MusicOff, SoundOn, SoundOff };

// Gives the index used for kMenus, tMenuTransforms and CurrentMenu.
constexpr int id(MenuScriptCS::MenuIDs m) {
    return static_cast<int>(m);
}

// Returns null when the path finds no object, so each collaborator stays optional and is checked
// where it is used.
template <class T> T* componentOf(engine::Scene& scene, std::string_view path) {
    engine::GameObject* object = scene.find(path);
    return object ? object->getComponent<T>() : nullptr;
}

// Also accepts a null parent, so findMenus() can pass on a menu group that was not found.
template <class T> T* componentBelow(engine::GameObject* parent, std::string_view path) {
    engine::GameObject* object = parent ? parent->findChild(path) : nullptr;
    return object ? object->getComponent<T>() : nullptr;
}

// Writes a number without building a string, so counters may run every frame.
void showNumber(engine::TextMesh* text, int value) {
    if (!text) return;
    // An int needs at most 11 characters, as in -2147483648, so 16 leave room for every value and
    // the conversion result needs no error check.
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text->text.assign(digits.data(), end);
}

// A missing renderer counts as hidden, which matters to the settings handler because it reads the
// current choice from these renderers.
bool visible(const engine::MeshRenderer* r) {
    return r && r->enabled();
}

void setVisible(engine::MeshRenderer* r, bool on) {
    if (r) r->setEnabled(on);
}

} // namespace

void MenuScriptCS::RayHit::reflect(engine::Fields& f) {
    f("point", point);
    f("normal", normal);
    f("distance", distance);
    f("gameObject", gameObject);
}

// Private members are marked as such, while the public scene configuration goes in with the
// default access. _share is left out: it is static and set by awake().
void MenuScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("iResumeGameState", iResumeGameState);
    f("playerAndEnemy", playerAndEnemy);
    f("lookPlayerCamera", lookPlayerCamera);
    f("Scoretext", Scoretext);
    f("totalScore", totalScore);
    f("distanceText", distanceText);
    f("startEnemySound", startEnemySound);
    f("tMenuGroup", tMenuGroup, Access::Private);
    f("CurrentMenu", CurrentMenu, Access::Private);
    f("iTapState", iTapState, Access::Private);
    f("iAndroidBackTapState", iAndroidBackTapState, Access::Private);
    f("aspectRatio", aspectRatio, Access::Private);
    f("fResolutionFactor", fResolutionFactor, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("hControllerScriptCS", hControllerScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hMissionsControllerCS", hMissionsControllerCS, Access::Private);
    f("hSoundManagerScriptCS", hSoundManagerScriptCS, Access::Private);
    f("hcameraController", hcameraController, Access::Private);
    f("launch", launch, Access::Private);
    f("hShopScriptCS", hShopScriptCS, Access::Private);
    f("tMenuTransforms", tMenuTransforms, Access::Private);
    f("tMainMenuButtons", tMainMenuButtons, Access::Private);
    f("tPauseButtons", tPauseButtons, Access::Private);
    f("tGameOverButtons", tGameOverButtons, Access::Private);
    f("tInstructionsButtons", tInstructionsButtons, Access::Private);
    f("tSettingsButtons", tSettingsButtons, Access::Private);
    f("tMissionsMenuButtons", tMissionsMenuButtons, Access::Private);
    f("tAchievementMenuButtons", tAchievementMenuButtons, Access::Private);
    f("iMainMenuButtonsCount", iMainMenuButtonsCount, Access::Private);
    f("iPauseButtonsCount", iPauseButtonsCount, Access::Private);
    f("iGameOverButtonsCount", iGameOverButtonsCount, Access::Private);
    f("iInstructionsButtonsCount", iInstructionsButtonsCount, Access::Private);
    f("iSettingsButtonsCount", iSettingsButtonsCount, Access::Private);
    f("iMissionsMenuButtonsCount", iMissionsMenuButtonsCount, Access::Private);
    f("iAchievementMenuButtonsCount", iAchievementMenuButtonsCount, Access::Private);
    f("tmPauseMenuMissionList", tmPauseMenuMissionList, Access::Private);
    f("tmMissionsMenuMissionList", tmMissionsMenuMissionList, Access::Private);
    f("tmAchievementsMenuDescription", tmAchievementsMenuDescription, Access::Private);
    f("mrSwipeControls", mrSwipeControls, Access::Private);
    f("mrGyroControls", mrGyroControls, Access::Private);
    f("mrMusicON", mrMusicON, Access::Private);
    f("mrMusicOFF", mrMusicOFF, Access::Private);
    f("mrSoundON", mrSoundON, Access::Private);
    f("mrSoundOFF", mrSoundOFF, Access::Private);
    f("iResumeGameStartTime", iResumeGameStartTime, Access::Private);
    f("tmPauseCountdown", tmPauseCountdown, Access::Private);
    f("Myscore", Myscore, Access::Private);
    f("MyDistance", MyDistance, Access::Private);
    f("gameover", gameover, Access::Private);
    f("hit", hit, Access::Private);
}

void MenuScriptCS::awake() {
    _share = this;
    // displayGameOverMenu() invokes these two methods by name, so the strings here and there must
    // match.
    defineMethod("waitForAd", [this] { waitForAd(); });
    defineMethod("wait", [this] { wait(); });
    // The list texts are found now: the missions and achievements write into them in their own
    // second creation step, which may come before this one.
    findMenus();
}

void MenuScriptCS::onDestroy() {
    // Clears the pointer only if it still refers to this object, so a newer instance that has
    // already registered itself is kept.
    if (_share == this) _share = nullptr;
}

// The order matters: the collaborators supply the HUD camera that limits the nudge and the sound
// manager that ShowMenu() plays its tap through.
void MenuScriptCS::start() {
    findCollaborators();
    const engine::ScreenInfo& screen = engine().app().screen;
    // The casts come before the division because integers would turn 1920 / 1080 into 1. That
    // portrait screen gives about 1.778 - 1.77 = 0.008, and so a factor of about 0.33.
    aspectRatio = static_cast<float>(screen.height) / static_cast<float>(screen.width) - 1.77f;
    fResolutionFactor = aspectRatio * 43.0f;
    // The counter stays hidden until resumeCountdown() turns it on.
    setVisible(componentOf<engine::MeshRenderer>(scene(), "HUDMainGroup/HUDPauseCounter"), false);
    nudgeHUDGroups();
    ShowMenu(id(MenuIDs::MainMenu));
}

void MenuScriptCS::findCollaborators() {
    engine::Scene& s = scene();
    HUDCamera = componentOf<engine::Camera>(s, "HUDMainGroup/HUDCamera");
    hControllerScriptCS = componentOf<ControllerScriptCS>(s, "Player");
    hInGameScriptCS = componentOf<InGameScriptCS>(s, "Player");
    hMissionsControllerCS = componentOf<MissionsControllerCS>(s, "Player");
    hSoundManagerScriptCS = componentOf<SoundManagerCS>(s, "SoundManager");
    hcameraController = componentOf<CameraControllerCS>(s, "Main Camera");
    launch = componentOf<Launcher>(s, "Launcher");
    hShopScriptCS = componentOf<ShopScriptCS>(s, "MenuGroup/Shop");
}

// Fills the menu table and the button lists, then looks up the texts and radio marks below the
// groups it has found. Anything missing stays null.
void MenuScriptCS::findMenus() {
    tMenuGroup = scene().find("MenuGroup");
    // Both arrays are in MenuIDs order, like kMenus. The shop has a null list and a zero count, so
    // its group is stored but no buttons are looked up for it.
    const std::array<std::vector<engine::GameObject*>*, kMenuCount> lists{
        &tMainMenuButtons, &tPauseButtons, &tGameOverButtons,     &tInstructionsButtons,
        &tSettingsButtons, nullptr,        &tMissionsMenuButtons, &tAchievementMenuButtons};
    const std::array<int, kMenuCount> counts{iMainMenuButtonsCount,     iPauseButtonsCount,
                                             iGameOverButtonsCount,     iInstructionsButtonsCount,
                                             iSettingsButtonsCount,     0,
                                             iMissionsMenuButtonsCount, iAchievementMenuButtonsCount};
    for (int m = 0; m < kMenuCount; ++m) {
        const MenuLayout& layout = kMenus[static_cast<std::size_t>(m)];
        engine::GameObject* group = tMenuGroup ? tMenuGroup->findChild(layout.group) : nullptr;
        tMenuTransforms[static_cast<std::size_t>(m)] = group;
        std::vector<engine::GameObject*>* buttons = lists[static_cast<std::size_t>(m)];
        if (!buttons) continue;
        // The list gets its full length even if the group is missing, so each button keeps its
        // index. A null entry matches no tap, because handleTap() compares with the address of a
        // real object.
        buttons->assign(static_cast<std::size_t>(counts[static_cast<std::size_t>(m)]), nullptr);
        for (std::size_t b = 0; b < buttons->size(); ++b)
            (*buttons)[b] = group ? group->findChild(layout.buttons[b]) : nullptr;
    }
    // These lookups read tMenuTransforms, so they have to follow the loop that fills it.
    tmPauseMenuMissionList =
        componentBelow<engine::TextMesh>(tMenuTransforms[id(MenuIDs::PauseMenu)], "Text_MissionDescription");
    tmMissionsMenuMissionList = componentBelow<engine::TextMesh>(tMenuTransforms[id(MenuIDs::MissionsMenu)],
                                                                 "Text_MissionDescription");
    tmAchievementsMenuDescription =
        componentBelow<engine::TextMesh>(tMenuTransforms[id(MenuIDs::AchievementsMenu)], "Text_Achievements");
    engine::GameObject* settings = tMenuTransforms[id(MenuIDs::SettingsMenu)];
    // The foreground renderers mark the chosen option of each pair. They also hold the state that
    // handlerSettingsMenu() tests before it switches anything.
    mrSwipeControls =
        componentBelow<engine::MeshRenderer>(settings, "ControlType/Button_Swipe/RadioButton_Foreground");
    mrGyroControls =
        componentBelow<engine::MeshRenderer>(settings, "ControlType/Button_Gyro/RadioButton_Foreground");
    mrMusicON = componentBelow<engine::MeshRenderer>(settings, "Music/Button_ON/RadioButton_Foreground");
    mrMusicOFF = componentBelow<engine::MeshRenderer>(settings, "Music/Button_OFF/RadioButton_Foreground");
    mrSoundON = componentBelow<engine::MeshRenderer>(settings, "Sound/Button_ON/RadioButton_Foreground");
    mrSoundOFF = componentBelow<engine::MeshRenderer>(settings, "Sound/Button_OFF/RadioButton_Foreground");
}

void MenuScriptCS::nudgeHUDGroups() {
    // The factor was made for portrait phones around 16:9. A landscape or very tall screen would give
    // a shift many times the HUD camera's view and push the HUD out of sight, so the shift is held
    // within a tenth of the camera's half-height.
    float shift = fResolutionFactor;
    // With an orthographic size of 10 the limit is 1. A 1920 by 1080 landscape screen gives a
    // factor of about -51.9, which is held at -1, while the 0.33 of the same screen in portrait
    // passes unchanged.
    if (HUDCamera) {
        const float limit = 0.1f * HUDCamera->orthographicSize;
        shift = std::clamp(shift, -limit, limit);
    }
    // The move is relative to the group's present position and follows its own right axis, so
    // calling this method again would add a second shift.
    auto nudge = [this](std::string_view path, float by) {
        if (engine::GameObject* o = scene().find(path)) o->transform().translate(o->transform().right() * by);
    };
    // The currency and score groups move against the pause button, so a positive shift spreads
    // them apart and a negative one draws them together.
    nudge("HUDMainGroup/HUDGroup/HUDCurrencyGroup", -shift);
    nudge("HUDMainGroup/HUDGroup/HUDScoreGroup", -shift);
    nudge("HUDMainGroup/HUDGroup/HUDPause", shift);
}

// Changes only the height and keeps x and z. An index outside the table, such as the -1 of "no
// menu", does nothing, so CloseMenu(CurrentMenu) may be called with no menu open.
void MenuScriptCS::moveMenuTo(int index, float height) {
    if (index < 0 || index >= kMenuCount) return;
    engine::GameObject* group = tMenuTransforms[static_cast<std::size_t>(index)];
    if (!group) return;
    glm::vec3 p = group->transform().position();
    p.y = height;
    group->transform().setPosition(p);
}

// Looks the group up on every call, so it does not depend on start() having run.
void MenuScriptCS::moveHUDGroupTo(float height) {
    engine::GameObject* group = scene().find("HUDMainGroup/HUDGroup");
    if (!group) return;
    glm::vec3 p = group->transform().position();
    p.y = height;
    group->transform().setPosition(p);
}

// Brings a menu into view and makes it the target of taps and the back key. It does not hide the
// menu shown before, so callers close that one first. An invalid index returns before anything
// changes.
void MenuScriptCS::ShowMenu(int index) {
    if (index < 0 || index >= kMenuCount) return;
    // The mission texts are refreshed on each opening, before the menu comes into view.
    if (index == id(MenuIDs::MissionsMenu) && hMissionsControllerCS)
        hMissionsControllerCS->updateMenuDescriptions();
    // The radio marks are set again from the controllers on each opening, so they follow changes
    // made elsewhere. Without a controller the menu shows gyro, and without a sound manager it
    // shows music and sound as off.
    if (index == id(MenuIDs::SettingsMenu)) {
        const bool swipe = hControllerScriptCS && hControllerScriptCS->isSwipeControlEnabled();
        const bool music = hSoundManagerScriptCS && hSoundManagerScriptCS->isMusicEnabled();
        const bool sound = hSoundManagerScriptCS && hSoundManagerScriptCS->isSoundEnabled();
        setVisible(mrSwipeControls, swipe);
        setVisible(mrGyroControls, !swipe);
        setVisible(mrMusicON, music);
        setVisible(mrMusicOFF, !music);
        setVisible(mrSoundON, sound);
        setVisible(mrSoundOFF, !sound);
    }
    moveMenuTo(index, kShownHeight);
    CurrentMenu = index;
    hideHUDElements();
    playButtonTap();
}

// Sets CurrentMenu to -1 whichever menu is named. Calling it after ShowMenu() would therefore
// leave the new menu in view but deaf to input.
void MenuScriptCS::CloseMenu(int index) {
    moveMenuTo(index, kHiddenHeight);
    CurrentMenu = -1;
}

void MenuScriptCS::setMenuScriptStatus(bool flag) {
    if (enabled() != flag) setEnabled(flag);
}

void MenuScriptCS::updatePauseMenuMissions(std::string_view description) {
    if (tmPauseMenuMissionList) tmPauseMenuMissionList->text = description;
}

void MenuScriptCS::updateMissionsMenuMissions(std::string_view description) {
    if (tmMissionsMenuMissionList) tmMissionsMenuMissionList->text = description;
}

void MenuScriptCS::updateAchievementsMenuDescription(std::string_view description) {
    if (tmAchievementsMenuDescription) tmAchievementsMenuDescription->text = description;
}

void MenuScriptCS::playButtonTap() {
    if (hSoundManagerScriptCS) hSoundManagerScriptCS->playSound(SoundManagerCS::MenuSounds::ButtonTap);
}

void MenuScriptCS::onGUI(engine::GuiPass) {
    listenerClicks();
    // The desktop's Escape key is the back key, so it answers on every platform.
    handlerAndroidBackButton();
}

// A tap takes three steps over separate GUI passes: a press moves state 0 to 1, the release moves
// 1 to 2, and a later pass casts the ray and returns to 0. A press that arrives in state 2 does
// not start a new tap, because that pass handles the finished one.
void MenuScriptCS::listenerClicks() {
    const engine::Input& input = engine().input();
    if (input.pointerPressed() && iTapState == 0) {
        iTapState = 1;
    } else if (iTapState == 2) {
        // The state is reset before the early returns below, so a missing camera or a ray that
        // hits nothing cannot block later taps.
        iTapState = 0;
        // Clearing the last hit first leaves gameObject null when the ray misses.
        hit = RayHit{};
        if (!HUDCamera) return;
        const engine::Ray ray = HUDCamera->screenPointToRay(input.pointerPosition());
        engine::RaycastHit rh;
        if (!engine().physics().raycast(ray.origin, ray.direction, rh)) return;
        hit = RayHit{rh.point, rh.normal, rh.distance, rh.gameObject()};
        if (hit.gameObject) handleTap(*hit.gameObject);
    } else if (iTapState == 1 && input.pointerReleased()) {
        iTapState = 2;
    }
}

// Follows the same three steps as listenerClicks(), so the action comes in a pass after the key is
// released. Most actions go through pressButton() and thus do exactly what a tap on that button
// does.
void MenuScriptCS::handlerAndroidBackButton() {
    const engine::Input& input = engine().input();
    if (input.getKeyDown(engine::Key::Escape) && iAndroidBackTapState == 0) {
        iAndroidBackTapState = 1;
    } else if (iAndroidBackTapState == 2) {
        iAndroidBackTapState = 0;
        switch (static_cast<MenuIDs>(CurrentMenu)) {
        case MenuIDs::MainMenu:
            engine().app().quit();
            break;
        case MenuIDs::PauseMenu:
            // The back key resumes the run here; button 0 of this menu would leave it.
            pressButton(CurrentMenu, Resume);
            break;
        case MenuIDs::GameOverMenu:
        case MenuIDs::InstructionsMenu:
        case MenuIDs::SettingsMenu:
        case MenuIDs::MissionsMenu:
        case MenuIDs::AchievementsMenu:
            // Button 0 is the back button in each of these five menus.
            pressButton(CurrentMenu, 0);
            break;
        default:
            break;
        }
    } else if (iAndroidBackTapState == 1 && input.getKeyUp(engine::Key::Escape)) {
        iAndroidBackTapState = 2;
    }
}

// Returns null for the shop and for -1, so a tap does nothing when this class has no buttons in
// view.
std::vector<engine::GameObject*>* MenuScriptCS::buttonsOf(int menu) {
    switch (static_cast<MenuIDs>(menu)) {
    case MenuIDs::MainMenu:
        return &tMainMenuButtons;
    case MenuIDs::PauseMenu:
        return &tPauseButtons;
    case MenuIDs::GameOverMenu:
        return &tGameOverButtons;
    case MenuIDs::InstructionsMenu:
        return &tInstructionsButtons;
    case MenuIDs::SettingsMenu:
        return &tSettingsButtons;
    case MenuIDs::MissionsMenu:
        return &tMissionsMenuButtons;
    case MenuIDs::AchievementsMenu:
        return &tAchievementMenuButtons;
    default:
        return nullptr;
    }
}

// Only buttons of the current menu count, and the position in the list becomes the button number.
// The missions button is entry 4 of the main menu, so tapping it calls handlerMainMenu(4), which
// opens the missions menu.
void MenuScriptCS::handleTap(engine::GameObject& object) {
    std::vector<engine::GameObject*>* buttons = buttonsOf(CurrentMenu);
    if (!buttons) return;
    const auto found = std::find(buttons->begin(), buttons->end(), &object);
    if (found != buttons->end()) pressButton(CurrentMenu, static_cast<int>(found - buttons->begin()));
}

// Taps and the back key meet here. The button number only has meaning together with the menu,
// since 0 starts a run in the main menu but goes back in the others.
void MenuScriptCS::pressButton(int menu, int button) {
    switch (static_cast<MenuIDs>(menu)) {
    case MenuIDs::MainMenu:
        handlerMainMenu(button);
        break;
    case MenuIDs::PauseMenu:
        handlerPauseMenu(button);
        break;
    case MenuIDs::GameOverMenu:
        handlerGameOverMenu(button);
        break;
    case MenuIDs::SettingsMenu:
        handlerSettingsMenu(button);
        break;
    case MenuIDs::InstructionsMenu:
    case MenuIDs::MissionsMenu:
    case MenuIDs::AchievementsMenu:
        // These menus have a back button and nothing else, so they need no handler of their own.
        if (button == 0) closeAndShowMainMenu(menu);
        break;
    default:
        break;
    }
}

// Closing comes first because CloseMenu() resets CurrentMenu, which ShowMenu() then sets to the
// main menu.
void MenuScriptCS::closeAndShowMainMenu(int index) {
    CloseMenu(index);
    ShowMenu(id(MenuIDs::MainMenu));
}

void MenuScriptCS::handlerMainMenu(int button) {
    const int mainMenu = id(MenuIDs::MainMenu);
    // Closes before it shows, for the same reason as closeAndShowMainMenu().
    auto openMenu = [this](MenuIDs next) {
        CloseMenu(id(MenuIDs::MainMenu));
        ShowMenu(id(next));
    };
    switch (button) {
    // Starts a run: the menu leaves the view, the camera gets its offsets, the launcher is flagged
    // to run and the look-at component is turned on. This component then disables itself. Each
    // collaborator is optional, so a missing one skips only its own step.
    case TapToPlay:
        CloseMenu(mainMenu);
        if (hcameraController) {
            hcameraController->fCameraPositionX = -30;
            hcameraController->fCameraPositionY = 55;
        }
        if (launch) launch->runnn = true;
        if (auto* look = lookPlayerCamera ? lookPlayerCamera->getComponent<LookAtPlayer>() : nullptr)
            look->setEnabled(true);
        setMenuScriptStatus(false);
        if (startEnemySound) startEnemySound->play();
        break;
    case Instructions:
        openMenu(MenuIDs::InstructionsMenu);
        break;
    case Settings:
        openMenu(MenuIDs::SettingsMenu);
        break;
    case ShopButton:
        if (!hShopScriptCS) break; // a scene without a shop keeps its main menu
        // Hands over to the shop's own menu system: the main menu is closed, the shop script is
        // enabled and shows its home panel, and this component is switched off.
        CloseMenu(mainMenu);
        hShopScriptCS->setShopScriptEnabled(true);
        hShopScriptCS->ShowMenu(static_cast<int>(ShopScriptCS::ShopMenus::ShopHome));
        setMenuScriptStatus(false);
        break;
    case Missions:
        openMenu(MenuIDs::MissionsMenu);
        break;
    case Achievements:
        openMenu(MenuIDs::AchievementsMenu);
        break;
    default:
        break;
    }
}

// Resume does not restart the run directly. It closes the menu and sets state 1, which
// fixedUpdate() picks up to start the countdown. CurrentMenu is -1 from then on, so taps and the
// back key have no effect while the numbers run.
void MenuScriptCS::handlerPauseMenu(int button) {
    const int pauseMenu = id(MenuIDs::PauseMenu);
    if (button == PauseBack) {
        engine().app().loadScene(0);
        closeAndShowMainMenu(pauseMenu);
    } else if (button == Resume) {
        CloseMenu(pauseMenu);
        iResumeGameState = 1;
    }
}

// Back and Play first report the choice to the run script and then put the menu away; only Back
// brings up the main menu.
void MenuScriptCS::handlerGameOverMenu(int button) {
    switch (button) {
    case GameOverBack:
        if (hInGameScriptCS) hInGameScriptCS->procesClicksDeathMenu(GameOverMenuEvents::Back);
        closeAndShowMainMenu(id(MenuIDs::GameOverMenu));
        break;
    case Play:
        if (hInGameScriptCS) hInGameScriptCS->procesClicksDeathMenu(GameOverMenuEvents::Play);
        CloseMenu(CurrentMenu);
        break;
    case DoubleCoins:
        // Without a network no rewarded video is requested and the scene is reloaded. With one,
        // the game-over menu stays open, and update() reacts when the ads manager has
        // _doubledReward set.
        if (engine().app().reachability() == engine::Reachability::NotReachable) {
            engine().app().loadScene(0);
            CloseMenu(CurrentMenu);
        } else {
            if (AdsManager::_instance) AdsManager::_instance->ShowVideoRewardedvideo();
            ControllerScriptCS::_adStatus = "InGame";
        }
        break;
    default:
        break;
    }
}

// Switches both marks of a pair together, so exactly one of them shows when both exist.
void MenuScriptCS::setRadio(engine::MeshRenderer* on, engine::MeshRenderer* off) {
    setVisible(on, true);
    setVisible(off, false);
}

// Each option first checks whether it is already chosen. A repeated tap then changes nothing, and
// the controllers hear only of real changes.
void MenuScriptCS::handlerSettingsMenu(int button) {
    switch (button) {
    case SettingsBack:
        closeAndShowMainMenu(id(MenuIDs::SettingsMenu));
        break;
    case Swipe:
        if (visible(mrSwipeControls)) break;
        setRadio(mrSwipeControls, mrGyroControls);
        if (hControllerScriptCS) hControllerScriptCS->toggleSwipeControls(true);
        break;
    case Gyro:
        if (visible(mrGyroControls)) break;
        setRadio(mrGyroControls, mrSwipeControls);
        if (hControllerScriptCS) hControllerScriptCS->toggleSwipeControls(false);
        break;
    case MusicOn:
        if (visible(mrMusicON)) break;
        setRadio(mrMusicON, mrMusicOFF);
        if (hSoundManagerScriptCS) hSoundManagerScriptCS->toggleMusicEnabled(true);
        break;
    case MusicOff:
        // Tests the ON mark, which is always the opposite of the OFF mark because ShowMenu() and
        // setRadio() set the two as a pair.
        if (!visible(mrMusicON)) break;
        setRadio(mrMusicOFF, mrMusicON);
        if (hSoundManagerScriptCS) hSoundManagerScriptCS->toggleMusicEnabled(false);
        break;
    case SoundOn:
        if (visible(mrSoundON)) break;
        setRadio(mrSoundON, mrSoundOFF);
        if (hSoundManagerScriptCS) hSoundManagerScriptCS->toggleSoundEnabled(true);
        break;
    case SoundOff:
        if (!visible(mrSoundON)) break;
        setRadio(mrSoundOFF, mrSoundON);
        if (hSoundManagerScriptCS) hSoundManagerScriptCS->toggleSoundEnabled(false);
        break;
    default:
        break;
    }
}

// State 0 costs nothing here; the countdown runs only after something has set iResumeGameState to
// 1.
void MenuScriptCS::fixedUpdate() {
    if (iResumeGameState == 1 || iResumeGameState == 2) resumeCountdown();
}

// Works as a small state machine over physics ticks. The first tick finds and shows the counter,
// notes the start time and moves to state 2; later ticks update the number until the time is up.
void MenuScriptCS::resumeCountdown() {
    const float now = engine().time().time;
    if (iResumeGameState == 1) {
        engine::GameObject* counter = scene().find("HUDMainGroup/HUDPauseCounter");
        tmPauseCountdown = counter ? counter->getComponent<engine::TextMesh>() : nullptr;
        setVisible(counter ? counter->getComponent<engine::MeshRenderer>() : nullptr, true);
        // The fraction is dropped, so the countdown can last up to a second less than three.
        // Started at 12.7 it counts from 12 and ends at 15, after 2.3 seconds.
        iResumeGameStartTime = static_cast<int>(now);
        iResumeGameState = 2;
        return;
    }
    // Repeated on every counting tick, so an animator enabled by other code in the meantime is
    // stopped again.
    freezePlayerAndEnemy(true);
    // The number shown is 4 minus the elapsed time, rounded: 0.7 s gives 3.3 and shows 3, 1.5 s
    // gives 2.5 and shows 2, and 2.8 s gives 1.2 and shows 1.
    const float elapsed = now - static_cast<float>(iResumeGameStartTime);
    // Halves go to the even neighbour, as the default rounding mode does.
    showNumber(tmPauseCountdown, static_cast<int>(std::nearbyint(4.0f - elapsed)));
    if (elapsed < 3.0f) return;
    // The counter is emptied but its renderer stays enabled; the next countdown writes into the
    // same text.
    if (tmPauseCountdown) tmPauseCountdown->text.clear();
    if (hInGameScriptCS) hInGameScriptCS->processClicksPauseMenu(PauseMenuEvents::Resume);
    // Returning to state 0 stops fixedUpdate() from calling this again, so the resume event is
    // sent once per countdown.
    iResumeGameState = 0;
    iResumeGameStartTime = 0;
    freezePlayerAndEnemy(false);
}

// Stops only the animators, and skips empty entries in the configured list.
void MenuScriptCS::freezePlayerAndEnemy(bool frozen) {
    for (engine::Animator* a : playerAndEnemy)
        if (a) a->setEnabled(!frozen);
}

// The ad is requested 0.2 s before the menu appears. Both names must be ones that awake() has
// defined.
void MenuScriptCS::displayGameOverMenu() {
    invoke("waitForAd", 1.0f);
    invoke("wait", 1.2f);
}

void MenuScriptCS::waitForAd() {
    if (AdsManager::_instance) AdsManager::_instance->ShowInterstitial();
}

// Moves the run's coins into the stored balances and then opens the game-over screen. The "coins"
// entry itself is not reset, because the score counter still reads it as its target. Each call
// banks the coins again, so it must run once per run.
void MenuScriptCS::wait() {
    setMenuScriptStatus(true);
    engine::SettingsStore& store = engine().store();
    // A power-up bought in the 3D shop may leave the run's count below zero; that debt was already
    // paid from "shopCoins", so banking it would charge the player twice.
    const int coins = std::max(0, store.getInt("coins", 0));
    // With 40 coins from the run, a "shopCoins" of 100 becomes 140 and a "Totalcoins" of 300
    // becomes 340. With -30 the clamp gives 0 and both stay as they were.
    store.setInt("shopCoins", store.getInt("shopCoins", 0) + coins);
    const int lifetime = store.getInt("Totalcoins", 0) + coins;
    store.setInt("Totalcoins", lifetime);
    store.save();
    showNumber(totalScore, lifetime * engine().random().range(1, 3));
    // The pause menu is moved away before the game-over menu is shown, since closing it afterwards
    // would reset CurrentMenu.
    CloseMenu(id(MenuIDs::PauseMenu));
    ShowMenu(id(MenuIDs::GameOverMenu));
    // From the next update() on, the counters run.
    gameover = true;
}

// Starts new routines on every frame, and each one adds at most a single step. The displays climb
// because these short routines follow one another, not because one routine loops.
void MenuScriptCS::update() {
    if (gameover) {
        countScore();
        countDistance();
    }
    // This branch is independent of the one above. While both conditions hold, the score and
    // distance counters get two steps per frame and climb faster.
    if (AdsManager::_instance && AdsManager::_instance->_doubledReward) {
        countScore();
        countDistance();
        countTotalScore();
    }
}

void MenuScriptCS::countScore() {
    startRoutine(runScoreCounter());
}

void MenuScriptCS::countDistance() {
    startRoutine(runDistanceCounter());
}

void MenuScriptCS::countTotalScore() {
    startRoutine(runTotalScoreCounter());
}

// One step of the coin display. Many of these routines wait at the same time, but each compares
// and increments after its wait without pausing in between, so they cannot overshoot together.
// With 3 coins stored, Myscore goes 1, 2, 3 and then stays.
engine::Routine MenuScriptCS::runScoreCounter() {
    co_await engine::WaitForSeconds{0.05f};
    if (Myscore <= engine().store().getInt("coins", 0) - 1) showNumber(Scoretext, ++Myscore);
}

// One step of the distance display, taken a frame after it was started. The target is read from
// the store each time, and steps stop once MyDistance is above it: with 50 stored the text goes
// 20, 40, 60.
engine::Routine MenuScriptCS::runDistanceCounter() {
    co_await engine::NextFrame{};
    if (MyDistance <= engine().store().getInt("distance", 0)) {
        MyDistance += 20;
        showNumber(distanceText, MyDistance);
    }
}

// Writes the stored coins into the score text in one go after a second. Myscore is not changed, so
// the step counter keeps its own position.
engine::Routine MenuScriptCS::runTotalScoreCounter() {
    co_await engine::WaitForSeconds{1.0f};
    showNumber(Scoretext, engine().store().getInt("coins", 0));
}

} // namespace lanechase
