#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

namespace {
btVector3 halfExtents(const glm::vec3& size, const glm::vec3& scale) {
    return detail::toBt(glm::abs(size * scale) * 0.5f);
}
} // namespace

void BoxCollider::reflect(Fields& f) {
    Collider::reflect(f);
    f("size", size);
}

bool BoxCollider::resizeShape(detail::ColliderBody& body, const glm::vec3& scale, bool) const {
    if (body.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    auto& box = static_cast<btBoxShape&>(*body.shape);
    // The box keeps its outer size while the margin changes, so set the inner size for the
    // current margin first, then let it shrink the margin if the box became thin.
    const btVector3 half = halfExtents(size, scale);
    const btScalar margin = box.getMargin();
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
    box.setSafeMargin(half);
    return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(detail::ColliderBody&,
                                                         const glm::vec3& scale) const {
    return std::make_unique<btBoxShape>(halfExtents(size, scale));
}

} // namespace engine
