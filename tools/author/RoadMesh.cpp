/*
 * Turns a control-point curve into a road in two steps: a centre line cut into pieces at the gaps,
 * then a flat strip of triangles around each piece. The curve is sampled by a parameter from 0 to
 * 1 while gaps are given in x, so gap edges are converted to parameters and join the samples. That
 * conversion relies on x growing along the curve.
 */
#include "tools/author/RoadMesh.h"
#include "game/track/PathLineDrawerCS.h"

#include <algorithm>

namespace lanechase::author {

namespace {

glm::vec3 curvePoint(std::span<const glm::vec3> table, float t) {
    glm::vec3 p = PathLineDrawerCS::Interp(table, t);
    p.y = 0;
    return p;
}

// Direction from two samples close around t; at the start the lower one stops at 0. If both
// coincide, +x stands in, which avoids a division by zero.
glm::vec3 curveDirection(std::span<const glm::vec3> table, float t) {
    glm::vec3 d = curvePoint(table, t + 0.001f) - curvePoint(table, std::max(t - 0.001f, 0.0f));
    const float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(1, 0, 0);
}

// The curve parameter where the centre line crosses x (the road runs towards +x).
float parameterAtX(std::span<const glm::vec3> table, float x) {
    // Bisection: 40 halvings go below float precision. An x before the curve ends up at about 0,
    // one beyond it at about 1.
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (curvePoint(table, mid).x < x ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

bool inGap(float x, std::span<const RoadGap> gaps) {
    return std::any_of(gaps.begin(), gaps.end(), [x](const RoadGap& g) { return x > g.fromX && x < g.toX; });
}

// Left-handed, y up: right = up x forward.
glm::vec3 rightOf(const glm::vec3& direction) {
    // A road along +x gives (0, 0, -1).
    return glm::normalize(glm::cross(glm::vec3(0, 1, 0), direction));
}

} // namespace

std::vector<std::vector<glm::vec3>> roadPieces(std::span<const glm::vec3> table,
                                               std::span<const RoadGap> gaps, int steps, float endOverlap) {
    std::vector<float> ts;
    for (int i = 0; i <= steps; ++i) ts.push_back(static_cast<float>(i) / static_cast<float>(steps));
    // With the edges among the samples, a piece ends at the pit's edge and not at the nearest
    // regular step.
    for (const RoadGap& g : gaps) {
        ts.push_back(parameterAtX(table, g.fromX));
        ts.push_back(parameterAtX(table, g.toX));
    }
    std::sort(ts.begin(), ts.end());
    // Near-equal samples would give steps of no length, for which roadSurface cannot form a
    // direction.
    ts.erase(std::unique(ts.begin(), ts.end(), [](float a, float b) { return b - a < 1e-6f; }), ts.end());

    std::vector<std::vector<glm::vec3>> pieces;
    std::vector<glm::vec3> piece{curvePoint(table, 0) - curveDirection(table, 0) * endOverlap,
                                 curvePoint(table, 0)};
    for (std::size_t i = 1; i < ts.size(); ++i) {
        // Both gap edges are samples, so the midpoint decides for the whole step.
        if (inGap(curvePoint(table, 0.5f * (ts[i - 1] + ts[i])).x, gaps)) {
            if (piece.size() >= 2) pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        if (piece.empty()) piece.push_back(curvePoint(table, ts[i - 1]));
        piece.push_back(curvePoint(table, ts[i]));
    }
    // Empty when the curve ends inside a gap; then there is no end to extend.
    if (!piece.empty()) {
        piece.push_back(piece.back() + curveDirection(table, 1) * endOverlap);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

RoadMesh roadSurface(const std::vector<std::vector<glm::vec3>>& pieces, float halfWidth) {
    RoadMesh mesh;
    for (const auto& piece : pieces) {
        // All pieces share one vertex list. Point k of this piece has its left vertex at first +
        // 2k and its right one directly after.
        const int first = static_cast<int>(mesh.vertices.size());
        const std::size_t n = piece.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Across the line where it runs at this point: the mean of the neighbouring steps.
            const glm::vec3 ahead = piece[std::min(i + 1, n - 1)] - piece[i];
            // Zero at the first point, as `ahead` is at the last, so the only step there sets the
            // direction. Each piece needs two distinct points.
            const glm::vec3 behind = piece[i] - piece[i > 0 ? i - 1 : 0];
            const glm::vec3 right = rightOf(glm::normalize(ahead + behind));
            mesh.vertices.push_back(piece[i] - right * halfWidth);
            mesh.vertices.push_back(piece[i] + right * halfWidth);
        }
        for (int k = 0; k + 1 < static_cast<int>(n); ++k) {
            // The first step gives triangles 0, 2, 3 and 0, 3, 1.
            const int l0 = first + 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            // Wound so (b - a) x (c - a) points up: rays from above hit the surface.
            mesh.triangles.insert(mesh.triangles.end(), {l0, l1, r1, l0, r1, r0});
        }
    }
    return mesh;
}

} // namespace lanechase::author
