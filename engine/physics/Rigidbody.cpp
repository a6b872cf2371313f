/*
 * Ties the body's place in the physics world to the component's life: awake adds it, onDestroy
 * takes it out.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::awake() {
    engine().physics().addRigidbody(*this);
}

void Rigidbody::onDestroy() {
    engine().physics().removeRigidbody(*this);
}

} // namespace engine
