#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the coin-pack shop panel in place of its own.
class IAPButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(IAPButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
