#pragma once
#include "game/interface/WidgetButtonHandler.h"

namespace lanechase {

// A button that opens the achievements panel in place of its own.
class AchievementsButtonHandler : public WidgetButtonHandler {
    ENGINE_COMPONENT(AchievementsButtonHandler)
public:
    void onClick() override;
};

} // namespace lanechase
