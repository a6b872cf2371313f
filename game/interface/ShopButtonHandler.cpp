/*
 * ShopHome is the lowest menu value whose opening also writes the currency label.
 */
#include "game/interface/ShopButtonHandler.h"

namespace lanechase {

void ShopButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::ShopHome);
}

} // namespace lanechase
