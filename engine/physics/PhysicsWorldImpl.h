#pragma once
// Internal to engine/physics: the state behind PhysicsWorld.
#include "engine/physics/ColliderBody.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

#include <memory>
#include <vector>

namespace engine {

struct PhysicsWorld::Impl {
    explicit Impl(const std::uint64_t& transformEpoch);

    const std::uint64_t& transformEpoch; // the world's count of transform changes
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    std::vector<std::unique_ptr<detail::ColliderBody>> bodies; // by slot; free slots are null
    std::vector<int> freeSlots;
    std::vector<detail::SyncEntry> active; // enabled colliders: the ones kept in sync
    std::vector<Rigidbody*> rigidbodies;   // awake and not destroyed
    bool rigidbodiesChanged = false;
    std::uint32_t nextId = 1;
    detail::ContactTracker tracker;
    std::vector<detail::ContactEvent> events; // this tick's, delivered after detection
    bool stepping = false;
    // What the last sync saw: while no transform of the scene changed and no collider was marked
    // or enabled since, a query has nothing to follow.
    std::uint64_t syncedEpoch = ~0ull;
    bool entriesMarked = true;

    detail::ColliderBody& body(const Collider& c) const;
    // Gives the collider a body slot of its own if it has none yet.
    detail::ColliderBody& createBody(Collider& c, PhysicsWorld& world);
    // Brings every enabled collider up to date with its transform, and with its fields at a tick
    // or while they are marked changed (new colliders are, until their first tick).
    void syncAll(bool tick);
    void sync(detail::SyncEntry& e, bool tick);
    // The collider's fields are the ones its body was last built and placed from.
    static bool fieldsUnchanged(const detail::ColliderBody& b);
    void refreshRigidbody(detail::ColliderBody& b);
    void replaceShape(detail::ColliderBody& b);
    // Sets the broadphase filter for the body's state and finds its pairs anew.
    void applyFilter(detail::ColliderBody& b);
    int filterGroup(const detail::ColliderBody& b) const;
    int filterMask(const detail::ColliderBody& b) const;
    void gatherContacts();
    void deliver(const detail::ContactEvent& e);
};

} // namespace engine
