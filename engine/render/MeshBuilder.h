#pragma once
#include "engine/render/MeshData.h"
#include <glm/glm.hpp>

// Procedural low-poly shapes, centred on the local origin, flat-shaded (each face has vertices of
// its own), white vertex colours. Counts below the minimum are raised to it.
namespace engine::meshes {

// 6 faces, 24 vertices, 36 indices; uv 0..1 on every face.
MeshData box(const glm::vec3& size);
// Axis along y, from -height/2 to +height/2; at least 3 segments. Capped at both ends.
MeshData cylinder(float radius, float height, int segments);
// `rings` latitude bands (at least 2), `segments` longitude slices (at least 3).
MeshData sphere(float radius, int rings, int segments);
// Lies in xz facing +y, `subdivisions` cells along each side (at least 1); uv 0..1 over it.
MeshData plane(float width, float depth, int subdivisions);
// Lies in xy facing -z (towards a camera looking along +z); uv 0..1, (0, 0) bottom left.
MeshData quad(float width, float height);

} // namespace engine::meshes
