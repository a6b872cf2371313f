#pragma once
#include "engine/core/Component.h"

#include <array>

namespace lanechase {

// The 3D-text menus on "MenuGroup"; the rest of their behaviour comes with the interface.
class MenuScriptCS : public engine::Component {
    ENGINE_COMPONENT(MenuScriptCS)
public:
    enum class MenuIDs : int {
        MainMenu = 0,
        PauseMenu = 1,
        GameOverMenu = 2,
        InstructionsMenu = 3,
        SettingsMenu = 4,
        Shop = 5,
        MissionsMenu = 6,
        AchievementsMenu = 7
    };
    enum class PauseMenuEvents : int { Resume = 0, MainMenu = 1 };
    enum class GameOverMenuEvents : int { Back = 0, Play = 1, doubleCoin = 2 };

    int iResumeGameState = 0; // resume countdown state; 1 starts it

    // The one 3D menu system of the loaded scene; set in the first creation step.
    static inline MenuScriptCS* _share = nullptr;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void onDestroy() override;

    void ShowMenu(int index);
    void CloseMenu(int index);
    void displayPauseMenu() { ShowMenu(static_cast<int>(MenuIDs::PauseMenu)); }
    void ClosePausePanel() { CloseMenu(static_cast<int>(MenuIDs::PauseMenu)); }
    void displayGameOverMenu() {}
    // Enables or disables the component, only when that changes its state.
    void setMenuScriptStatus(bool flag);
    void hideHUDElements() { moveHUDGroupTo(1000); }
    void showHUDElements() { moveHUDGroupTo(0); }
    int getCurrentMenu() const { return CurrentMenu; }

private:
    void moveHUDGroupTo(float height);

    int CurrentMenu = -1; // MenuIDs value of the menu in view; -1 none
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::MenuScriptCS::MenuIDs> {
    static constexpr std::array<engine::EnumEntry, 8> entries{{{"MainMenu", 0},
                                                               {"PauseMenu", 1},
                                                               {"GameOverMenu", 2},
                                                               {"InstructionsMenu", 3},
                                                               {"SettingsMenu", 4},
                                                               {"Shop", 5},
                                                               {"MissionsMenu", 6},
                                                               {"AchievementsMenu", 7}}};
};
template <> struct engine::EnumNames<lanechase::MenuScriptCS::PauseMenuEvents> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"Resume", 0}, {"MainMenu", 1}}};
};
template <> struct engine::EnumNames<lanechase::MenuScriptCS::GameOverMenuEvents> {
    static constexpr std::array<engine::EnumEntry, 3> entries{{{"Back", 0}, {"Play", 1}, {"doubleCoin", 2}}};
};
