#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// Shows or hides the frame-rate read-out: hidden unless the settings store's "ShowFrameRate" is
// not 0; the F3 key flips it and the choice is kept for the next launch.
class FrameRateSwitch : public engine::Component {
    ENGINE_COMPONENT(FrameRateSwitch)
public:
    engine::GameObject* readout = nullptr;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
};

} // namespace lanechase
