/*
 * Picks a click's outcome from the panel the menu script reports as current: the run script's
 * game-over handling, a reload of scene 0, or a switch to another panel.
 */
#include "game/interface/HomeButtonHandler.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "game/run/InGameScriptCS.h"

namespace lanechase {

void HomeButtonHandler::onClick() {
    // Without a menu script there is no current panel to choose by.
    if (!hWidgetMenuScript) return;
    using Menus = WidgetMenuScript::WidgetMenus;
    switch (hWidgetMenuScript->getCurrentMenu()) {
    case Menus::GameOverMenu:
        if (hInGameScriptCS) hInGameScriptCS->procesClicksDeathMenu(MenuScriptCS::GameOverMenuEvents::Back);
        break;
    case Menus::PauseMenu:
        engine().app().loadScene(0);
        break;
    case Menus::ShopCostumes:
    case Menus::ShopIAPs:
    case Menus::ShopPowerups:
    case Menus::ShopUtilities:
        switchTo(Menus::ShopHome);
        break;
    default:
        switchTo(Menus::MainMenu);
        break;
    }
}

} // namespace lanechase
