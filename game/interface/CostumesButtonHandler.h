#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the costume shop panel in place of its own.
class CostumesButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(CostumesButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
