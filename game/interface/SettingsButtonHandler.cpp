/*
 * SettingsMenu is shown before the panel holding the button is hidden.
 */
#include "game/interface/SettingsButtonHandler.h"

namespace lanechase {

void SettingsButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::SettingsMenu);
}

} // namespace lanechase
