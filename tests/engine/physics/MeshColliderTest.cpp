/*
 * These tests give MeshCollider components a triangle mesh, either through setMesh or by filling
 * the fields, and check what rays and a moving body find there. The helper grid builds larger
 * meshes from a height function, so the expected height at a point comes from the same formula as
 * the mesh. Rays ask the physics world directly, mostly without a frame in between, while contacts
 * and the emptied index list are checked after e.frame. Each test gets its own fixture and so its
 * own engine.
 */
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::MeshCollider;
using engine::RaycastHit;

namespace {

constexpr float kTolerance = 1e-3f;

// A grid of columns x rows quads (two triangles each) over [0, columns] x [0, rows], its height
// given by `height`, wound to face up.
void grid(MeshCollider& mesh, int columns, int rows, float (*height)(float, float)) {
    // Holds (columns + 1) * (rows + 1) vertices, x running fastest, because neighbouring quads
    // share their corners. A 100 x 50 grid has 101 * 51 = 5151.
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z <= rows; ++z)
        for (int x = 0; x <= columns; ++x) {
            const auto fx = static_cast<float>(x), fz = static_cast<float>(z);
            positions.push_back({fx, height(fx, fz), fz});
        }
    // Must match the push order above: one row is columns + 1 vertices long, so with 4 columns
    // at(1, 2) is 2 * 5 + 1 = 11.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (columns + 1) + x); };
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            // The order decides which side can be hit. The edges (0, 0, 1) and (1, 0, 1) have the
            // cross product (0, 1, 0), which is up; swapping two indices would turn the face down.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    mesh.setMesh(positions, indices);
}

// A plane, so every triangle of the grid lies exactly on it and the formula also holds between the
// vertices.
float slope(float x, float z) {
    return 0.1f * x + 0.05f * z + 1;
}

struct MeshColliderTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override { testsupport::quiet(e); }
    bool down(glm::vec3 from, RaycastHit& hit) { return e.physics().raycast(from, {0, -1, 0}, hit); }
};

TEST_F(MeshColliderTest, GroundOfTwoTrianglesIsHitFromAboveOnly) {
    GameObject& ground = e.scene().createObject("Ground");
    ground.transform().setPosition({0, 2, 0});
    auto& mesh = ground.addComponent<MeshCollider>();
    // Also wound to face up. The mesh is flat at local y = 0, so the hits at y = 2 come from the
    // object's position.
    const std::vector<glm::vec3> corners = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    const std::vector<std::uint32_t> triangles = {0, 1, 2, 0, 2, 3};
    mesh.setMesh(corners, triangles);

    RaycastHit hit;
    // The first ray meets the diagonal x = z that both triangles share, the second falls in
    // triangle 0 2 3 and the third in 0 1 2. A gap along the shared edge would show in the first.
    for (const glm::vec3 at : {glm::vec3(0, 10, 0), glm::vec3(9, 10, -9), glm::vec3(-3, 5, 7)}) {
        ASSERT_TRUE(down(at, hit));
        EXPECT_EQ(hit.gameObject(), &ground);
        EXPECT_NEAR(hit.point.y, 2, kTolerance);
        EXPECT_NEAR(hit.distance, at.y - 2, kTolerance);
        EXPECT_NEAR(hit.normal.y, 1, kTolerance);
    }
    EXPECT_FALSE(down({11, 10, 0}, hit)) << "beside the mesh";
    EXPECT_FALSE(e.physics().raycast({0, -5, 0}, {0, 1, 0}, hit)) << "the back of the faces";
}

TEST_F(MeshColliderTest, TenThousandTriangleGridIsHitAtItsHeight) {
    GameObject& ground = e.scene().createObject("Ground");
    auto& mesh = ground.addComponent<MeshCollider>();
    grid(mesh, 100, 50, &slope);
    // 100 * 50 quads * 2 triangles * 3 indices; setMesh shows its result in the public field.
    ASSERT_EQ(mesh.triangles.size(), 30000u);
    ground.setLayer(9);

    RaycastHit hit;
    // Besides points inside a triangle, (0.5, 0.5) lies on a quad's diagonal and (63, 25) on a
    // vertex shared by several triangles.
    for (const glm::vec2 xz :
         {glm::vec2(0.5f, 0.5f), glm::vec2(37.3f, 12.9f), glm::vec2(99.9f, 49.1f), glm::vec2(63.f, 25.f)}) {
        ASSERT_TRUE(e.physics().linecast({xz.x, 100, xz.y}, {xz.x, -100, xz.y}, hit, 1u << 9));
        EXPECT_NEAR(hit.point.y, slope(xz.x, xz.y), kTolerance) << xz.x << ", " << xz.y;
        // The plane y = 0.1x + 0.05z + 1 has the normal (-0.1, 1, -0.05) before normalizing. A dot
        // product of 1 means both unit vectors point the same way.
        const glm::vec3 n = glm::normalize(glm::vec3(-0.1f, 1, -0.05f));
        EXPECT_NEAR(glm::dot(hit.normal, n), 1, 1e-4f);
    }

    // Moved and stretched: heights double, the normal leans as the stretched surface does.
    ground.transform().setPosition({0, 3, 0});
    ground.transform().setLocalScale({1, 2, 1});
    ASSERT_TRUE(down({37.3f, 100, 12.9f}, hit));
    // slope gives 3.73 + 0.645 + 1 = 5.375, so the hit is at 3 + 2 * 5.375 = 13.75. Doubled
    // heights also double the x and z parts of the normal below.
    EXPECT_NEAR(hit.point.y, 3 + 2 * slope(37.3f, 12.9f), kTolerance);
    EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(glm::vec3(-0.2f, 1, -0.1f))), 1, 1e-4f);
}

TEST_F(MeshColliderTest, MeshFromFieldsAndReplacedAtRunTime) {
    GameObject& ground = e.scene().createObject("Ground");
    ground.setActive(false);
    auto& mesh = ground.addComponent<MeshCollider>();
    // As a scene file gives them; the triangle with a stray index is left out.
    mesh.vertices = {{0, 1, 0}, {0, 1, 4}, {4, 1, 4}, {4, 1, 0}};
    // Index 7 is past the four vertices. What remains is the half where x < z, which holds (1, 3)
    // but not (3, 1).
    mesh.triangles = {0, 1, 2, 0, 2, 7};
    ground.setActive(true);
    RaycastHit hit;
    ASSERT_TRUE(down({1, 5, 3}, hit));
    EXPECT_NEAR(hit.point.y, 1, kTolerance);
    EXPECT_FALSE(down({3, 5, 1}, hit)) << "under the left-out triangle";

    // The new mesh is hit without a frame in between. The lambda captures nothing, so it converts
    // to the plain function pointer grid takes.
    grid(mesh, 4, 4, [](float, float) { return -2.0f; });
    ASSERT_TRUE(down({3, 5, 1}, hit));
    EXPECT_NEAR(hit.point.y, -2, kTolerance);

    mesh.triangles.clear();
    // The field was changed directly, not through setMesh, so a frame runs before the ray asks
    // again.
    e.frame(0.02f);
    EXPECT_FALSE(down({3, 5, 1}, hit)) << "an empty mesh is hit nowhere";
}

TEST_F(MeshColliderTest, ABodyTouchingTheGroundCollidesOnce) {
    GameObject& ground = e.scene().createObject("Ground");
    grid(ground.addComponent<MeshCollider>(), 10, 10, [](float, float) { return 0.0f; });
    GameObject& rider = physicstest::bodyObject(e, "Rider", {5, 2, 5});
    auto& log = *rider.getComponent<physicstest::ContactLog>();
    for (int k = 1; k <= 9; ++k) { // the bottom reaches the ground at k = 7.5
        rider.transform().setPosition({5 + 0.2f * k, 2 - 0.2f * k, 5});
        e.frame(0.02f);
    }
    // The box spans several triangles and still touches at k = 9, yet the mesh counts as one
    // collider and its pair starts once, at k = 8.
    EXPECT_EQ(log.events, (std::vector<std::string>{"collide Ground"}));
    EXPECT_NEAR(log.lastCollision.normal.y, 1, 1e-3f);
}

} // namespace
