#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class TextMesh;
}

namespace lanechase {

// The frame-rate read-out: the mean of the per-frame rates over each half-second window, scaled by
// the time scale, written to the text on the same object.
class framespersecondCS : public engine::Component {
    ENGINE_COMPONENT(framespersecondCS)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

private:
    float updateInterval = 0.5f;
    float accum = 0;
    std::int32_t frames = 0;
    float timeleft = 0;
    float FPS = 0;
    engine::TextMesh* FPS_Text_Ref = nullptr;
};

} // namespace lanechase
