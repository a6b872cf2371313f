/*
 * Shows and hides the menu panels below this object, fills their labels and runs the countdown
 * from pause back into the run. awake finds the run state and the HUD script; start then collects
 * and hides the panels and opens the main menu. After that, callers drive it through ShowMenu,
 * CloseMenu and the text updates. The countdown is a state field that startResumeGameCounter sets
 * to 1 and fixedUpdate advances, ending with a Resume event to the run script.
 */
#include "game/interface/WidgetMenuScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiLabel.h"
#include "game/interface/WidgetHUDScript.h"
#include "game/run/InGameScriptCS.h"

#include <charconv>
#include <cmath>

namespace lanechase {

namespace {

// Entry i fills goWidgetMenus[i], so the order here has to follow the WidgetMenus values; a
// swapped pair would open the wrong panel.
constexpr std::array<std::string_view, WidgetMenuScript::kMenuCount> kMenuPaths{
    "Camera/Anchor/MainMenu",         "Camera/Anchor/PauseMenu",         "Camera/Anchor/GameOverMenu",
    "Camera/Anchor/InstructionsMenu", "Camera/Anchor/SettingsMenu",      "Camera/Anchor/MissionsMenu",
    "Camera/Anchor/AchievementsMenu", "Camera/Anchor/Shop/ShopHome",     "Camera/Anchor/Shop/ShopCostumes",
    "Camera/Anchor/Shop/ShopIAPs",    "Camera/Anchor/Shop/ShopPowerups", "Camera/Anchor/Shop/ShopUtilities"};

engine::UiLabel* labelBelow(engine::GameObject* parent, std::string_view path) {
    engine::GameObject* o = parent ? parent->findChild(path) : nullptr;
    return o ? o->getComponent<engine::UiLabel>() : nullptr;
}

void setLabel(engine::UiLabel* label, std::string_view text) {
    if (label) label->text.assign(text);
}

// In decimal, without building a string (the countdown sets it every physics tick).
void setNumber(engine::UiLabel* label, int value) {
    // Eleven characters hold the longest 32-bit value, -2147483648, so the conversion cannot run
    // out of room.
    std::array<char, 12> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    setLabel(label, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

} // namespace

void WidgetMenuScript::reflect(engine::Fields& f) {
    using engine::Access;
    f("goWidgetMenus", goWidgetMenus, Access::Private);
    f("goHUDGroup", goHUDGroup, Access::Private);
    f("uilAchievementsText", uilAchievementsText, Access::Private);
    f("uilMissionPauseMenuText", uilMissionPauseMenuText, Access::Private);
    f("uilMissionMissionMenuText", uilMissionMissionMenuText, Access::Private);
    f("iMenuCount", iMenuCount, Access::Private);
    f("CurrentMenu", CurrentMenu, Access::Private);
    f("uilPauseCounter", uilPauseCounter, Access::Private);
    f("iResumeGameState", iResumeGameState, Access::Private);
    f("iResumeGameStartTime", iResumeGameStartTime, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hWidgetHUDScript", hWidgetHUDScript, Access::Private);
}

// The missions controller asks for the HUD in its own creation step, which may come first.
void WidgetMenuScript::awake() {
    engine::GameObject* player = scene().find("Player");
    hInGameScriptCS = player ? player->getComponent<InGameScriptCS>() : nullptr;
    engine::GameObject* hud = gameObject().findChild("Camera/Anchor/HUDGroup");
    hWidgetHUDScript = hud ? hud->getComponent<WidgetHUDScript>() : nullptr;
}

void WidgetMenuScript::start() {
    findObjects();
    ShowMenu(WidgetMenus::MainMenu);
    toggleHUDGroupState(false);
}

void WidgetMenuScript::findObjects() {
    iMenuCount = kMenuCount;
    goHUDGroup = gameObject().findChild("Camera/Anchor/HUDGroup");
    for (int i = 0; i < iMenuCount; ++i) goWidgetMenus[i] = gameObject().findChild(kMenuPaths[i]);
    // Panels may be authored active, so all are hidden before start opens the first one. A path
    // the scene lacks leaves a null entry, which is skipped.
    for (engine::GameObject* panel : goWidgetMenus)
        if (panel) panel->setActive(false);

    uilAchievementsText = labelBelow(menuPanel(WidgetMenus::AchievementsMenu), "Text_Achievements");
    engine::GameObject* counter = gameObject().findChild("Camera/Anchor/Text_PauseCounter");
    uilPauseCounter = counter ? counter->getComponent<engine::UiLabel>() : nullptr;
    // The counter stays hidden until a countdown begins; fixedUpdate activates it and hides it
    // again at the end.
    if (counter) counter->setActive(false);
    uilMissionPauseMenuText = labelBelow(menuPanel(WidgetMenus::PauseMenu), "Text_Missions");
    uilMissionMissionMenuText = labelBelow(menuPanel(WidgetMenus::MissionsMenu), "Text_Missions");
}

void WidgetMenuScript::fixedUpdate() {
    if (iResumeGameState == 1) {
        if (uilPauseCounter) uilPauseCounter->gameObject().setActive(true);
        // The start is cut to a whole second, so the digits change in step with the game clock.
        // Starting at 12.7 stores 12, and the countdown ends when the clock reaches 15.
        iResumeGameStartTime = std::trunc(engine().time().time);
        iResumeGameState = 2;
    } else if (iResumeGameState == 2) {
        // At 0.7 elapsed the label gets 3.3 rounded to 3, at 1.6 it gets 2, and at 2.6 it gets 1.
        const float elapsed = engine().time().time - iResumeGameStartTime;
        // Default rounding takes a half to the even neighbour.
        setNumber(uilPauseCounter, static_cast<int>(std::nearbyint(4.0f - elapsed)));
        // The counter is blanked and hidden before the run resumes. Setting the state back to 0
        // makes this happen once per countdown.
        if (elapsed >= 3.0f) {
            setLabel(uilPauseCounter, "");
            if (uilPauseCounter) uilPauseCounter->gameObject().setActive(false);
            if (hInGameScriptCS)
                hInGameScriptCS->processClicksPauseMenu(MenuScriptCS::PauseMenuEvents::Resume);
            iResumeGameState = 0;
            iResumeGameStartTime = 0;
        }
    }
}

// The previously shown panel is not closed here; the caller does that, as the button handlers do
// with their own panel. CloseMenu likewise leaves CurrentMenu unchanged.
void WidgetMenuScript::ShowMenu(WidgetMenus menu) {
    CurrentMenu = menu;
    if (engine::GameObject* panel = menuPanel(menu)) panel->setActive(true);
    toggleHUDGroupState(false);
    // Relies on the shop menus being numbered from ShopHome upwards; a menu added after them would
    // be treated as a shop panel too.
    if (static_cast<int>(menu) >= static_cast<int>(WidgetMenus::ShopHome)) updateCurrencyOnHeader(menu);
}

void WidgetMenuScript::CloseMenu(WidgetMenus menu) {
    if (engine::GameObject* panel = menuPanel(menu)) panel->setActive(false);
}

void WidgetMenuScript::toggleHUDGroupState(bool state) {
    if (goHUDGroup) goHUDGroup->setActive(state);
}

// Only arms the countdown, which begins at the next physics tick. Calling this again while it runs
// starts the count afresh.
void WidgetMenuScript::startResumeGameCounter() {
    iResumeGameState = 1;
    CloseMenu(WidgetMenus::PauseMenu);
}

// Each shop panel has its own currency label, so it is looked up at every opening. The amount is
// written only then and does not follow later changes while the panel stays open.
void WidgetMenuScript::updateCurrencyOnHeader(WidgetMenus menu) {
    if (hInGameScriptCS)
        setNumber(labelBelow(menuPanel(menu), "Text_Currency"), hInGameScriptCS->getCurrencyCount());
}

// The text is copied into the label, so the caller's buffer need only last for the call. The label
// pointer is filled in start, so updates have to come after that.
void WidgetMenuScript::updatePauseMenuMissions(std::string_view description) {
    setLabel(uilMissionPauseMenuText, description);
}

// The missions panel has a label separate from the pause panel's, so a changed mission text must
// be sent to both.
void WidgetMenuScript::updateMissionsMenuMissions(std::string_view description) {
    setLabel(uilMissionMissionMenuText, description);
}

void WidgetMenuScript::updateAchievementsMenuDescription(std::string_view description) {
    setLabel(uilAchievementsText, description);
}

} // namespace lanechase
