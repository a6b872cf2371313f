/*
 * A click passes the ShopIAPs panel to the inherited switchTo().
 */
#include "game/interface/IAPButtonHandler.h"

namespace lanechase {

void IAPButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::ShopIAPs);
}

} // namespace lanechase
