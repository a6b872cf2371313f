/*
 * A click pauses the run found on "Player", or does nothing without one.
 */
#include "game/interface/PauseButtonHandler.h"
#include "game/run/InGameScriptCS.h"

namespace lanechase {

void PauseButtonHandler::onClick() {
    if (hInGameScriptCS) hInGameScriptCS->pauseGame();
}

} // namespace lanechase
