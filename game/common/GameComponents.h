#pragma once

namespace engine {
class ComponentRegistry;
}

namespace lanechase {
// Registers every game component with its execution order (the start-up orders live here).
void registerGameComponents(engine::ComponentRegistry& registry);
} // namespace lanechase
