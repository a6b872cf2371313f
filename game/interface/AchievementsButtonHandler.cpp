/*
 * Answers a click by passing the AchievementsMenu value to switchTo.
 */
#include "game/interface/AchievementsButtonHandler.h"

namespace lanechase {

void AchievementsButtonHandler::onClick() {
    switchTo(WidgetMenuScript::WidgetMenus::AchievementsMenu);
}

} // namespace lanechase
