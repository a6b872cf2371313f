#pragma once
#include "engine/render/Bounds.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {

// The six planes of a view volume (OpenGL clip space), inside where a·x + b·y + c·z + d >= 0.
struct Frustum {
    std::array<glm::vec4, 6> planes{};

    static Frustum fromViewProjection(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool intersects(const Bounds& box) const;
};

// From `point` to the nearest point of the box (0 inside it).
float distanceToBounds(const Bounds& box, const glm::vec3& point);

} // namespace engine
