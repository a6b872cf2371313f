#pragma once
// Internal to engine/physics: exact ray tests against the primitive shapes. Bullet's convex casts
// round their answers and miss boxes that have no margin, so rays meet the primitives here.
#include <glm/glm.hpp>
#include <optional>

namespace engine::detail {

struct ShapeHit {
    float distance = 0;  // along the unit direction
    glm::vec3 normal{0}; // unit, facing the ray
};

// Where a ray with a unit direction enters the shape. A ray that starts inside the shape, or
// misses it, gives nothing.
std::optional<ShapeHit> rayBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center,
                               const glm::mat3& axes, const glm::vec3& halfExtents);
std::optional<ShapeHit> raySphere(const glm::vec3& origin, const glm::vec3& direction,
                                  const glm::vec3& center, float radius);
// A capsule is the points within `radius` of the segment from `a` to `b`.
std::optional<ShapeHit> rayCapsule(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                                   const glm::vec3& b, float radius);

} // namespace engine::detail
