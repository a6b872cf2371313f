#pragma once

namespace engine {

class ComponentRegistry;

// Makes the clip player (Animation) and the state machine (Animator) known to scene files.
void registerAnimComponents(ComponentRegistry& registry);

} // namespace engine
