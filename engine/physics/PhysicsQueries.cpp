/*
 * Answers ray and line queries against the physics world. A raycast checks its input, brings the
 * bodies up to date, then has the broadphase hand ClosestRay the proxies whose boxes the ray
 * meets. Each is filtered, tested by its shape type and compared with the nearest hit so far, so
 * the order in which proxies arrive decides only exact ties. A linecast is a raycast whose reach
 * is the segment's length.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayShapes.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace engine {

namespace {

// Rays longer than this are cut here; Bullet works on segments.
constexpr float kFarDistance = 1e6f;

// A disabled collider keeps its proxy in the broadphase, so a negative activeIndex is what keeps
// it out of queries.
bool accepts(const detail::ColliderBody& b, std::uint32_t layerMask, bool hitTriggers) {
    if (b.activeIndex < 0 || (b.trigger && !hitTriggers)) return false;
    const GameObject& o = b.collider->gameObject();
    if (o.isDestroyed()) return false;
    const int layer = o.layer();
    // The range check comes first because shifting a 32-bit mask by 32 or more is undefined. Layer
    // 3 passes with mask 8: 8 >> 3 leaves bit 0 set.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

// Bullet hits a scaled mesh in its unscaled space and hands back that space's face normal.
glm::vec3 scaledMeshNormal(const detail::ColliderBody& b, const btVector3& normal) {
    const btVector3 s = b.shape->getLocalScaling();
    if (s.x() == s.y() && s.y() == s.z()) return glm::normalize(detail::toGlm(normal));
    const btMatrix3x3& basis = b.object.getWorldTransform().getBasis();
    const btVector3 local = basis.transpose() * normal;
    // Normals scale by the inverse: with scale (2, 1, 1), local (0.707, 0.707, 0) becomes (0.354,
    // 0.707, 0), normalized to (0.447, 0.894, 0).
    return glm::normalize(detail::toGlm(basis * (local / s)));
}

// Walks the broadphase along the ray and keeps the closest hit. Primitives are met exactly;
// meshes go through Bullet's triangle ray test.
class ClosestRay : public btBroadphaseRayCallback {
public:
    // direction must have unit length, so that distances along the ray and fractions of reach
    // convert by a plain multiplication.
    ClosestRay(const glm::vec3& origin, const glm::vec3& direction, float reach, std::uint32_t layerMask,
               bool hitTriggers)
        : origin_(origin), direction_(direction), reach_(reach), layerMask_(layerMask),
          hitTriggers_(hitTriggers) {
        from_.setIdentity();
        from_.setOrigin(detail::toBt(origin));
        to_.setIdentity();
        to_.setOrigin(detail::toBt(origin + direction * reach));
        for (int i = 0; i < 3; ++i) {
            // A large finite value stands in for the inverse of a zero component, avoiding the
            // division by zero.
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = reach;
    }

    btVector3 from() const { return from_.getOrigin(); }
    btVector3 to() const { return to_.getOrigin(); }

    bool process(const btBroadphaseProxy* proxy) override {
        auto& object = *static_cast<btCollisionObject*>(proxy->m_clientObject);
        const auto& b = *static_cast<const detail::ColliderBody*>(object.getUserPointer());
        if (!accepts(b, layerMask_, hitTriggers_)) return true;
        const btTransform& placed = object.getWorldTransform();
        const glm::vec3 center = detail::toGlm(placed.getOrigin());
        const btMatrix3x3& basis = placed.getBasis();
        const glm::mat3 axes(detail::toGlm(basis.getColumn(0)), detail::toGlm(basis.getColumn(1)),
                             detail::toGlm(basis.getColumn(2)));
        const btCollisionShape& shape = *b.shape;
        switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            keep(b, detail::rayBox(
                        origin_, direction_, center, axes,
                        detail::toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin())));
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            keep(b, detail::raySphere(origin_, direction_, center,
                                      static_cast<const btSphereShape&>(shape).getRadius()));
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // getHalfHeight leaves out the round caps, so center - half and center + half are the
            // centers of the end balls.
            const glm::vec3 half = axes[capsule.getUpAxis()] * capsule.getHalfHeight();
            keep(b,
                 detail::rayCapsule(origin_, direction_, center - half, center + half, capsule.getRadius()));
            break;
        }
        default:
            meshRay(b, object);
            break;
        }
        return true;
    }

    const detail::ColliderBody* body = nullptr; // what was hit, if anything
    detail::ShapeHit hit;

private:
    void keep(const detail::ColliderBody& b, const std::optional<detail::ShapeHit>& h) {
        // The primitive tests know no maximum distance, so hits past reach_ are dropped here. On
        // equal distances the earlier hit stays.
        if (!h || h->distance > reach_ || (body && h->distance >= hit.distance)) return;
        body = &b;
        hit = *h;
    }

    void meshRay(const detail::ColliderBody& b, btCollisionObject& object) {
        btCollisionWorld::ClosestRayResultCallback result(from_.getOrigin(), to_.getOrigin());
        result.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        // Starting from the best hit so far lets Bullet skip farther triangles: a hit at 5 with
        // reach 20 gives 0.25. hasHit() depends on the object recorded, so this seed alone is no
        // hit.
        if (body) result.m_closestHitFraction = hit.distance / reach_;
        btCollisionWorld::rayTestSingle(from_, to_, &object, b.shape.get(), object.getWorldTransform(),
                                        result);
        if (!result.hasHit()) return;
        keep(b, detail::ShapeHit{result.m_closestHitFraction * reach_,
                                 scaledMeshNormal(b, result.m_hitNormalWorld)});
    }

    glm::vec3 origin_;
    glm::vec3 direction_;
    float reach_;
    std::uint32_t layerMask_;
    bool hitTriggers_;
    btTransform from_;
    btTransform to_;
};

} // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN. Returning here, or on a miss, leaves hit untouched.
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance > 0)) return false;
    Impl& s = *impl_;
    s.syncAll(false);
    // The cap also turns the default infinite maxDistance into a finite end point for the ray.
    ClosestRay ray(origin, direction / length, std::min(maxDistance, kFarDistance), layerMask, hitTriggers);
    s.broadphase.rayTest(ray.from(), ray.to(), ray);
    if (!ray.body) return false;
    hit.point = origin + direction / length * ray.hit.distance;
    hit.normal = ray.hit.normal;
    hit.distance = ray.hit.distance;
    hit.collider = ray.body->collider;
    return true;
}

bool PhysicsWorld::linecast(glm::vec3 from, glm::vec3 to, RaycastHit& hit, std::uint32_t layerMask,
                            bool hitTriggers) {
    // Coinciding end points give zero length, which raycast turns down.
    return raycast(from, to - from, hit, glm::length(to - from), layerMask, hitTriggers);
}

} // namespace engine
