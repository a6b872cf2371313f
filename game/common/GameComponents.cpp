#include "game/common/GameComponents.h"
#include "engine/core/Registry.h"
#include "game/common/ExecutionOrder.h"

namespace lanechase {

void registerGameComponents(engine::ComponentRegistry& registry) {
    using namespace order;
    (void)registry;
}

} // namespace lanechase
