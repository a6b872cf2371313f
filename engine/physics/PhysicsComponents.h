#pragma once

namespace engine {

class ComponentRegistry;

// Makes the colliders and the Rigidbody known to scene files.
void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
