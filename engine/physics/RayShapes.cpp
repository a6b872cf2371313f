/*
 * Finds where a ray enters a box, sphere or capsule in world space, giving the distance and the
 * outward normal. A miss, a shape behind the origin and an origin inside the shape all give
 * nullopt. Directions must have unit length, since the ball test assumes it and the results are
 * read as distances. Nothing here limits the distance.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

// A zero radius has no offset to normalize, so the normal faces back along the ray.
glm::vec3 outward(const glm::vec3& offset, float radius, const glm::vec3& direction) {
    return radius > 0 ? offset / radius : -direction;
}

// Entry distance into a ball the origin is outside of, or a negative value.
float enterBall(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    const float disc = b * b - c;
    // c < 0 means the origin is inside, b > 0 that the ray heads away. From 5 units off, aimed
    // straight at a ball of radius 1: b = -5, c = 24, disc = 1, so it enters at 4.
    if (c < 0 || b > 0 || disc < 0) return -1;
    return -b - std::sqrt(disc);
}

} // namespace

std::optional<ShapeHit> rayBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center,
                               const glm::mat3& axes, const glm::vec3& halfExtents) {
    // In the box's own frame it is the slabs |x| <= half on each axis.
    const glm::mat3 toLocal = glm::transpose(axes);
    const glm::vec3 o = toLocal * (origin - center);
    const glm::vec3 d = toLocal * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab never crosses its planes, so it misses unless it starts
        // between them.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > halfExtents[i]) return std::nullopt;
            continue;
        }
        float t0 = (-halfExtents[i] - o[i]) / d[i];
        float t1 = (halfExtents[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The box is entered where the last slab is entered: ranges 3 to 7 and 1 to 4 give enter
        // 3, leave 4, and the normal of the first axis.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0) return std::nullopt;
    glm::vec3 n(0);
    n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    return ShapeHit{enter, axes * n};
}

std::optional<ShapeHit> raySphere(const glm::vec3& origin, const glm::vec3& direction,
                                  const glm::vec3& center, float radius) {
    const float t = enterBall(origin, direction, center, radius);
    if (t < 0) return std::nullopt;
    return ShapeHit{t, outward(origin + direction * t - center, radius, direction)};
}

std::optional<ShapeHit> rayCapsule(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                                   const glm::vec3& b, float radius) {
    const glm::vec3 axis = b - a;
    const float length2 = glm::dot(axis, axis);
    const glm::vec3 fromA = origin - a;
    // From inside there is nothing to hit.
    const float along = length2 > 0 ? std::clamp(glm::dot(fromA, axis) / length2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 offAxis = fromA - axis * along;
    if (glm::dot(offAxis, offAxis) < radius * radius) return std::nullopt;

    // Outside the capsule, the first of its parts the ray enters is where it enters the capsule.
    std::optional<ShapeHit> best;
    const auto consider = [&](float t, const glm::vec3& n) {
        if (t >= 0 && (!best || t < best->distance)) best = ShapeHit{t, n};
    };
    const float axisDir = glm::dot(axis, direction);
    const float axisFrom = glm::dot(axis, fromA);
    const float qa = length2 - axisDir * axisDir;
    // For a ray parallel to the axis qa nears zero and cannot be divided by; a zero-length axis
    // fails the test too. The end balls then cover the hit.
    if (qa > 1e-12f * length2) {
        // The straight part: the infinite cylinder, kept where the hit projects onto the segment.
        const float qb = length2 * glm::dot(direction, fromA) - axisFrom * axisDir;
        const float qc = length2 * glm::dot(fromA, fromA) - axisFrom * axisFrom - radius * radius * length2;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float y = axisFrom + t * axisDir;
            // y runs from 0 at a to length2 at b; hits beyond belong to the end balls.
            if (y >= 0 && y <= length2) {
                const glm::vec3 offset = fromA + direction * t - axis * (y / length2);
                consider(t, outward(offset, radius, direction));
            }
        }
    }
    for (const glm::vec3& end : {a, b}) {
        const float t = enterBall(origin, direction, end, radius);
        if (t >= 0) consider(t, outward(origin + direction * t - end, radius, direction));
    }
    return best;
}

} // namespace engine::detail
