/*
 * A click shows MissionsMenu first, then hides the button's parent panel.
 */
#include "game/interface/MissionsButtonHandler.h"

namespace lanechase {

void MissionsButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::MissionsMenu);
}

} // namespace lanechase
