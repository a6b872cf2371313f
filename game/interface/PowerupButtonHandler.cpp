/*
 * Opening ShopPowerups through switchTo also refreshes that panel's currency label.
 */
#include "game/interface/PowerupButtonHandler.h"

namespace lanechase {

void PowerupButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::ShopPowerups);
}

} // namespace lanechase
