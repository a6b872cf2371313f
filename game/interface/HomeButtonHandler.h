#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A home button: where it leads depends on the panel shown last. Leaving a run (game-over or pause
// panel) reloads the scene; a shop sub-panel returns to the shop's home panel; any other panel
// returns to the main menu.
class HomeButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(HomeButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
