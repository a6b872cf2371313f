/*
 * Gives click handlers their shared lookups and panel switching: start stores the menu script and
 * run state once, and either pointer stays null when its object or component is absent, so
 * handlers check before use.
 */
#include "game/interface/WidgetButtonHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/run/InGameScriptCS.h"

namespace lanechase {

void WidgetButtonHandler::reflect(engine::Fields& f) {
    f("hWidgetMenuScript", hWidgetMenuScript, engine::Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, engine::Access::Private);
}

void WidgetButtonHandler::start() {
    engine::GameObject* root = scene().find("UI Root (2D)");
    hWidgetMenuScript = root ? root->getComponent<WidgetMenuScript>() : nullptr;
    engine::GameObject* player = scene().find("Player");
    hInGameScriptCS = player ? player->getComponent<InGameScriptCS>() : nullptr;
}

void WidgetButtonHandler::closeOwnPanel() {
    if (engine::GameObject* panel = gameObject().parent()) panel->setActive(false);
}

// Closing comes last, so passing the button's own panel would leave it hidden. Without a menu
// script the panel still closes and nothing replaces it.
void WidgetButtonHandler::switchTo(WidgetMenuScript::WidgetMenus menu) {
    if (hWidgetMenuScript) hWidgetMenuScript->ShowMenu(menu);
    closeOwnPanel();
}

} // namespace lanechase
