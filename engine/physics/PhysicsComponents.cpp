/*
 * Registers the physics component types with the registry passed in, one add call per type and
 * each with 0 as its argument. The function keeps nothing itself.
 */
#include "engine/physics/PhysicsComponents.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>(0);
    registry.add<SphereCollider>(0);
    registry.add<CapsuleCollider>(0);
    registry.add<MeshCollider>(0);
    registry.add<Rigidbody>(0);
}

} // namespace engine
