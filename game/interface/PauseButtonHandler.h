#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// The widget HUD's pause button.
class PauseButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(PauseButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
