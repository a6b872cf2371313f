#include "game/common/GameComponents.h"
#include "engine/core/Registry.h"

namespace lanechase {

void registerGameComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

} // namespace lanechase
