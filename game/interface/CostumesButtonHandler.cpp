/*
 * Answers a click by passing the ShopCostumes value to switchTo.
 */
#include "game/interface/CostumesButtonHandler.h"

namespace lanechase {

void CostumesButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::ShopCostumes);
}

} // namespace lanechase
