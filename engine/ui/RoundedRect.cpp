/*
 * Builds the mesh of a rounded rectangle as a triangle fan for the fill and, when there is a
 * border, a ring of quads around it. Both take their points from outlinePoint(), which gives every
 * outline the same number of points in the same order, so inner and outer points pair up by index.
 */
#include "engine/ui/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// The outline clockwise as seen from the front (screen y up), starting at the top-left corner.
glm::vec2 outlinePoint(glm::vec2 half, float radius, int segments, int i) {
    // Each corner owns segments + 1 points, both ends of its arc included. With 6 segments, i = 9
    // is corner 1, step 2.
    const int corner = i / (segments + 1);
    const int step = i % (segments + 1);
    static constexpr glm::vec2 signs[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    // Corner 0 sweeps from 180 to 90 degrees, and each next corner starts a quarter turn further
    // clockwise. The straight edges come from joining one arc's end to the next arc's start.
    const float start = glm::pi<float>() - static_cast<float>(corner) * glm::half_pi<float>();
    const float a = start - glm::half_pi<float>() * static_cast<float>(step) / static_cast<float>(segments);
    const glm::vec2 centre = signs[corner] * (half - glm::vec2(radius));
    return centre + radius * glm::vec2(std::cos(a), std::sin(a));
}

// Texture coordinates span the outer rectangle for fill and border alike; a side of zero length
// gets 0.5 instead of a division by zero.
void addVertex(MeshData& mesh, glm::vec2 p, glm::vec2 half, const glm::vec4& colour) {
    mesh.positions.emplace_back(p, 0);
    mesh.normals.emplace_back(0, 0, -1);
    mesh.uvs.emplace_back(half.x > 0 ? (p.x + half.x) / (2 * half.x) : 0.5f,
                          half.y > 0 ? (p.y + half.y) / (2 * half.y) : 0.5f);
    mesh.colours.push_back(colour);
}

} // namespace

void buildRoundedRect(MeshData& mesh, const RoundedRectStyle& style) {
    mesh.clear();
    const glm::vec2 half = glm::max(style.size * 0.5f, glm::vec2(0));
    // Radius and border stop at half the shorter side. A 100 by 40 rectangle with radius 30 gets
    // 20, which rounds its short ends fully.
    const float limit = std::min(half.x, half.y);
    const float radius = std::clamp(style.cornerRadius, 0.0f, limit);
    const float border = std::clamp(style.borderWidth, 0.0f, limit);
    const int segments = std::max(style.cornerSegments, 1);
    const int count = 4 * (segments + 1);
    const glm::vec2 innerHalf = half - glm::vec2(border);
    // Taking the border off the radius keeps both arcs on the same centre, so the border has an
    // even width. Once the border is as wide as the radius, the inner corners are square.
    const float innerRadius = std::max(radius - border, 0.0f);

    // Fill: a fan from the centre over the inner outline.
    const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
    addVertex(mesh, glm::vec2(0), half, style.fill);
    for (int i = 0; i < count; ++i)
        addVertex(mesh, outlinePoint(innerHalf, innerRadius, segments, i), half, style.fill);
    for (int i = 0; i < count; ++i) {
        const auto a = centre + 1 + static_cast<std::uint32_t>(i);
        // The modulo joins the last point back to the first.
        const auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % count);
        mesh.indices.insert(mesh.indices.end(), {centre, a, b});
    }
    // The inner outline is added again because colour is stored per vertex, which keeps the edge
    // between fill and border sharp.
    if (border > 0) {
        // Border: a ring between the inner outline and the outer one, in its own colour.
        const auto inner = static_cast<std::uint32_t>(mesh.positions.size());
        for (int i = 0; i < count; ++i)
            addVertex(mesh, outlinePoint(innerHalf, innerRadius, segments, i), half, style.border);
        const auto outer = static_cast<std::uint32_t>(mesh.positions.size());
        for (int i = 0; i < count; ++i)
            addVertex(mesh, outlinePoint(half, radius, segments, i), half, style.border);
        for (int i = 0; i < count; ++i) {
            const auto j = static_cast<std::uint32_t>((i + 1) % count);
            const auto ii = static_cast<std::uint32_t>(i);
            mesh.indices.insert(mesh.indices.end(), {inner + ii, outer + ii, outer + j});
            mesh.indices.insert(mesh.indices.end(), {inner + ii, outer + j, inner + j});
        }
    }
    mesh.recalculateBounds();
}

} // namespace engine
