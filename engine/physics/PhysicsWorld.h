#pragma once
#include "engine/render/Bounds.h"

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0; // from the ray's origin
    Collider* collider = nullptr;
    GameObject* gameObject() const;
};

// The collision world: colliders of active objects, ray and line queries, and the contact events of
// each physics tick. There are no dynamics: objects go where their transforms put them.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // The closest hit along the ray within maxDistance, against enabled colliders of active objects
    // on a layer in layerMask (bit n = layer n). Triggers are hit unless hitTriggers is false. A ray
    // that starts inside a box, sphere or capsule does not hit it; meshes are hit from the front.
    // Colliders moved since the last tick are hit where they are now (fields changed since then
    // count once the collider's markShapeDirty() or setTrigger() was called).
    bool raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                 std::uint32_t layerMask = ~0u, bool hitTriggers = true);
    // A ray from `from` that ends at `to`.
    bool linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, std::uint32_t layerMask = ~0u,
                  bool hitTriggers = true);

    // One physics tick, after fixedUpdate: follows the colliders that moved or changed, finds the
    // touching pairs where at least one side has a Rigidbody, and delivers what changed since the
    // last tick: onTriggerEnter/Exit when either side is a trigger, onCollisionEnter otherwise.
    // Both sides hear of it: every enabled component on the collider's object and on the object of
    // its Rigidbody, each given the other collider. See engine/core/ORDER.md.
    void step();
    // Enabled colliders on active objects.
    std::size_t colliderCount() const;
    // Pairs touching as of the last tick.
    std::size_t contactCount() const;

    // A transform of the scene changed (Transform calls it): the next query looks for moves.
    void noteTransformMoved() { ++transformEpoch_; }

    // Used by the colliders and Rigidbody.
    // Builds the body (and the shape, unless the collider says not to) of a collider that is not
    // enabled yet; it stays off the world until it is.
    void prepare(Collider& collider);
    void enable(Collider& collider);
    void disable(Collider& collider);
    void release(Collider& collider);
    // The collider's fields changed: queries before the next tick see it too.
    void markFieldsDirty(const Collider& collider);
    Bounds bounds(const Collider& collider);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint64_t transformEpoch_ = 0;
};

} // namespace engine
