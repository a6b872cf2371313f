/*
 * Checks the geometry that roadRibbon adds to a road: painted lines, posts and rails, and how a
 * dressing is keyed and loaded. Each part gets its own colour, so the tests can pick its triangles
 * or vertices out of the single mesh and measure area, position and facing. Expected values come
 * from plain arithmetic on road length, widths and spacing. The final tests compare MeshShape keys
 * and load a dressed road from a template file.
 */
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshShape.h"
#include "engine/render/RoadRibbon.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// These colours act as labels: the helpers compare them exactly, so each part needs a distinct one
// and the mesh must carry it unchanged.
const glm::vec4 kSurface{0.3f, 0.3f, 0.33f, 1};
const glm::vec4 kPaint{0.95f, 0.95f, 0.9f, 1};
const glm::vec4 kPost{0.9f, 0.1f, 0.1f, 1};
const glm::vec4 kRail{0.6f, 0.6f, 0.65f, 1};

// Total area of the triangles whose first corner has this colour.
float areaColoured(const MeshData& mesh, const glm::vec4& colour) {
    float area = 0;
    // Steps through the index list three at a time. Looking at one corner is enough as long as a
    // triangle has a single colour.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.colours[mesh.indices[i]] != colour) continue;
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        // The cross product's length is the area of the parallelogram on two edges; half of it is
        // the triangle.
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

std::vector<glm::vec3> verticesColoured(const MeshData& mesh, const glm::vec4& colour) {
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        if (mesh.colours[i] == colour) out.push_back(mesh.positions[i]);
    return out;
}

// Sets up a single line and no posts, so paint and surface are what the tests measure.
RoadDressing paintedWith(RoadLine line) {
    RoadDressing d;
    d.surfaceColour = kSurface;
    d.lineColour = kPaint;
    d.lines = {line};
    return d;
}

TEST(RoadDressingTest, linesArePaintedInDashesOfTheirLengthJustAboveTheSurface) {
    // A straight road 100 long along +z, cut into uneven segments so dashes cross segment ends.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 7}, {0, 0, 33}, {0, 0, 64}, {0, 0, 100}};
    // Lines are given as offset, width, dash and gap. Dash 15 with gap 10 repeats every 25, so
    // four dashes of 15 fit in 100 and paint 60; a dash of 0 paints the whole length.
    const struct {
        RoadLine line;
        float paintedLength;
    } cases[] = {
        {{10, 1, 0, 0}, 100},   // unbroken
        {{-10, 1, 10, 10}, 50}, // dashes at 0, 20, 40, 60, 80
        {{0, 0.5f, 15, 10}, 60} // 0, 25, 50, 75: the last one whole
    };
    for (const auto& c : cases) {
        const MeshData road = meshes::roadRibbon(line, 30, 0, paintedWith(c.line));
        ASSERT_TRUE(road.isConsistent());
        EXPECT_NEAR(areaColoured(road, kPaint), c.paintedLength * c.line.width, 1e-3f) << c.line.offset;
        // The surface keeps its full area of 6000 because the paint lies above it and cuts nothing
        // out.
        EXPECT_NEAR(areaColoured(road, kSurface), 60 * 100, 1e-2f);
        for (const glm::vec3& p : verticesColoured(road, kPaint)) {
            // Every painted vertex sits on one of the line's two edges, for example at x = 9.5 or
            // 10.5 for offset 10 and width 1.
            EXPECT_NEAR(std::abs(p.x - c.line.offset), c.line.width * 0.5f, 1e-4f);
            EXPECT_GT(p.y, 0.05f);
            EXPECT_LT(p.y, 0.2f);
        }
    }
}

TEST(RoadDressingTest, dashesFollowTheCentreLineThroughABend) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 40}, {40, 0, 80}, {40, 0, 120}};
    // About 136.57 in all. Six full periods of 20 leave 16.57, which holds a dash of 12, so the
    // expected area is 6 * 12 + 12 = 84 at width 1.
    const float length = 40 + 40 * std::sqrt(2.0f) + 40;
    const MeshData road = meshes::roadRibbon(line, 30, 0, paintedWith({0, 1, 12, 8}));
    // Whole dashes every 20 along the line, the last cut short by the road's end.
    const float whole = std::floor(length / 20);
    const float last = std::min(length - whole * 20, 12.0f);
    EXPECT_NEAR(areaColoured(road, kPaint), whole * 12 + last, 0.05f);
}

TEST(RoadDressingTest, postsStandAtTheirSpacingOnBothSidesTurnedAlongTheRoad) {
    // Along +x, so a post's depth (its z size) lies along x once turned with the road.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    RoadDressing d;
    d.postSpacing = 20;
    d.postOffset = 28;
    d.postSize = {0.5f, 4, 2};
    d.postColour = kPost;
    const MeshData road = meshes::roadRibbon(line, 30, 0, d);
    ASSERT_TRUE(road.isConsistent());
    const std::vector<glm::vec3> corners = verticesColoured(road, kPost);
    // The first post stands half a spacing in, which gives five on each side of 100. A post has 24
    // vertices, four for each of its six faces.
    ASSERT_EQ(corners.size(), 10u * 24u); // posts at 10, 30, 50, 70, 90 on both sides
    for (std::size_t post = 0; post < 10; ++post) {
        Bounds b = Bounds::empty();
        for (std::size_t v = 0; v < 24; ++v) b.encapsulate(corners[post * 24 + v]);
        // Posts come in pairs, one per side, so the integer division gives posts 0 and 1 x = 10,
        // posts 2 and 3 x = 30, and so on. This and the slices of 24 depend on the order in which
        // posts are added to the mesh.
        const float x = 10.0f + 20.0f * static_cast<float>(post / 2);
        EXPECT_NEAR(b.center().x, x, 1e-3f) << post;
        EXPECT_NEAR(std::abs(b.center().z), 28, 1e-3f) << post;
        // The post's size is (0.5, 4, 2), so its depth of 2 shows along x and its width of 0.5
        // along z.
        EXPECT_NEAR(b.size().x, 2, 1e-3f) << post;
        EXPECT_NEAR(b.size().z, 0.5f, 1e-3f) << post;
        EXPECT_NEAR(b.min.y, 0, 1e-4f) << post;
        EXPECT_NEAR(b.max.y, 4, 1e-4f) << post;
    }
}

TEST(RoadDressingTest, railsRunOverThePostTopsWithFacesOutwardAndInward) {
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 60}};
    RoadDressing d;
    d.postSpacing = 30;
    d.postOffset = 20;
    d.postSize = {1, 5, 1};
    d.railDepth = 1.5f;
    d.railColour = kRail;
    const MeshData road = meshes::roadRibbon(line, 25, 0, d);
    ASSERT_TRUE(road.isConsistent());
    const std::vector<glm::vec3> rail = verticesColoured(road, kRail);
    ASSERT_FALSE(rail.empty());
    for (const glm::vec3& p : rail) {
        // The rail is as wide as a post, 1, centred 20 from the middle of the road, so its
        // vertices lie at 19.5 or 20.5 on either side.
        EXPECT_NEAR(std::abs(std::abs(p.x) - 20), 0.5f, 1e-4f);
        // Hangs down by railDepth from the post tops: 5 - 1.5 = 3.5.
        EXPECT_GE(p.y, 3.5f - 1e-4f);
        EXPECT_LE(p.y, 5 + 1e-4f);
    }
    // Per side: an inner and an outer face 60 x 1.5 and a top 60 x 1.
    EXPECT_NEAR(areaColoured(road, kRail), 2 * (2 * 60 * 1.5f + 60), 1e-2f);
    for (std::size_t i = 0; i < road.positions.size(); ++i) {
        // Skips the rail's top, whose normal points up, and leaves the upright faces.
        if (road.colours[i] != kRail || road.normals[i].y > 0.5f) continue;
        const glm::vec3& p = road.positions[i];
        // At x = 19.5 the normal points to -x, and at x = -19.5 to +x. Both products are negative,
        // so the factor -1 makes one check serve both sides.
        const bool inner = std::abs(p.x) < 20;
        // Inner faces look back at the road, outer ones away from it.
        EXPECT_GT(road.normals[i].x * p.x * (inner ? -1.0f : 1.0f), 0.0f) << p.x;
    }
}

// Equal shapes give equal keys, and a change to any dressing value tried here must change the key.
// Otherwise two differently dressed roads would count as the same mesh.
TEST(RoadDressingTest, theDressingIsPartOfTheSharedMeshKey) {
    MeshShape a;
    a.kind = MeshKind::Road;
    a.points = {{0, 0, 0}, {0, 0, 10}};
    MeshShape b = a;
    EXPECT_EQ(a.key(), b.key());
    b.dressing.lines.push_back({10, 1, 5, 5});
    EXPECT_NE(a.key(), b.key());
    MeshShape c = b;
    // Differs from b in the gap of one line alone, so the key has to cover the contents of the
    // lines and not just their number.
    c.dressing.lines[0].gap = 6;
    EXPECT_NE(b.key(), c.key());
    MeshShape d = a;
    d.dressing.surfaceColour = kSurface;
    EXPECT_NE(a.key(), d.key());
    MeshShape e = a;
    e.dressing.postSpacing = 20;
    EXPECT_NE(a.key(), e.key());
}

TEST(RoadDressingTest, aTemplateFileDressesItsRoadByTheseNames) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("lanechase-dressing-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before loadTemplate reads it.
    std::ofstream(file) << R"({"object": {"name": "Road", "components": [{"type": "MeshFilter", "mesh": {
        "kind": "Road", "points": [[0, 0, 0], [100, 0, 0]], "halfWidth": 30,
        "dressing": {"surfaceColour": [0.3, 0.3, 0.33, 1], "lineColour": [0.95, 0.95, 0.9, 1],
                     "lines": [{"offset": -10, "width": 0.9, "dash": 14, "gap": 16}, {"offset": 26.5}],
                     "postSpacing": 24, "postOffset": 29, "postSize": [0.8, 5, 0.8],
                     "postColour": [0.9, 0.1, 0.1, 1], "railDepth": 1.4, "railColour": [0.6, 0.6, 0.65, 1]}}}]}})";
    Engine e;
    e.log().setSink(nullptr);
    registerEngineComponents(e.registry());
    const std::unique_ptr<GameObject> road = SceneFile(e).loadTemplate(file);
    // The template is fully loaded by now, and removing the file here leaves nothing behind if a
    // later check ends the test.
    std::filesystem::remove(file);
    // Refers into the component, so road must stay alive for the checks below.
    const RoadDressing& d = road->getComponent<MeshFilter>()->mesh.dressing;
    EXPECT_EQ(d.surfaceColour, kSurface);
    EXPECT_EQ(d.lineColour, kPaint);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_FLOAT_EQ(d.lines[0].offset, -10);
    EXPECT_FLOAT_EQ(d.lines[0].width, 0.9f);
    EXPECT_FLOAT_EQ(d.lines[0].dash, 14);
    EXPECT_FLOAT_EQ(d.lines[0].gap, 16);
    EXPECT_FLOAT_EQ(d.lines[1].offset, 26.5f);
    EXPECT_FLOAT_EQ(d.lines[1].width, RoadLine{}.width); // unnamed values keep their defaults
    EXPECT_FLOAT_EQ(d.postSpacing, 24);
    EXPECT_FLOAT_EQ(d.postOffset, 29);
    EXPECT_EQ(d.postSize, glm::vec3(0.8f, 5, 0.8f));
    EXPECT_EQ(d.postColour, kPost);
    EXPECT_FLOAT_EQ(d.railDepth, 1.4f);
    EXPECT_EQ(d.railColour, kRail);
    // The mesh built from it carries the paint.
    const MeshData& mesh = *road->getComponent<MeshFilter>()->meshHandle();
    // The test never calls rebuild(), so loading the template must have built the mesh with its
    // dressing.
    EXPECT_GT(areaColoured(mesh, kPaint), 0.0f);
    EXPECT_GT(areaColoured(mesh, kPost), 0.0f);
}

} // namespace
} // namespace engine
