#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the shop's home panel in place of its own.
class ShopButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(ShopButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
