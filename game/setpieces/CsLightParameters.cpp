#include "game/setpieces/CsLightParameters.h"
#include "engine/core/GameObject.h"
#include "engine/render/LightSource.h"

namespace lanechase {

void CsLightParameters::reflect(engine::Fields& f) {
    f("intensity", intensity);
}

// Recorded as early as possible: a switch may start a fade before this object's first tick.
void CsLightParameters::awake() {
    if (auto* l = light()) intensity = l->intensity;
}

engine::LightSource* CsLightParameters::light() const {
    return getComponent<engine::LightSource>();
}

} // namespace lanechase
