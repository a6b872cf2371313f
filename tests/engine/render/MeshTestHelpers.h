/*
 * Measures the volume and triangle directions of an indexed mesh from its corner order; the
 * indices must be valid, as neither function checks them.
 */
#pragma once
#include "engine/render/MeshData.h"
#include <glm/glm.hpp>

namespace engine::mesh_test {

// Volume enclosed by a closed mesh; positive only when every face winds outward.
inline double signedVolume(const MeshData& mesh) {
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec3 a(mesh.positions[mesh.indices[i]]);
        const glm::dvec3 b(mesh.positions[mesh.indices[i + 1]]);
        const glm::dvec3 c(mesh.positions[mesh.indices[i + 2]]);
        // Signed volume of the tetrahedron from the origin to this triangle. Over a closed mesh
        // the parts outside cancel, wherever the origin lies.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

// `firstIndex` is a position in `indices`, not a vertex number; the result is not normalised.
inline glm::vec3 triangleCross(const MeshData& mesh, std::size_t firstIndex) {
    const glm::vec3 a = mesh.positions[mesh.indices[firstIndex]];
    const glm::vec3 b = mesh.positions[mesh.indices[firstIndex + 1]];
    const glm::vec3 c = mesh.positions[mesh.indices[firstIndex + 2]];
    return glm::cross(b - a, c - a);
}

} // namespace engine::mesh_test
