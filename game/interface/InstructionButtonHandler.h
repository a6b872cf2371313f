#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the instructions panel in place of its own.
class InstructionButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(InstructionButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
