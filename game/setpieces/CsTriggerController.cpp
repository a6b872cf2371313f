/*
 * Filters trigger entries by the entering object's exact name, then sends "OnTriggerCall" to its
 * own object, where components such as CsLightSwitch have registered a method under that name.
 */
#include "game/setpieces/CsTriggerController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace lanechase {

void CsTriggerController::reflect(engine::Fields& f) {
    f("colliderName", colliderName);
}

void CsTriggerController::onTriggerEnter(engine::Collider& other) {
    if (!colliderName.empty() && other.gameObject().name() != colliderName) return;
    gameObject().sendMessage("OnTriggerCall");
}

} // namespace lanechase
