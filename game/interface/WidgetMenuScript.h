#pragma once
#include "engine/core/Component.h"

#include <array>

namespace engine {
class GameObject;
}

namespace lanechase {

// The widget menu layer on "UI Root (2D)"; the rest of its behaviour comes with the interface.
class WidgetMenuScript : public engine::Component {
    ENGINE_COMPONENT(WidgetMenuScript)
public:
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

    void reflect(engine::Fields& f) override;
    void start() override;

    void ShowMenu(WidgetMenus menu);
    void CloseMenu(WidgetMenus menu);
    WidgetMenus getCurrentMenu() const { return CurrentMenu; }
    void toggleHUDGroupState(bool state);
    void WidgetMenuScriptEnabled(bool state) { setEnabled(state); }

private:
    engine::GameObject* goHUDGroup = nullptr; // "Camera/Anchor/HUDGroup" below this object
    WidgetMenus CurrentMenu = WidgetMenus::MainMenu;
};

} // namespace lanechase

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
