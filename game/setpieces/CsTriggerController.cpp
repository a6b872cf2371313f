#include "game/setpieces/CsTriggerController.h"
#include "engine/core/GameObject.h"

namespace lanechase {

void CsTriggerController::onTriggerEnter(engine::Collider&) {
    gameObject().sendMessage("OnTriggerCall");
}

} // namespace lanechase
