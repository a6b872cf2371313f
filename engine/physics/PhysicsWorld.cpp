#include "engine/physics/PhysicsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {
// Broadphase groups: colliders without a Rigidbody only pair with colliders that have one, so the
// still scenery never costs a pair.
constexpr int kPassiveGroup = 1;
constexpr int kBodyGroup = 2;
// Bullet keeps contact points until the shapes are a little apart; only points this close count as
// touching.
constexpr btScalar kTouchDistance = 1e-3f;
constexpr std::size_t kExpectedContacts = 256;
} // namespace

PhysicsWorld::Impl::Impl(const std::uint64_t& epoch) : transformEpoch(epoch), tracker(kExpectedContacts) {
    events.reserve(kExpectedContacts);
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>(transformEpoch_)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : impl_->bodies) {
        if (!b) continue;
        if (b->inWorld) impl_->world.removeCollisionObject(&b->object);
        b->collider->world_ = nullptr;
        b->collider->slot_ = -1;
    }
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->active.size();
}

std::size_t PhysicsWorld::contactCount() const {
    return impl_->tracker.size();
}

detail::ColliderBody& PhysicsWorld::Impl::body(const Collider& c) const {
    return *bodies[static_cast<std::size_t>(c.slot_)];
}

// Registration.

detail::ColliderBody& PhysicsWorld::Impl::createBody(Collider& collider, PhysicsWorld& world) {
    if (collider.slot_ >= 0) return body(collider);
    int slot;
    if (freeSlots.empty()) {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    auto& b = bodies[static_cast<std::size_t>(slot)];
    b = std::make_unique<detail::ColliderBody>();
    b->collider = &collider;
    b->object.setUserPointer(b.get());
    collider.world_ = &world;
    collider.slot_ = slot;
    return *b;
}

void PhysicsWorld::prepare(Collider& collider) {
    Impl& s = *impl_;
    detail::ColliderBody& b = s.createBody(collider, *this);
    if (b.shape || !collider.buildsAhead()) return;
    b.scale = collider.transform().lossyScale();
    b.key = collider.shapeKey();
    b.revision = collider.shapeRevision_;
    b.shape = collider.makeShape(b, b.scale);
    b.object.setCollisionShape(b.shape.get());
}

void PhysicsWorld::enable(Collider& collider) {
    Impl& s = *impl_;
    detail::ColliderBody& b = s.createBody(collider, *this);
    if (b.activeIndex >= 0) return;
    if (b.id == 0) {
        // Ids go in the order colliders are first enabled, built in advance or not, so contact
        // events keep their order.
        b.id = s.nextId++;
        // A shape built in advance from fields or a scale that changed since is built anew, as it
        // would have been without the advance.
        if (b.shape && (collider.shapeKey() != b.key || collider.shapeRevision_ != b.revision ||
                        collider.transform().lossyScale() != b.scale)) {
            b.object.setCollisionShape(nullptr);
            b.shape.reset();
            b.mesh.reset();
        }
    }
    // A fresh entry: it may have moved or changed while it was parked.
    b.activeIndex = static_cast<int>(s.active.size());
    s.active.push_back({&collider.transform(), ~0ull, &b, true});
    s.entriesMarked = true;
    s.sync(s.active.back(), false);
    if (b.inWorld) {
        s.applyFilter(b);
    } else {
        s.world.addCollisionObject(&b.object, s.filterGroup(b), s.filterMask(b));
        b.inWorld = true;
        s.world.updateSingleAabb(&b.object);
    }
}

void PhysicsWorld::disable(Collider& collider) {
    Impl& s = *impl_;
    if (collider.slot_ < 0) return;
    detail::ColliderBody& b = s.body(collider);
    if (b.activeIndex < 0) return;
    s.active[static_cast<std::size_t>(b.activeIndex)] = s.active.back();
    s.active[static_cast<std::size_t>(b.activeIndex)].body->activeIndex = b.activeIndex;
    s.active.pop_back();
    b.activeIndex = -1;
    if (b.inWorld) s.applyFilter(b);
    s.tracker.forget(collider);
}

void PhysicsWorld::release(Collider& collider) {
    Impl& s = *impl_;
    if (collider.slot_ < 0) return;
    disable(collider);
    auto& b = s.bodies[static_cast<std::size_t>(collider.slot_)];
    if (b->inWorld) s.world.removeCollisionObject(&b->object);
    b.reset();
    s.freeSlots.push_back(collider.slot_);
    collider.world_ = nullptr;
    collider.slot_ = -1;
}

void PhysicsWorld::markFieldsDirty(const Collider& collider) {
    if (collider.slot_ < 0) return;
    const detail::ColliderBody& b = impl_->body(collider);
    if (b.activeIndex < 0) return;
    impl_->active[static_cast<std::size_t>(b.activeIndex)].fieldsDirty = true;
    impl_->entriesMarked = true;
}

void PhysicsWorld::addRigidbody(Rigidbody& body) {
    impl_->rigidbodies.push_back(&body);
    impl_->rigidbodiesChanged = true;
}

void PhysicsWorld::removeRigidbody(Rigidbody& body) {
    std::erase(impl_->rigidbodies, &body);
    impl_->rigidbodiesChanged = true;
}

Bounds PhysicsWorld::bounds(const Collider& collider) {
    Impl& s = *impl_;
    if (collider.slot_ < 0) return {};
    detail::ColliderBody& b = s.body(collider);
    if (b.activeIndex < 0) return {};
    detail::SyncEntry& e = s.active[static_cast<std::size_t>(b.activeIndex)];
    e.fieldsDirty = true;
    s.sync(e, false);
    btVector3 lo, hi;
    b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
    return {detail::toGlm(lo), detail::toGlm(hi)};
}

// Keeping bodies in step with their colliders.

int PhysicsWorld::Impl::filterGroup(const detail::ColliderBody& b) const {
    if (b.activeIndex < 0) return 0;
    return b.bodyObject ? kBodyGroup : kPassiveGroup;
}

int PhysicsWorld::Impl::filterMask(const detail::ColliderBody& b) const {
    if (b.activeIndex < 0) return 0;
    return b.bodyObject ? kBodyGroup | kPassiveGroup : kBodyGroup;
}

void PhysicsWorld::Impl::applyFilter(detail::ColliderBody& b) {
    btBroadphaseProxy* proxy = b.object.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = filterGroup(b);
    proxy->m_collisionFilterMask = filterMask(b);
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    // The broadphase only looks for pairs of a proxy that moves, so make it look now.
    if (proxy->m_collisionFilterGroup != 0)
        broadphase.setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
}

void PhysicsWorld::Impl::refreshRigidbody(detail::ColliderBody& b) {
    GameObject* found = nullptr;
    if (!rigidbodies.empty()) {
        for (GameObject* o = &b.collider->gameObject(); o && !found; o = o->parent())
            for (const Rigidbody* r : rigidbodies)
                if (&r->gameObject() == o) found = o;
    }
    const bool wasBody = b.bodyObject != nullptr;
    b.bodyObject = found;
    if (wasBody != (found != nullptr) && b.inWorld && b.activeIndex >= 0) applyFilter(b);
}

void PhysicsWorld::Impl::replaceShape(detail::ColliderBody& b) {
    // Bullet caches per-pair algorithms for a shape's type, so a new shape re-enters the world.
    const bool wasInWorld = b.inWorld;
    if (wasInWorld) world.removeCollisionObject(&b.object);
    b.object.setCollisionShape(nullptr);
    b.shape.reset();
    b.shape = b.collider->makeShape(b, b.scale);
    b.object.setCollisionShape(b.shape.get());
    if (wasInWorld) world.addCollisionObject(&b.object, filterGroup(b), filterMask(b));
}

void PhysicsWorld::Impl::sync(detail::SyncEntry& e, bool tick) {
    const std::uint64_t version = e.transform->version();
    const bool moved = version != e.version;
    if (!moved && !tick && !e.fieldsDirty) return;

    detail::ColliderBody& b = *e.body;
    Collider& c = *b.collider;
    bool fieldsChanged = false;
    if (tick || e.fieldsDirty) {
        // Marked fields stay marked until the tick, so setting them after enabling counts too.
        if (tick) e.fieldsDirty = false;
        if (c.isTrigger != b.trigger) {
            b.trigger = c.isTrigger;
            tracker.forget(c);
        }
        const glm::vec4 key = c.shapeKey();
        fieldsChanged = !b.shape || key != b.key || c.shapeRevision_ != b.revision;
        b.key = key;
        b.revision = c.shapeRevision_;
        if (!moved && !fieldsChanged && c.center == b.center) return;
    }
    bool reshape = fieldsChanged;
    if (moved) {
        e.version = version;
        refreshRigidbody(b); // it may have been moved under another parent
        const glm::vec3 scale = e.transform->lossyScale();
        if (scale != b.scale) {
            b.scale = scale;
            reshape = true;
        }
    }
    if (reshape) {
        if (!b.shape || !c.resizeShape(b, b.scale, fieldsChanged))
            replaceShape(b);
        else if (b.inWorld)
            // Contact points are kept in each shape's own space and would outlive the old size.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.object.getBroadphaseHandle(),
                                                                      &dispatcher);
    }
    b.center = c.center;
    b.object.setWorldTransform(btTransform(detail::toBt(e.transform->rotation()),
                                           detail::toBt(e.transform->transformPoint(c.center))));
    if (b.inWorld) world.updateSingleAabb(&b.object);
}

bool PhysicsWorld::Impl::fieldsUnchanged(const detail::ColliderBody& b) {
    const Collider& c = *b.collider;
    return c.isTrigger == b.trigger && c.shapeRevision_ == b.revision && c.center == b.center &&
           c.shapeKey() == b.key;
}

void PhysicsWorld::Impl::syncAll(bool tick) {
    if (rigidbodiesChanged) {
        rigidbodiesChanged = false;
        for (detail::SyncEntry& e : active) refreshRigidbody(*e.body);
    }
    const std::uint64_t epoch = transformEpoch;
    if (!tick && epoch == syncedEpoch && !entriesMarked) return;
    for (detail::SyncEntry& e : active) {
        if (e.transform->version() == e.version) {
            // Still and unmarked: nothing to follow between ticks.
            if (!tick && !e.fieldsDirty) continue;
            // Still with its fields as they were: most colliders at most ticks, so they are read
            // here without the full sync.
            if (tick && e.body->shape && fieldsUnchanged(*e.body)) {
                e.fieldsDirty = false;
                continue;
            }
        }
        sync(e, tick);
    }
    syncedEpoch = epoch;
    // Marks last until the tick, which re-reads every collider's fields anyway.
    if (tick) entriesMarked = false;
}

// The tick.

void PhysicsWorld::step() {
    Impl& s = *impl_;
    if (s.stepping) return; // a contact handler cannot start another tick
    s.stepping = true;
    s.syncAll(true);
    s.world.computeOverlappingPairs();
    s.dispatcher.dispatchAllCollisionPairs(s.broadphase.getOverlappingPairCache(), s.world.getDispatchInfo(),
                                           &s.dispatcher);
    s.gatherContacts();
    s.tracker.finish(s.events);
    for (detail::ContactEvent& e : s.events) {
        e.bodyA = s.body(*e.pair.a).bodyObject;
        e.bodyB = s.body(*e.pair.b).bodyObject;
    }
    // Handlers may disable colliders or destroy objects: the list is this tick's own copy and the
    // objects live until the end of the frame.
    for (std::size_t i = 0; i < s.events.size(); ++i) s.deliver(s.events[i]);
    s.stepping = false;
}

void PhysicsWorld::Impl::gatherContacts() {
    tracker.begin();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        int deepest = -1;
        btScalar depth = kTouchDistance;
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btScalar d = m.getContactPoint(k).getDistance();
            if (d <= depth) {
                depth = d;
                deepest = k;
            }
        }
        if (deepest < 0) continue;
        const auto& b0 = *static_cast<const detail::ColliderBody*>(m.getBody0()->getUserPointer());
        const auto& b1 = *static_cast<const detail::ColliderBody*>(m.getBody1()->getUserPointer());
        if (!b0.bodyObject && !b1.bodyObject) continue;
        if (b0.bodyObject == b1.bodyObject) continue; // two parts of one body
        if (b0.collider->gameObject().isDestroyed() || b1.collider->gameObject().isDestroyed()) continue;

        const btManifoldPoint& p = m.getContactPoint(deepest);
        const bool swap = b1.id < b0.id;
        const auto& lower = swap ? b1 : b0;
        const auto& higher = swap ? b0 : b1;
        detail::ContactPair pair;
        pair.key = detail::pairKey(lower.id, higher.id);
        pair.a = lower.collider;
        pair.b = higher.collider;
        pair.trigger = b0.trigger || b1.trigger;
        pair.point = detail::toGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
        // Bullet's normal points from body 1 towards body 0.
        const glm::vec3 normal = detail::toGlm(p.m_normalWorldOnB);
        pair.normal = swap ? -normal : normal;
        tracker.add(pair);
    }
}

// Delivery.

namespace {

void notify(GameObject& object, detail::ContactEvent::Kind kind, Collider& other,
            const Collision& collision) {
    const auto& components = object.components();
    const std::size_t count = components.size(); // components added by a handler wait for the next tick
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        if (object.isDestroyed()) return;
        Component& c = *components[i];
        if (!c.isActiveAndEnabled()) continue;
        switch (kind) {
        case detail::ContactEvent::Kind::TriggerEnter:
            c.onTriggerEnter(other);
            break;
        case detail::ContactEvent::Kind::TriggerExit:
            c.onTriggerExit(other);
            break;
        case detail::ContactEvent::Kind::CollisionEnter:
            c.onCollisionEnter(collision);
            break;
        }
    }
}

void notifySide(Collider& self, GameObject* bodyObject, Collider& other, detail::ContactEvent::Kind kind,
                const glm::vec3& point, const glm::vec3& normal) {
    const Collision collision{&other, &other.gameObject(), point, normal};
    GameObject& own = self.gameObject();
    notify(own, kind, other, collision);
    if (bodyObject && bodyObject != &own) notify(*bodyObject, kind, other, collision);
}

} // namespace

void PhysicsWorld::Impl::deliver(const detail::ContactEvent& e) {
    Collider& a = *e.pair.a;
    Collider& b = *e.pair.b;
    // A pair that ended because an object was destroyed just disappears.
    if (e.kind == detail::ContactEvent::Kind::TriggerExit &&
        (a.gameObject().isDestroyed() || b.gameObject().isDestroyed()))
        return;
    notifySide(a, e.bodyA, b, e.kind, e.pair.point, e.pair.normal);
    notifySide(b, e.bodyB, a, e.kind, e.pair.point, -e.pair.normal);
}

} // namespace engine
