#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the utilities shop panel in place of its own.
class UtilitiiesButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(UtilitiiesButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
