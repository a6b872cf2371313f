/*
 * Grows an axis-aligned box point by point: empty() starts with its corners inverted, so the first
 * encapsulated point becomes both min and max.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box. An empty box (no point added yet) has min > max.
struct Bounds {
    // A default box is the single point at the origin, not an empty one; growing it keeps the
    // origin inside.
    glm::vec3 min{0};
    glm::vec3 max{0};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }

    static Bounds empty() { return {glm::vec3(1e30f), glm::vec3(-1e30f)}; }
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool contains(const glm::vec3& p, float tolerance = 0.0f) const {
        return glm::all(glm::greaterThanEqual(p, min - tolerance)) &&
               glm::all(glm::lessThanEqual(p, max + tolerance));
    }
};

} // namespace engine
