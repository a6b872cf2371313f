/*
 * Eases the object towards focusingTarget, slowing as it gets near.
 */
#include "game/launch/CameraMove.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <glm/common.hpp>

namespace lanechase {

void CameraMove::reflect(engine::Fields& f) {
    f("focusingTarget", focusingTarget);
    f("moveSpeed", moveSpeed);
}

void CameraMove::update() {
    if (!focusingTarget) return;
    engine::Transform& t = transform();
    // A 0.02 s frame at speed 0.8 closes 1.6 % of the gap; the clamp keeps long frames from
    // overshooting.
    const float factor = glm::clamp(engine().time().deltaTime * moveSpeed, 0.0f, 1.0f);
    t.setPosition(glm::mix(t.position(), focusingTarget->transform().position(), factor));
}

} // namespace lanechase
