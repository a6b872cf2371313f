/*
 * Tests the camera component inside an engine scene: world points to screen pixels, rays back from
 * those pixels, the pixel rectangle and the choice of the main camera. The parameterised tests
 * repeat the same checks for perspective and orthographic lenses, over the full screen and in part
 * of it. A further test joins drawing and physics by casting rays through the places where boxes
 * appear.
 */
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace rendertest {
namespace {

using engine::Camera;
using engine::CameraProjection;

// One lens to test. The rect is x, y, width and height as fractions of the screen, and euler is in
// degrees. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct LensCase {
    const char* name;
    CameraProjection projection;
    glm::vec4 rect;
    glm::vec3 euler;
};

class CameraProjectionTest : public ::testing::TestWithParam<LensCase> {
protected:
    RenderTestScene t;
};

TEST_P(CameraProjectionTest, screenPointsAndRaysAreInverse) {
    const LensCase& c = GetParam();
    Camera& camera = t.camera("cam", {2, 5, -10}, c.euler);
    camera.projection = c.projection;
    camera.orthographicSize = 6;
    camera.rect = c.rect;
    for (const glm::vec3 world : {glm::vec3(2, 5, 0), glm::vec3(-3, 1, 12), glm::vec3(6, 8, 40)}) {
        SCOPED_TRACE(::testing::Message() << "world " << world.x << "," << world.y << "," << world.z);
        const glm::vec3 screen = camera.worldToScreenPoint(world);
        // Fatal for this case, since a point behind the camera does not lie on the forward ray
        // through its screen position.
        ASSERT_GT(screen.z, 0);
        const engine::Ray ray = camera.screenPointToRay(glm::vec2(screen));
        // The point lies on the ray through its own screen point.
        const glm::vec3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
        // The tolerance grows with depth because a small error in the screen position spreads
        // along the ray: about 0.011 at 10 ahead, 0.051 at 50.
        EXPECT_NEAR(glm::distance(along, world), 0.0f, 1e-3f * (1.0f + screen.z));
        // And the ray starts on the near plane, in front of the camera.
        EXPECT_NEAR(glm::dot(ray.origin - camera.transform().position(), camera.transform().forward()),
                    camera.nearClip, 1e-3f);
    }
}

TEST_P(CameraProjectionTest, theViewportCentreLooksAlongTheCameraAndRightIsRight) {
    const LensCase& c = GetParam();
    Camera& camera = t.camera("cam", {0, 3, 0}, c.euler);
    camera.projection = c.projection;
    camera.rect = c.rect;
    // Holds x, y, width and height in pixels, so the centre is the corner plus half the size. On a
    // 1080 x 1920 screen the rect {0.5, 0.25, 0.5, 0.5} has its centre at 540 + 270 = 810 across
    // and 480 + 480 = 960 up.
    const glm::vec4 r = camera.pixelRect();
    const glm::vec3 ahead = camera.transform().position() + camera.transform().forward() * 20.0f;
    const glm::vec3 centre = camera.worldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, r.x + r.z / 2, 0.01f);
    EXPECT_NEAR(centre.y, r.y + r.w / 2, 0.01f);
    EXPECT_NEAR(centre.z, 20.0f, 1e-3f);
    const glm::vec3 right = camera.worldToScreenPoint(ahead + camera.transform().right());
    const glm::vec3 up = camera.worldToScreenPoint(ahead + camera.transform().up());
    EXPECT_GT(right.x, centre.x);
    EXPECT_GT(up.y, centre.y);
    const glm::vec3 behind =
        camera.worldToScreenPoint(camera.transform().position() - camera.transform().forward());
    EXPECT_LT(behind.z, 0);
}

// The rects that do not start at zero make sure the offset of the viewport is added when
// projecting and taken off again when making rays.
INSTANTIATE_TEST_SUITE_P(
    Lenses, CameraProjectionTest,
    ::testing::Values(
        LensCase{"perspective", CameraProjection::Perspective, {0, 0, 1, 1}, {10, 0, 0}},
        LensCase{"perspectiveTurned", CameraProjection::Perspective, {0, 0, 1, 1}, {-5, 30, 0}},
        LensCase{"perspectiveInARect", CameraProjection::Perspective, {0.5f, 0.25f, 0.5f, 0.5f}, {0, -20, 0}},
        LensCase{"orthographic", CameraProjection::Orthographic, {0, 0, 1, 1}, {20, 0, 0}},
        LensCase{"orthographicInARect", CameraProjection::Orthographic, {0, 0.5f, 1, 0.5f}, {0, 45, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraScreenTest, theScreenIsTheApplicationsScreen) {
    RenderTestScene t;
    t.e.app().screen = {540, 960, 160};
    Camera& camera = t.camera("cam", {0, 0, 0});
    camera.rect = {0.25f, 0, 0.5f, 0.5f};
    // 0.25 * 540 = 135 and 0.5 * 540 = 270 across; 0.5 * 960 = 480 up.
    EXPECT_EQ(camera.pixelRect(), glm::vec4(135, 0, 270, 480));
    EXPECT_FLOAT_EQ(camera.aspect(), 270.0f / 480.0f);
}

// What the camera sees at a screen point is what a ray from that point hits.
TEST(CameraRayTest, aRayThroughWhereAnObjectIsDrawnHitsThatObject) {
    RenderTestScene t;
    Camera& camera = t.camera("cam", {0, 4, -10}, {12, 0, 0});
    t.box("Left", {-3, 1, 6}, {1.5f, 2, 1.5f});
    t.box("Middle", {0, 1, 10}, {1.5f, 2, 1.5f});
    t.box("Right", {3, 1, 6}, {1.5f, 2, 1.5f});
    // A wall of 40 by 40 behind the three boxes, there to catch the rays that miss them.
    t.box("Far", {0, 1, 60}, {40, 40, 1});
    t.e.frame(1.0f / 60);
    for (const char* name : {"Left", "Middle", "Right"}) {
        SCOPED_TRACE(name);
        engine::GameObject* o = t.e.scene().find(name);
        // The position comes from the renderer's bounds and the hit from the physics world, so the
        // test fails if the two disagree on where a box is.
        const engine::Bounds box = o->getComponent<engine::MeshRenderer>()->bounds();
        // The centre and points near the edges of the drawn box.
        for (const glm::vec3 offset : {glm::vec3(0), glm::vec3(0.6f, 0.8f, 0), glm::vec3(-0.6f, -0.8f, 0)}) {
            // The boxes are 1.5 wide and 2 high, so offsets of 0.6 and 0.8 stay inside the half
            // sizes of 0.75 and 1.
            const glm::vec3 screen = camera.worldToScreenPoint(box.center() + offset);
            const engine::Ray ray = camera.screenPointToRay(glm::vec2(screen));
            engine::RaycastHit hit;
            ASSERT_TRUE(t.e.physics().raycast(ray.origin, ray.direction, hit));
            EXPECT_EQ(hit.gameObject(), o);
        }
    }
    // Beside the boxes the ray goes on to the far wall.
    const glm::vec3 gap = camera.worldToScreenPoint({-1.5f, 1, 8});
    // x = -1.5 falls between Left, which ends at -2.25, and Middle, which begins at -0.75.
    const engine::Ray ray = camera.screenPointToRay(glm::vec2(gap));
    engine::RaycastHit hit;
    ASSERT_TRUE(t.e.physics().raycast(ray.origin, ray.direction, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Far");
}

TEST(CameraMainTest, theTaggedCameraIsMainElseTheFirstEnabled) {
    RenderTestScene t;
    EXPECT_EQ(Camera::main(t.e), nullptr);
    Camera& first = t.camera("First", {0, 0, 0});
    Camera& tagged = t.camera("Tagged", {0, 0, 0});
    // Neither camera has the tag yet, so the one created first is chosen.
    EXPECT_EQ(Camera::main(t.e), &first);
    tagged.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(t.e), &tagged);
    // The tag counts only while the camera is enabled; otherwise the choice falls back to an
    // enabled one.
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(t.e), &first);
    first.gameObject().setActive(false);
    // One camera is disabled and the other sits on an inactive object, so neither qualifies and
    // the result is null.
    EXPECT_EQ(Camera::main(t.e), nullptr);
    tagged.setEnabled(true);
    EXPECT_EQ(Camera::main(t.e), &tagged);
}

} // namespace
} // namespace rendertest
