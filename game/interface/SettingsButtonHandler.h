#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the settings panel in place of its own.
class SettingsButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(SettingsButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
