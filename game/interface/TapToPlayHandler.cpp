/*
 * Launches the run, switches the menu script off, then hides the button's panel; a missing script
 * skips only its own step.
 */
#include "game/interface/TapToPlayHandler.h"
#include "game/run/InGameScriptCS.h"

namespace lanechase {

void TapToPlayHandler::onClick() {
    if (hInGameScriptCS) hInGameScriptCS->launchGame();
    if (hWidgetMenuScript) hWidgetMenuScript->WidgetMenuScriptEnabled(false);
    closeOwnPanel();
}

} // namespace lanechase
