/*
 * Builds road meshes from short centre lines and compares their vertices, normals and uvs with
 * values worked out by hand. Each test makes its own points, calls meshes::roadRibbon once or more
 * and reads the result, so no state is shared and order does not matter. The later checks index
 * vertices by their place in a segment's quad, so they depend on the vertex order as well as on
 * the shape.
 */
#include "engine/render/RoadRibbon.h"
#include "tests/engine/render/MeshTestHelpers.h"
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

using mesh_test::signedVolume;

// Horizontal distance from p to the infinite line through a and b.
float distanceToLine(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    // Works in the xz plane and ignores height. With d of unit length, the 2D cross product is the
    // sideways offset: for a line along +z and p at x = 2.5, d is (0, 1) and the result is 2.5.
    // The points a and b must differ horizontally, or the normalize divides by zero.
    const glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
    const glm::vec2 v(p.x - a.x, p.z - a.z);
    return std::abs(d.x * v.y - d.y * v.x);
}

TEST(RoadRibbonTest, straightRoadSpansItsWidthAndLength) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 10}, {0, 0, 25}};
    const MeshData road = meshes::roadRibbon(line, 3.0f);
    ASSERT_TRUE(road.isConsistent());
    EXPECT_EQ(road.triangleCount(), 4u);
    EXPECT_NEAR(road.bounds.min.x, -3.0f, 1e-5f);
    EXPECT_NEAR(road.bounds.max.x, 3.0f, 1e-5f);
    EXPECT_NEAR(road.bounds.min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(road.bounds.max.z, 25.0f, 1e-5f);
    for (std::size_t i = 0; i < road.positions.size(); ++i) {
        // uv.y is the distance travelled; uv.x runs from the left edge (0) to the right edge (1).
        EXPECT_NEAR(road.uvs[i].y, road.positions[i].z, 1e-4f);
        EXPECT_NEAR(road.uvs[i].x, road.positions[i].x / 6.0f + 0.5f, 1e-5f);
        EXPECT_EQ(road.normals[i], glm::vec3(0, 1, 0));
    }
}

TEST(RoadRibbonTest, rightEdgeIsOnTheRightOfTravelInEveryDirection) {
    // Left-handed, y up: travelling along -x, the right hand points to +z.
    const struct {
        glm::vec3 direction, right;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 0, 1}}};
    for (const auto& c : cases) {
        const std::vector<glm::vec3> line = {glm::vec3(0), c.direction * 8.0f};
        const MeshData road = meshes::roadRibbon(line, 2.0f);
        for (std::size_t i = 0; i < road.positions.size(); ++i) {
            // The line starts at the origin and c.right is a unit vector across it, so the dot
            // product is the signed offset to the right.
            const float side = glm::dot(road.positions[i], c.right);
            EXPECT_NEAR(side, road.uvs[i].x > 0.5f ? 2.0f : -2.0f, 1e-5f);
            EXPECT_GT(road.normals[i].y, 0.99f);
        }
    }
}

TEST(RoadRibbonTest, bendsKeepTheFullWidthAndUvFollowsTheCentreLine) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 10}, {7, 0, 17}, {7, 0, 30}};
    const float halfWidth = 2.5f;
    const MeshData road = meshes::roadRibbon(line, halfWidth);
    ASSERT_EQ(road.triangleCount(), 6u);
    float along = 0.0f;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        // Each segment's quad holds 4 vertices: left k, left k+1, right k+1, right k.
        for (std::size_t v = 0; v < 4; ++v) {
            // Measured against the endless line, so a corner pushed past the segment's end at a
            // bend still has to lie a half width away.
            const glm::vec3 p = road.positions[k * 4 + v];
            EXPECT_NEAR(distanceToLine(p, line[k], line[k + 1]), halfWidth, 1e-4f) << "segment " << k;
        }
        EXPECT_NEAR(road.uvs[k * 4].y, along, 1e-4f);
        // Advanced between the two uv checks: the quad's near edge carries the distance before
        // this segment, its far edge the distance after it.
        along += glm::distance(line[k], line[k + 1]);
        EXPECT_NEAR(road.uvs[k * 4 + 1].y, along, 1e-4f);
    }
    EXPECT_NEAR(along, 10.0f + 7.0f * glm::root_two<float>() + 13.0f, 1e-4f);
}

TEST(RoadRibbonTest, slopesAreFollowedWithNormalsTiltedBackUphill) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 5, 10}};
    const MeshData road = meshes::roadRibbon(line, 1.0f);
    EXPECT_NEAR(road.bounds.max.y, 5.0f, 1e-5f);
    // Perpendicular to the travel direction (0, 5, 10): 5 * 10 - 10 * 5 = 0.
    const glm::vec3 expected = glm::normalize(glm::vec3(0, 10, -5));
    for (const glm::vec3& n : road.normals) EXPECT_NEAR(glm::dot(n, expected), 1.0f, 1e-5f);
    // Distance is measured along the slope, sqrt(25 + 100) or about 11.18, not the 10 covered
    // horizontally.
    EXPECT_NEAR(road.uvs[1].y, std::sqrt(125.0f), 1e-4f);
}

TEST(RoadRibbonTest, thicknessClosesTheSlabBelowTheSurface) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    const MeshData slab = meshes::roadRibbon(line, 2.0f, 0.5f);
    ASSERT_TRUE(slab.isConsistent());
    EXPECT_NEAR(slab.bounds.min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(slab.bounds.max.y, 0.0f, 1e-5f);
    EXPECT_NEAR(signedVolume(slab), 4.0 * 20.0 * 0.5, 1e-3);
}

TEST(RoadRibbonTest, fewerThanTwoDistinctPointsGiveNothing) {
    const std::vector<glm::vec3> one = {{1, 0, 1}};
    const std::vector<glm::vec3> repeated = {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
    EXPECT_TRUE(meshes::roadRibbon(one, 2.0f).empty());
    EXPECT_TRUE(meshes::roadRibbon(repeated, 2.0f).empty());
    EXPECT_TRUE(meshes::roadRibbon({}, 2.0f).empty());
    // The repeated start must add no zero-length quad, leaving one segment of two triangles.
    const std::vector<glm::vec3> withRepeat = {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}};
    EXPECT_EQ(meshes::roadRibbon(withRepeat, 2.0f).triangleCount(), 2u);
}

} // namespace
} // namespace engine
