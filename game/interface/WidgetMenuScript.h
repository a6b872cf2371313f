/*
 * Declares the menu component together with the name table for its menu enum. An enum value serves
 * both as the identity of a menu and as its index in the panel array, so menuPanel() reaches a
 * panel with a plain cast. The enum, kMenuCount and the table at the end carry the same numbering
 * and have to change together.
 */
#pragma once
#include "engine/core/Component.h"

#include <array>
#include <string_view>

namespace engine {
class GameObject;
class UiLabel;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class WidgetHUDScript;

// The widget menu layer on "UI Root (2D)": shows one panel at a time, hides the widget HUD while a
// panel is up, runs the three-second resume countdown and fills the panels' list and coin labels.
class WidgetMenuScript : public engine::Component {
    ENGINE_COMPONENT(WidgetMenuScript)
public:
    // The values must run from 0 without gaps, because menuPanel() uses them directly as array
    // indices with no range check.
    enum class WidgetMenus : int {
        MainMenu = 0,
        PauseMenu = 1,
        GameOverMenu = 2,
        InstructionsMenu = 3,
        SettingsMenu = 4,
        MissionsMenu = 5,
        AchievementsMenu = 6,
        ShopHome = 7,
        ShopCostumes = 8,
        ShopIAPs = 9,
        ShopPowerups = 10,
        ShopUtilities = 11
    };
    // One more than the highest menu value: ShopUtilities is 11, so 12 slots. A menu added without
    // raising this would index past the end of goWidgetMenus.
    static constexpr int kMenuCount = 12;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void ShowMenu(WidgetMenus menu);
    void CloseMenu(WidgetMenus menu);
    // Returns MainMenu until CurrentMenu is first changed, since that is the field's initial
    // value.
    WidgetMenus getCurrentMenu() const { return CurrentMenu; }
    void toggleHUDGroupState(bool state);
    WidgetHUDScript* getWidgetHUDScriptReference() const { return hWidgetHUDScript; }
    void WidgetMenuScriptEnabled(bool state) { setEnabled(state); }
    void startResumeGameCounter();
    void updateCurrencyOnHeader(WidgetMenus menu);
    void updatePauseMenuMissions(std::string_view description);
    void updateMissionsMenuMissions(std::string_view description);
    void updateAchievementsMenuDescription(std::string_view description);

    // The panel of a menu as found at creation (null before, or when the scene lacks it).
    engine::GameObject* menuPanel(WidgetMenus menu) const { return goWidgetMenus[static_cast<int>(menu)]; }

private:
    void findObjects();

    // The empty braces make every slot null from construction, so menuPanel() returns null rather
    // than garbage before the panels are found.
    std::array<engine::GameObject*, kMenuCount> goWidgetMenus{};
    engine::GameObject* goHUDGroup = nullptr;
    engine::UiLabel* uilAchievementsText = nullptr;
    engine::UiLabel* uilMissionPauseMenuText = nullptr;
    engine::UiLabel* uilMissionMissionMenuText = nullptr;
    // A changeable copy of the constant; altering it does not resize goWidgetMenus.
    int iMenuCount = kMenuCount;
    WidgetMenus CurrentMenu = WidgetMenus::MainMenu;
    engine::UiLabel* uilPauseCounter = nullptr;
    int iResumeGameState = 0;
    float iResumeGameStartTime = 0;
    InGameScriptCS* hInGameScriptCS = nullptr;
    WidgetHUDScript* hWidgetHUDScript = nullptr;
};

} // namespace lanechase

// Pairs each enum value with its name. The size is a literal 12, not tied to kMenuCount, so a new
// menu needs a row here and a larger size; an extra row alone does not compile.
template <> struct engine::EnumNames<lanechase::WidgetMenuScript::WidgetMenus> {
    static constexpr std::array<engine::EnumEntry, 12> entries{{{"MainMenu", 0},
                                                                {"PauseMenu", 1},
                                                                {"GameOverMenu", 2},
                                                                {"InstructionsMenu", 3},
                                                                {"SettingsMenu", 4},
                                                                {"MissionsMenu", 5},
                                                                {"AchievementsMenu", 6},
                                                                {"ShopHome", 7},
                                                                {"ShopCostumes", 8},
                                                                {"ShopIAPs", 9},
                                                                {"ShopPowerups", 10},
                                                                {"ShopUtilities", 11}}};
};
