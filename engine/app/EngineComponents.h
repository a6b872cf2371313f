#pragma once

namespace engine {
class ComponentRegistry;

// Registers every component the engine itself provides (physics, rendering, audio, animation...).
void registerEngineComponents(ComponentRegistry& registry);
} // namespace engine
