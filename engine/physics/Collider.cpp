/*
 * Connects a collider's component life cycle to the physics world, which owns the body and shape.
 * Hooks that need a body act through world_ and do nothing while it is null, whereas enabling and
 * preparing go through the engine's world.
 */
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->release(*this);
}

void Collider::reflect(Fields& f) {
    f("isTrigger", isTrigger);
    f("center", center);
}

void Collider::prepare() {
    // An enabled collider on an active object is left to onEnable.
    if (enabled() && gameObject().activeInHierarchy()) return;
    engine().physics().prepare(*this);
}

void Collider::onEnable() {
    engine().physics().enable(*this);
}

void Collider::onDisable() {
    if (world_) world_->disable(*this);
}

void Collider::onDestroy() {
    if (world_) world_->release(*this);
}

void Collider::setTrigger(bool on) {
    isTrigger = on;
    if (world_) world_->markFieldsDirty(*this);
}

void Collider::markShapeDirty() {
    // The revision changes even when shapeKey() does not, as after an edit in place.
    ++shapeRevision_;
    if (world_) world_->markFieldsDirty(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!hasOwner()) return nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* r = o->getComponent<Rigidbody>()) return r;
    return nullptr;
}

Bounds Collider::bounds() const {
    return world_ ? world_->bounds(*this) : Bounds{};
}

} // namespace engine
