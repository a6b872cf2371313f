#include "engine/render/RoadRibbon.h"
#include <algorithm>
#include <vector>

namespace engine::meshes {

namespace {

// Sharp bends would throw the edge far out; past this the joint is cut short.
constexpr float maxMiterScale = 4.0f;

glm::vec3 horizontalRight(const glm::vec3& direction, const glm::vec3& fallback) {
    // Left-handed, y up: right = up x forward.
    const glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), direction);
    const float length = glm::length(r);
    return length > 1e-6f ? r / length : fallback;
}

} // namespace

MeshData roadRibbon(std::span<const glm::vec3> centreLine, float halfWidth, float thickness) {
    std::vector<glm::vec3> points;
    points.reserve(centreLine.size());
    for (const glm::vec3& p : centreLine)
        if (points.empty() || glm::distance(points.back(), p) > 1e-5f) points.push_back(p);
    MeshData mesh;
    if (points.size() < 2) return mesh;

    const std::size_t n = points.size();
    std::vector<glm::vec3> segmentRight(n - 1);
    glm::vec3 previous(1, 0, 0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        segmentRight[k] = horizontalRight(glm::normalize(points[k + 1] - points[k]), previous);
        previous = segmentRight[k];
    }
    std::vector<glm::vec3> left(n), right(n);
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 offset;
        if (i == 0)
            offset = segmentRight.front();
        else if (i == n - 1)
            offset = segmentRight.back();
        else {
            const glm::vec3 sum = segmentRight[i - 1] + segmentRight[i];
            const glm::vec3 miter = glm::length(sum) > 1e-6f ? glm::normalize(sum) : segmentRight[i];
            offset = miter / std::max(glm::dot(miter, segmentRight[i]), 1.0f / maxMiterScale);
        }
        left[i] = points[i] - offset * halfWidth;
        right[i] = points[i] + offset * halfWidth;
        if (i > 0) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
    }

    const glm::vec3 down(0, -thickness, 0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const glm::vec3 forward = points[k + 1] - points[k];
        const glm::vec3 up = glm::cross(forward, segmentRight[k]);
        const float v0 = along[k], v1 = along[k + 1];
        mesh.addFlatQuad({left[k], left[k + 1], right[k + 1], right[k]},
                         {glm::vec2(0, v0), glm::vec2(0, v1), glm::vec2(1, v1), glm::vec2(1, v0)}, up);
        if (thickness <= 0.0f) continue;
        mesh.addFlatQuad({left[k] + down, left[k + 1] + down, right[k + 1] + down, right[k] + down},
                         {glm::vec2(0, v0), glm::vec2(0, v1), glm::vec2(1, v1), glm::vec2(1, v0)}, -up);
        mesh.addFlatQuad({left[k] + down, left[k], left[k + 1], left[k + 1] + down},
                         {glm::vec2(0, v0), glm::vec2(1, v0), glm::vec2(1, v1), glm::vec2(0, v1)},
                         -segmentRight[k]);
        mesh.addFlatQuad({right[k] + down, right[k], right[k + 1], right[k + 1] + down},
                         {glm::vec2(0, v0), glm::vec2(1, v0), glm::vec2(1, v1), glm::vec2(0, v1)},
                         segmentRight[k]);
    }
    if (thickness > 0.0f) {
        const auto end = [&](std::size_t i, const glm::vec3& outward) {
            mesh.addFlatQuad({left[i] + down, left[i], right[i], right[i] + down},
                             {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}, outward);
        };
        end(0, points[0] - points[1]);
        end(n - 1, points[n - 1] - points[n - 2]);
    }
    return mesh;
}

} // namespace engine::meshes
