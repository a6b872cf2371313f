#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderBody.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::reflect(Fields& f) {
    Collider::reflect(f);
    f("radius", radius);
    f("height", height);
    f("direction", direction);
}

// Bullet's capsules cannot be resized in place without dividing by their old scale; a new one is
// cheap and scaled capsules are rare.
bool CapsuleCollider::resizeShape(detail::ColliderBody&, const glm::vec3&, bool) const {
    return false;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(detail::ColliderBody&,
                                                             const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::abs(radius) * across;
    const float length = std::abs(height) * s[axis];
    // Bullet measures the straight part between the caps.
    const float straight = std::max(0.0f, length - 2 * r);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
        return std::make_unique<btCapsuleShape>(r, straight);
    }
}

} // namespace engine
