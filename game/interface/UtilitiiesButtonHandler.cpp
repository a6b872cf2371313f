/*
 * ShopUtilities opens through the menu script, which also refreshes its currency label.
 */
#include "game/interface/UtilitiiesButtonHandler.h"

namespace lanechase {

void UtilitiiesButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::ShopUtilities);
}

} // namespace lanechase
