#pragma once
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace lanechase::author {

// A stretch of the road left open (a pit), given by the x range of the patch it spans.
struct RoadGap {
    float fromX = 0;
    float toX = 0;
};

// The walkable surface as a collider mesh: shared vertices, two upward-facing triangles per step.
struct RoadMesh {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
};

// The centre line of the road along the curve of a control-point table, at height 0, in pieces:
// cut open over each gap and reaching `endOverlap` past both ends of the curve so neighbouring
// patches leave no seam. The road must run towards +x.
std::vector<std::vector<glm::vec3>> roadPieces(std::span<const glm::vec3> table,
                                               std::span<const RoadGap> gaps, int steps = 200,
                                               float endOverlap = 1.0f);

// The surface `halfWidth` to each side of every piece's centre line.
RoadMesh roadSurface(const std::vector<std::vector<glm::vec3>>& pieces, float halfWidth);

} // namespace lanechase::author
