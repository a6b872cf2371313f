/*
 * Checks the generated meshes and the MeshData operations on them by geometry, without a graphics
 * context. A shared table of shapes feeds the general tests, which compare stored normals with the
 * triangle winding and measure enclosed volume through the mesh test helpers. Further tests pin
 * down vertex counts, bounds, texture coordinates and minimum segment counts. The last ones cover
 * appending under a mirroring transform and the detection of broken arrays.
 */
#include "engine/render/MeshBuilder.h"
#include "tests/engine/render/MeshTestHelpers.h"
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using mesh_test::signedVolume;
using mesh_test::triangleCross;

// Pairs a builder with the name shown on failure. `closed` marks shapes that enclose a volume,
// since outward facing has no meaning for a flat sheet.
struct Shape {
    std::string name;
    std::function<MeshData()> build;
    bool closed;
};

// The order matters: the volume test takes entries 0, 1 and 2 as box, cylinder and sphere, with
// the dimensions given here.
std::vector<Shape> shapes() {
    return {
        {"box",
         [] {
             return meshes::box({2, 3, 4});
         },
         true},
        {"cylinder", [] { return meshes::cylinder(1.5f, 2.0f, 7); }, true},
        {"sphere", [] { return meshes::sphere(2.0f, 5, 9); }, true},
        {"plane", [] { return meshes::plane(4, 6, 3); }, false},
        {"quad", [] { return meshes::quad(2, 1); }, false},
    };
}

TEST(MeshBuilderTest, everyShapeIsConsistentWithUnitNormalsThatAgreeWithTheWinding) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const MeshData mesh = shape.build();
        // These are fatal assertions because the loops below index the arrays without checks of
        // their own.
        ASSERT_TRUE(mesh.isConsistent());
        ASSERT_FALSE(mesh.empty());
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
        for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            // The direction comes from the corner order alone, so it is independent of the stored
            // normals. A triangle without area would normalise to NaN, and the comparison below
            // would then fail.
            const glm::vec3 face = glm::normalize(triangleCross(mesh, i));
            for (std::size_t k = 0; k < 3; ++k) {
                // Flat shading: every corner carries the face's own normal.
                EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[i + k]]), 0.999f) << "triangle " << i / 3;
            }
        }
    }
}

TEST(MeshBuilderTest, closedShapesFaceOutwardAndEncloseTheirVolume) {
    const double boxVolume = 2.0 * 3.0 * 4.0;
    // A 7-sided prism inscribed in the circle.
    const double prismVolume = 7.0 / 2.0 * 1.5 * 1.5 * std::sin(glm::two_pi<double>() / 7.0) * 2.0;
    // The 8.0 is the sphere's radius of 2 cubed, giving about 33.5.
    const double ballVolume = 4.0 / 3.0 * glm::pi<double>() * 8.0;
    const std::vector<Shape> all = shapes();
    // A face wound inward would subtract from the sum, so matching 24 also confirms the winding.
    EXPECT_NEAR(signedVolume(all[0].build()), boxVolume, 1e-4);
    EXPECT_NEAR(signedVolume(all[1].build()), prismVolume, 1e-4);
    const double sphereVolume = signedVolume(all[2].build());
    // The vertices lie on the sphere and the flat facets cut inside it, so the volume must fall
    // short of the ball's. Half the ball is a loose lower bound for this coarse mesh.
    EXPECT_GT(sphereVolume, 0.5 * ballVolume);
    EXPECT_LT(sphereVolume, ballVolume);
    for (const Shape& shape : all) {
        if (!shape.closed) continue;
        SCOPED_TRACE(shape.name);
        const MeshData mesh = shape.build();
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 centroid =
                (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                 mesh.positions[mesh.indices[i + 2]]) /
                3.0f;
            // The closed shapes are convex and centred on the origin, so an outward normal points
            // the same way as the vector from the origin to its triangle. Testing triangles one by
            // one names the culprit, which the summed volume cannot.
            EXPECT_GT(glm::dot(mesh.normals[mesh.indices[i]], centroid), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshBuilderTest, boxHasFourVerticesPerFaceAndItsSizeAsBounds) {
    const MeshData box = meshes::box({2, 3, 4});
    EXPECT_EQ(box.vertexCount(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    EXPECT_EQ(box.bounds.min, glm::vec3(-1, -1.5f, -2));
    EXPECT_EQ(box.bounds.max, glm::vec3(1, 1.5f, 2));
    // Second index 0 counts faces towards the negative side of an axis, 1 those towards the
    // positive side.
    int perAxis[3][2] = {};
    // The four vertices of a face sit next to each other and share a normal, so a step of 4
    // samples the 24 vertices once per face.
    for (std::size_t i = 0; i < box.normals.size(); i += 4) {
        const glm::vec3 n = box.normals[i];
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(n[axis]) > 0.99f) ++perAxis[axis][n[axis] > 0 ? 1 : 0];
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(perAxis[axis][0], 1) << "axis " << axis;
        EXPECT_EQ(perAxis[axis][1], 1) << "axis " << axis;
    }
}

TEST(MeshBuilderTest, cylinderSphereAndPlaneHaveTheirSizes) {
    const MeshData cylinder = meshes::cylinder(1.5f, 2.0f, 8);
    // Four vertices for each of the 8 side quads and nine for each of the two caps: 32 + 18 = 50.
    EXPECT_EQ(cylinder.vertexCount(), 8u * 4 + 2 * 9);
    EXPECT_EQ(cylinder.triangleCount(), 8u * 2 + 2 * 8);
    EXPECT_NEAR(cylinder.bounds.max.x, 1.5f, 1e-5f);
    EXPECT_NEAR(cylinder.bounds.min.y, -1.0f, 1e-5f);
    EXPECT_NEAR(cylinder.bounds.max.y, 1.0f, 1e-5f);

    const MeshData sphere = meshes::sphere(2.0f, 5, 9);
    for (const glm::vec3& p : sphere.positions) EXPECT_NEAR(glm::length(p), 2.0f, 1e-5f);
    EXPECT_NEAR(sphere.bounds.max.y, 2.0f, 1e-5f);
    EXPECT_NEAR(sphere.bounds.min.y, -2.0f, 1e-5f);

    const MeshData plane = meshes::plane(4, 6, 3);
    // Three segments each way make a shared grid of 4 x 4 vertices and 9 cells of two triangles.
    EXPECT_EQ(plane.vertexCount(), 16u);
    EXPECT_EQ(plane.triangleCount(), 18u);
    EXPECT_EQ(plane.bounds.min, glm::vec3(-2, 0, -3));
    EXPECT_EQ(plane.bounds.max, glm::vec3(2, 0, 3));
    for (const glm::vec3& n : plane.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(MeshBuilderTest, quadFacesACameraLookingAlongPlusZWithUvOriginBottomLeft) {
    const MeshData quad = meshes::quad(2, 1);
    EXPECT_EQ(quad.vertexCount(), 4u);
    for (const glm::vec3& n : quad.normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    for (std::size_t i = 0; i < quad.positions.size(); ++i) {
        // With width 2, x = -1 maps to u = 0 and x = 1 to u = 1. The height is 1, so y needs just
        // the shift by a half.
        EXPECT_FLOAT_EQ(quad.uvs[i].x, quad.positions[i].x / 2.0f + 0.5f);
        EXPECT_FLOAT_EQ(quad.uvs[i].y, quad.positions[i].y + 0.5f);
    }
}

TEST(MeshBuilderTest, tooFewSegmentsAreRaisedToTheMinimum) {
    // The minimum is 3 segments for a cylinder, 2 and 3 for the sphere's two counts, and one cell
    // for a plane.
    EXPECT_EQ(meshes::cylinder(1, 1, 1).vertexCount(), meshes::cylinder(1, 1, 3).vertexCount());
    EXPECT_EQ(meshes::sphere(1, 0, 0).vertexCount(), meshes::sphere(1, 2, 3).vertexCount());
    EXPECT_EQ(meshes::plane(1, 1, 0).vertexCount(), 4u);
}

TEST(MeshDataTest, appendMovesVerticesAndKeepsMirroredFacesOutward) {
    MeshData combined = meshes::box({1, 1, 1});
    // The scale acts before the translation: x from -0.5 to 0.5 becomes 1 to -1, then 6 to 4.
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1), {5, 0, 0}), {-2, 1, 1});
    combined.append(meshes::box({1, 1, 1}), mirrored);
    ASSERT_TRUE(combined.isConsistent());
    EXPECT_EQ(combined.vertexCount(), 48u);
    // Mirroring reverses the winding, so append has to turn the triangles round again. Otherwise
    // the second box would count as -2 and the sum would be -1.
    EXPECT_NEAR(signedVolume(combined), 1.0 + 2.0, 1e-4);
    EXPECT_NEAR(combined.bounds.max.x, 6.0f, 1e-5f);
    EXPECT_NEAR(combined.bounds.min.x, -0.5f, 1e-5f);
    // Vertices from 24 on belong to the appended box, whose normals must stay unit length despite
    // the stretch by 2.
    for (std::size_t i = 24; i < combined.normals.size(); ++i)
        EXPECT_NEAR(glm::length(combined.normals[i]), 1.0f, 1e-5f);
}

TEST(MeshDataTest, inconsistentArraysAndIndicesAreDetected) {
    MeshData mesh = meshes::quad(1, 1);
    EXPECT_TRUE(mesh.isConsistent());
    mesh.uvs.pop_back();
    EXPECT_FALSE(mesh.isConsistent());
    // Leaving out the texture coordinates altogether is allowed; having some but not one per
    // vertex is not.
    mesh.uvs.clear();
    EXPECT_TRUE(mesh.isConsistent());
    // Index 4 is one past the last vertex, and it also leaves an incomplete triangle. The two
    // valid indices added next complete the triple, so the second check fails for the range alone.
    mesh.indices.push_back(4);
    EXPECT_FALSE(mesh.isConsistent());
    mesh.indices.push_back(0);
    mesh.indices.push_back(1);
    EXPECT_FALSE(mesh.isConsistent());
}

} // namespace
} // namespace engine
