#pragma once
#include "engine/render/Bounds.h"
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A triangle mesh on the CPU, usable without any GPU. Attribute arrays are either empty or as
// long as `positions`; missing normals upload as up, missing uvs as 0, missing colours as white.
// Front faces turn clockwise seen from the front (left-handed world): for a triangle (a, b, c)
// the cross product (b - a) x (c - a) points out of the face.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours; // rgba, 0..1
    std::vector<std::uint32_t> indices;
    Bounds bounds; // of the positions; kept current by the builders, else recalculateBounds()

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    void clear();
    void recalculateBounds();
    // Same colour on every vertex (the material colour multiplies it).
    void setColour(const glm::vec4& colour);
    // Appends `other` moved by `transform` (normals by its inverse transpose); bounds follow.
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1));
    // Appends one vertex with all attributes; returns its index.
    std::uint32_t addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                            const glm::vec4& colour = glm::vec4(1));
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat quad (two triangles, corners in order around it) or triangle with vertices of its own,
    // so its normal is the face's (the flat-shaded look). The winding is chosen so the face
    // looks towards `outward`.
    void addFlatQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uv,
                     const glm::vec3& outward);
    void addFlatTriangle(const std::array<glm::vec3, 3>& corners, const std::array<glm::vec2, 3>& uv,
                         const glm::vec3& outward);
    // True when every attribute array is empty or as long as positions, and indices are in range.
    bool isConsistent() const;
};

} // namespace engine
