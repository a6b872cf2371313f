#pragma once
#include "engine/core/Component.h"

#include <string_view>

namespace lanechase {

// The 3D-text heads-up display on "HUDMainGroup"; the rest of its behaviour comes with the interface.
class HUDControllerCS : public engine::Component {
    ENGINE_COMPONENT(HUDControllerCS)
public:
    void UpdateHUDStats() {}
    // The routine that drops the mission notice into view and back; the caller starts it.
    engine::Routine displayMissionDescriptionDropDown(std::string_view description);
};

} // namespace lanechase
