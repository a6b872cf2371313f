#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the missions panel in place of its own.
class MissionsButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(MissionsButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
