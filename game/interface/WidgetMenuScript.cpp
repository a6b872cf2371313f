#include "game/interface/WidgetMenuScript.h"
#include "engine/core/GameObject.h"

namespace lanechase {

void WidgetMenuScript::reflect(engine::Fields& f) {
    f("goHUDGroup", goHUDGroup, engine::Access::Private);
    f("CurrentMenu", CurrentMenu, engine::Access::Private);
}

void WidgetMenuScript::start() {
    goHUDGroup = gameObject().findChild("Camera/Anchor/HUDGroup");
    ShowMenu(WidgetMenus::MainMenu);
    toggleHUDGroupState(false);
}

void WidgetMenuScript::ShowMenu(WidgetMenus menu) {
    CurrentMenu = menu;
    toggleHUDGroupState(false);
}

void WidgetMenuScript::CloseMenu(WidgetMenus) {}

void WidgetMenuScript::toggleHUDGroupState(bool state) {
    if (goHUDGroup) goHUDGroup->setActive(state);
}

} // namespace lanechase
