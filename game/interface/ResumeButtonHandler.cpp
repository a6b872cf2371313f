/*
 * The menu script closes the pause panel here, so without it a click changes nothing.
 */
#include "game/interface/ResumeButtonHandler.h"

namespace lanechase {

void ResumeButtonHandler::onClick() {
    if (hWidgetMenuScript) hWidgetMenuScript->startResumeGameCounter();
}

} // namespace lanechase
