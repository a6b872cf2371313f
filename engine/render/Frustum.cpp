/*
 * Derives the planes from a matrix and tests boxes against them. The planes are not normalised, so
 * only the sign of a plane's result counts, not its size.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::fromViewProjection(const glm::mat4& m) {
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f;
    // Clip space keeps -w <= x <= w, hence w + x >= 0 and w - x >= 0; likewise for y and z.
    f.planes = {w + x, w - x, w + y, w - y, w + z, w - z};
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    for (const glm::vec4& p : planes) {
        // The corner farthest along the plane's normal.
        const glm::vec3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                               p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), corner) + p.w < 0) return false;
    }
    return true;
}

float distanceToBounds(const Bounds& box, const glm::vec3& point) {
    return glm::length(glm::clamp(point, box.min, box.max) - point);
}

} // namespace engine
