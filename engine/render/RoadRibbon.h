#pragma once
#include "engine/render/MeshData.h"
#include "engine/render/RoadDressing.h"
#include <glm/glm.hpp>
#include <span>

namespace engine::meshes {

// A road surface laid along a centre line: `halfWidth` to each side, measured across the line on
// the horizontal, kept at full width through bends (mitred joints). uv.x runs 0 at the left edge
// to 1 at the right edge; uv.y is the distance along the centre line in world units, so lane
// markings repeat in world units whatever the segment lengths. A `thickness` above 0 adds sides,
// ends and an underside that far below the surface. The dressing colours it and adds its painted
// lines (just above the surface), posts and rails. Fewer than two distinct points give an empty
// mesh.
MeshData roadRibbon(std::span<const glm::vec3> centreLine, float halfWidth, float thickness = 0.0f,
                    const RoadDressing& dressing = {});

} // namespace engine::meshes
