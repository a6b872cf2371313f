/*
 * Builds the mesh of a road from its centre line. frameOf() first works out, for each point, the
 * step across the road and the distance travelled; surface, paint, posts and rails all take their
 * positions from that frame, so they follow the same bends. Each part is added and then coloured
 * from its first vertex to the end of the mesh, so a part must be complete and coloured before the
 * next begins.
 */
#include "engine/render/RoadRibbon.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine::meshes {

namespace {

// Sharp bends would throw the edge far out; past this the joint is cut short.
constexpr float maxMiterScale = 4.0f;
// Paint sits this far above the surface, enough for the depth buffer to tell them apart far off.
constexpr float paintLift = 0.1f;
// Dashes and posts closer than this are taken as this far apart (a mistyped spacing stays cheap).
constexpr float minStep = 0.25f;

// For a direction of (0, 0, 1) this gives (1, 0, 0). The result has no height, so the road never
// banks. A vertical direction has no right of its own and takes the fallback.
glm::vec3 horizontalRight(const glm::vec3& direction, const glm::vec3& fallback) {
    // Left-handed, y up: right = up x forward.
    const glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), direction);
    const float length = glm::length(r);
    return length > 1e-6f ? r / length : fallback;
}

// The centre line with, at every point, the mitred step across it (a unit of "across" at that
// point) and the distance along the line.
struct Frame {
    // Near-repeated input points are dropped, so indices need not match the caller's.
    std::vector<glm::vec3> points;
    // One entry per segment, so one fewer than the points.
    std::vector<glm::vec3> segmentRight;
    // Longer than one unit at a bend, so a lateral distance keeps its true width along both
    // segments.
    std::vector<glm::vec3> across;
    std::vector<float> along;

    glm::vec3 at(std::size_t i, float lateral) const { return points[i] + across[i] * lateral; }
    // Where `lateral` across the line lies a fraction t along segment k.
    glm::vec3 at(std::size_t k, float t, float lateral) const {
        // Mixes the two mitred ends, so a point within a segment lies on the same straight edge as
        // the surface.
        return glm::mix(at(k, lateral), at(k + 1, lateral), t);
    }
    // Needs a frame of at least two points; with fewer, `along` is empty.
    float length() const { return along.back(); }
};

Frame frameOf(std::span<const glm::vec3> centreLine) {
    Frame f;
    f.points.reserve(centreLine.size());
    // Points that coincide would give a direction of zero length to normalise here and a division
    // by zero in band().
    for (const glm::vec3& p : centreLine)
        if (f.points.empty() || glm::distance(f.points.back(), p) > 1e-5f) f.points.push_back(p);
    const std::size_t n = f.points.size();
    if (n < 2) return f;
    f.segmentRight.resize(n - 1);
    // Stands in for a first segment that runs straight up or down; later vertical segments take
    // the right of the one before.
    glm::vec3 previous(1, 0, 0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        f.segmentRight[k] = horizontalRight(glm::normalize(f.points[k + 1] - f.points[k]), previous);
        previous = f.segmentRight[k];
    }
    f.across.resize(n);
    f.along.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0)
            f.across[i] = f.segmentRight.front();
        else if (i == n - 1)
            f.across[i] = f.segmentRight.back();
        else {
            const glm::vec3 sum = f.segmentRight[i - 1] + f.segmentRight[i];
            const glm::vec3 miter = glm::length(sum) > 1e-6f ? glm::normalize(sum) : f.segmentRight[i];
            // Dividing by the cosine keeps the edge at full width. At a right-angle bend the dot
            // product is 0.707, so the step is 1.414 long; below 0.25 it is held at 4. On a full
            // reversal the two rights cancel out and the next segment's right is used.
            f.across[i] = miter / std::max(glm::dot(miter, f.segmentRight[i]), 1.0f / maxMiterScale);
        }
        if (i > 0) f.along[i] = f.along[i - 1] + glm::distance(f.points[i - 1], f.points[i]);
    }
    return f;
}

// Fills up to the end of the mesh, so it must run before the next part adds its vertices.
void colourFrom(MeshData& mesh, std::size_t firstVertex, const glm::vec4& colour) {
    std::fill(mesh.colours.begin() + static_cast<std::ptrdiff_t>(firstVertex), mesh.colours.end(), colour);
}

// A flat band from `lo` to `hi` across the line, `lift` above it, over the stretch [from, to]
// of the line's length.
void band(MeshData& mesh, const Frame& f, float from, float to, float lo, float hi, float lift) {
    const glm::vec3 up(0, lift, 0);
    for (std::size_t k = 0; k + 1 < f.points.size(); ++k) {
        const float s0 = f.along[k], s1 = f.along[k + 1];
        // Distances grow along the line, so segments before the stretch are skipped and the first
        // one past it ends the loop.
        if (s1 <= from) continue;
        if (s0 >= to) break;
        // For a segment from 10 to 20 and a stretch from 12 to 25, t0 is 0.2 and t1 is 1, so this
        // piece covers 12 to 20 and the next segment carries on from there. The texture's v is the
        // distance itself, so it runs on across segments.
        const float t0 = (std::max(from, s0) - s0) / (s1 - s0);
        const float t1 = (std::min(to, s1) - s0) / (s1 - s0);
        const float v0 = s0 + (s1 - s0) * t0, v1 = s0 + (s1 - s0) * t1;
        mesh.addFlatQuad(
            {f.at(k, t0, lo) + up, f.at(k, t1, lo) + up, f.at(k, t1, hi) + up, f.at(k, t0, hi) + up},
            {glm::vec2(0, v0), glm::vec2(0, v1), glm::vec2(1, v1), glm::vec2(1, v0)}, glm::vec3(0, 1, 0));
    }
}

void paintLines(MeshData& mesh, const Frame& f, const RoadDressing& d) {
    const std::size_t first = mesh.positions.size();
    for (const RoadLine& line : d.lines) {
        const float lo = line.offset - line.width * 0.5f, hi = line.offset + line.width * 0.5f;
        if (line.dash <= 0.0f) {
            band(mesh, f, 0.0f, f.length(), lo, hi, paintLift);
            continue;
        }
        // A dash of 3 and a gap of 5 repeat every 8, painting 0 to 3, 8 to 11 and so on, the last
        // dash cut at the road's end. The minimum also keeps the loop below advancing.
        const float period = std::max(line.dash + std::max(line.gap, 0.0f), minStep);
        for (float s = 0.0f; s < f.length(); s += period)
            band(mesh, f, s, std::min(s + line.dash, f.length()), lo, hi, paintLift);
    }
    colourFrom(mesh, first, d.lineColour);
}

void placePosts(MeshData& mesh, const Frame& f, const RoadDressing& d) {
    const std::size_t first = mesh.positions.size();
    const MeshData post = box(d.postSize);
    const float spacing = std::max(d.postSpacing, minStep);
    // Only moves forward, since s grows too. Its bound leaves k + 1 a valid point, so the last
    // segment takes whatever remains.
    std::size_t k = 0;
    // Starting half a spacing in puts posts at 5, 15 and 25 on a road of 30, so a like road joined
    // to its end keeps the distance of 10.
    for (float s = spacing * 0.5f; s < f.length(); s += spacing) {
        while (k + 2 < f.points.size() && f.along[k + 1] < s) ++k;
        const float t = (s - f.along[k]) / (f.along[k + 1] - f.along[k]);
        const glm::vec3 forward = f.points[k + 1] - f.points[k];
        // Zero when the road runs along +z and a quarter turn along +x. Height is left out, so
        // posts stand upright on slopes too.
        const float yaw = std::atan2(forward.x, forward.z);
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 foot = f.at(k, t, side * d.postOffset);
            // Raised by half its height, so the box stands on the road instead of being centred on
            // it.
            const glm::mat4 place =
                glm::rotate(glm::translate(glm::mat4(1), foot + glm::vec3(0, d.postSize.y * 0.5f, 0)), yaw,
                            glm::vec3(0, 1, 0));
            mesh.append(post, place);
        }
    }
    colourFrom(mesh, first, d.postColour);
}

// A rail on each side: a band standing on edge along the post tops, with a top face.
void hangRails(MeshData& mesh, const Frame& f, const RoadDressing& d) {
    const std::size_t first = mesh.positions.size();
    const glm::vec3 top(0, d.postSize.y, 0), bottom(0, d.postSize.y - d.railDepth, 0);
    const float half = d.postSize.x * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        // With an offset of 5 and a half width of 0.3, the right side gives 4.7 and 5.3, the left
        // side -4.7 and -5.3. On the left, outer is the smaller, so the top band below has to sort
        // them.
        const float inner = side * (d.postOffset - half), outer = side * (d.postOffset + half);
        for (std::size_t k = 0; k + 1 < f.points.size(); ++k) {
            const float v0 = f.along[k], v1 = f.along[k + 1];
            const std::array<glm::vec2, 4> uv{glm::vec2(0, v0), glm::vec2(0, v1), glm::vec2(1, v1),
                                              glm::vec2(1, v0)};
            for (const float lateral : {inner, outer}) {
                const glm::vec3 a = f.at(k, lateral), b = f.at(k + 1, lateral);
                // The inner face looks towards the centre line and the outer one away from it, on
                // either side.
                const float facing = lateral == inner ? -side : side;
                mesh.addFlatQuad({a + bottom, b + bottom, b + top, a + top}, uv, f.segmentRight[k] * facing);
            }
        }
        band(mesh, f, 0.0f, f.length(), std::min(inner, outer), std::max(inner, outer), d.postSize.y);
    }
    colourFrom(mesh, first, d.railColour);
}

} // namespace

MeshData roadRibbon(std::span<const glm::vec3> centreLine, float halfWidth, float thickness,
                    const RoadDressing& dressing) {
    const Frame f = frameOf(centreLine);
    MeshData mesh;
    const std::size_t n = f.points.size();
    // Fewer than two distinct points give an empty mesh; everything below relies on at least one
    // segment.
    if (n < 2) return mesh;

    const glm::vec3 down(0, -thickness, 0);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const glm::vec3 left0 = f.at(k, -halfWidth), left1 = f.at(k + 1, -halfWidth);
        const glm::vec3 right0 = f.at(k, halfWidth), right1 = f.at(k + 1, halfWidth);
        const glm::vec3 forward = f.points[k + 1] - f.points[k];
        // Forward (0, 0, 1) crossed with right (1, 0, 0) gives (0, 1, 0); on a slope it tilts with
        // the road.
        const glm::vec3 up = glm::cross(forward, f.segmentRight[k]);
        const float v0 = f.along[k], v1 = f.along[k + 1];
        mesh.addFlatQuad({left0, left1, right1, right0},
                         {glm::vec2(0, v0), glm::vec2(0, v1), glm::vec2(1, v1), glm::vec2(1, v0)}, up);
        // Without thickness the road is a single sheet, with no underside, sides or ends.
        if (thickness <= 0.0f) continue;
        mesh.addFlatQuad({left0 + down, left1 + down, right1 + down, right0 + down},
                         {glm::vec2(0, v0), glm::vec2(0, v1), glm::vec2(1, v1), glm::vec2(1, v0)}, -up);
        mesh.addFlatQuad({left0 + down, left0, left1, left1 + down},
                         {glm::vec2(0, v0), glm::vec2(1, v0), glm::vec2(1, v1), glm::vec2(0, v1)},
                         -f.segmentRight[k]);
        mesh.addFlatQuad({right0 + down, right0, right1, right1 + down},
                         {glm::vec2(0, v0), glm::vec2(1, v0), glm::vec2(1, v1), glm::vec2(0, v1)},
                         f.segmentRight[k]);
    }
    if (thickness > 0.0f) {
        const auto end = [&](std::size_t i, const glm::vec3& outward) {
            const glm::vec3 left = f.at(i, -halfWidth), right = f.at(i, halfWidth);
            mesh.addFlatQuad({left + down, left, right, right + down},
                             {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}, outward);
        };
        // Each end faces away from its neighbouring point, which closes the slab.
        end(0, f.points[0] - f.points[1]);
        end(n - 1, f.points[n - 1] - f.points[n - 2]);
    }
    // Colours everything built so far, so it has to come before the paint, posts and rails.
    colourFrom(mesh, 0, dressing.surfaceColour);
    paintLines(mesh, f, dressing);
    if (dressing.postSpacing > 0.0f) placePosts(mesh, f, dressing);
    // Rails hang from the post tops, so without posts there are none, whatever railDepth says.
    if (dressing.postSpacing > 0.0f && dressing.railDepth > 0.0f) hangRails(mesh, f, dressing);
    return mesh;
}

} // namespace engine::meshes
