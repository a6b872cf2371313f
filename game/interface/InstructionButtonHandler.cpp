/*
 * A click passes the InstructionsMenu panel to the inherited switchTo().
 */
#include "game/interface/InstructionButtonHandler.h"

namespace lanechase {

void InstructionButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::InstructionsMenu);
}

} // namespace lanechase
