#include "game/setpieces/destroyBridge.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace lanechase {

namespace {
constexpr float kDustSeconds = 3;
}

void destroyBridge::reflect(engine::Fields& f) {
    f("bridge", bridge);
    f("dust", dust);
}

void destroyBridge::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("g")) return;
    if (bridge) bridge->setActive(false);
    if (dust) dust->setActive(true);
    // Unnamed, so a second collapse inside the 3 s runs its own routine beside the first.
    startRoutine(settleDust());
}

engine::Routine destroyBridge::settleDust() {
    co_await engine::WaitForSeconds{kDustSeconds};
    if (dust) dust->setActive(false);
}

} // namespace lanechase
