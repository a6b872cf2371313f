/*
 * Backs a sphere collider with a Bullet sphere sized by the object's scale, changing the radius of
 * an existing sphere in place where it can.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/physics/ColliderBody.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::reflect(Fields& f) {
    Collider::reflect(f);
    f("radius", radius);
}

float SphereCollider::scaledRadius(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // One radius has to serve all three axes, and mirrored scales count by size: radius 0.5 at
    // scale (1, -3, 2) gives 1.5.
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

bool SphereCollider::resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool) const {
    // The cast below holds only for a sphere; false tells the caller nothing was resized.
    if (body.shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    static_cast<btSphereShape&>(*body.shape).setUnscaledRadius(scaledRadius(scale));
    return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(detail::ColliderBody&,
                                                            const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(scaledRadius(scale));
}

} // namespace engine
