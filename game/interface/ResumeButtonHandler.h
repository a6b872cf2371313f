#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// The pause panel's resume button: closes the panel and starts the three-second countdown.
class ResumeButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(ResumeButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
