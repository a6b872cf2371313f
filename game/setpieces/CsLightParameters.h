#pragma once
#include "engine/core/Component.h"

namespace engine {
class LightSource;
}

namespace lanechase {

// On each light of a fading group: the light's intensity as authored, the level a fade-in ends at
// and the rate a fade runs at (one authored intensity per second).
class CsLightParameters : public engine::Component {
    ENGINE_COMPONENT(CsLightParameters)
public:
    float intensity = 0;

    void reflect(engine::Fields& f) override;
    void awake() override;

    // The light on this object; null when there is none.
    engine::LightSource* light() const;
};

} // namespace lanechase
