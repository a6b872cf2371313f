#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// The main menu's play button: starts the run at once, with no menu layer ticking during it.
class TapToPlayHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(TapToPlayHandler)
public:
    void onClick() override;
};

} // namespace lanechase
