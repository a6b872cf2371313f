#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the power-up shop panel in place of its own.
class PowerupButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(PowerupButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
