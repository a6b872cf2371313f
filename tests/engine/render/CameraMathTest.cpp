/*
 * Tests the camera matrix functions on plain matrices and lenses, with no scene behind them. In
 * camera space x is right, y is up and z is forward. Viewport points run from 0 to 1 with the
 * centre at 0.5, and their z is the distance ahead, negative behind the camera. The tests project
 * known points, and the last one also turns a projected point back into a ray.
 */
#include "engine/render/CameraMath.h"
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Each factor is multiplied on the right, so a point is pitched first, then yawed, then moved.
// Pitch therefore turns about the camera's own right axis, whatever the yaw.
glm::mat4 camera(const glm::vec3& position, float yawDegrees, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1), position);
    m = glm::rotate(m, glm::radians(yawDegrees), {0, 1, 0});
    return glm::rotate(m, glm::radians(pitchDegrees), {1, 0, 0});
}

// Sets both the field of view and the orthographic size, so the same values serve either kind.
Projection lens(ProjectionKind kind) {
    Projection p;
    p.kind = kind;
    p.fieldOfView = 60.0f;
    p.orthographicSize = 5.0f;
    p.nearClip = 0.5f;
    p.farClip = 200.0f;
    return p;
}

TEST(CameraMathTest, cameraSpaceRightAndUpLandOnTheScreensRightAndTop) {
    for (ProjectionKind kind : {ProjectionKind::perspective, ProjectionKind::orthographic}) {
        for (float yaw : {0.0f, 90.0f, -135.0f}) {
            SCOPED_TRACE(yaw);
            const glm::mat4 cam = camera({3, 2, -4}, yaw, 10.0f);
            // The columns of a camera-to-world matrix are its right, up and forward axes, followed
            // by its position.
            const glm::vec3 eye(cam[3]), right(cam[0]), up(cam[1]), forward(cam[2]);
            const glm::vec3 ahead = eye + forward * 10.0f;
            const glm::vec3 centre = worldToViewportPoint(cam, lens(kind), 0.5625f, ahead);
            const glm::vec3 toRight = worldToViewportPoint(cam, lens(kind), 0.5625f, ahead + right * 1.5f);
            const glm::vec3 above = worldToViewportPoint(cam, lens(kind), 0.5625f, ahead + up * 1.5f);
            EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
            EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
            EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
            // For the perspective lens the half width at 10 ahead is 10 * tan(30) * 0.5625 = 3.25,
            // so 1.5 to the right lands near 0.5 + 0.5 * 1.5 / 3.25 = 0.73.
            EXPECT_GT(toRight.x, 0.55f);
            EXPECT_NEAR(toRight.y, 0.5f, 1e-5f);
            EXPECT_GT(above.y, 0.55f);
            EXPECT_NEAR(above.x, 0.5f, 1e-5f);
        }
    }
}

TEST(CameraMathTest, clipSpaceOfAPointOnTheCameraRightHasPositiveX) {
    const glm::mat4 projection = projectionMatrix(lens(ProjectionKind::perspective), 1.0f);
    const glm::vec4 clip = projection * glm::vec4(2, 0, 10, 1);
    EXPECT_GT(clip.x / clip.w, 0.0f);
    // Depth runs -1 at the near plane to +1 at the far plane in front of the camera.
    const glm::vec4 nearPoint = projection * glm::vec4(0, 0, 0.5f, 1);
    // The depths 0.5 and 200 are the clip distances set in lens() and must change with them.
    const glm::vec4 farPoint = projection * glm::vec4(0, 0, 200.0f, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
}

TEST(CameraMathTest, aTurnToTheRightShowsTheOldRightAhead) {
    // Turned 90 degrees about y, the camera looks along world +x and its right is world -z.
    const glm::mat4 cam = camera(glm::vec3(0), 90.0f);
    const Projection p = lens(ProjectionKind::perspective);
    const glm::vec3 ahead = worldToViewportPoint(cam, p, 1.0f, {10, 0, 0});
    const glm::vec3 onRight = worldToViewportPoint(cam, p, 1.0f, {10, 0, -3});
    const glm::vec3 behind = worldToViewportPoint(cam, p, 1.0f, {-10, 0, 0});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_GT(onRight.x, 0.5f);
    // The sign of z is what tells a caller that a point is behind; x and y alone do not show it.
    EXPECT_LT(behind.z, 0.0f);
}

TEST(CameraMathTest, scaleOnTheCameraIsIgnored) {
    const glm::mat4 cam = camera({1, 2, 3}, 30.0f);
    // The scale is applied on the right, so it stretches the three axis columns and leaves the
    // position alone.
    const glm::mat4 scaled = glm::scale(cam, {2, 3, 0.5f});
    const glm::mat4 a = viewMatrix(cam), b = viewMatrix(scaled);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f);
}

TEST(CameraMathTest, viewportRaysPassThroughThePointsThatProjectThere) {
    for (ProjectionKind kind : {ProjectionKind::perspective, ProjectionKind::orthographic}) {
        const glm::mat4 cam = camera({0, 4, -6}, 20.0f, 15.0f);
        const Projection p = lens(kind);
        const glm::vec3 target(2, 1, 9);
        const glm::vec3 screen = worldToViewportPoint(cam, p, 0.6f, target);
        // Only x and y are handed over; the depth is dropped, so the ray has to pass through every
        // point that projects there.
        const Ray ray = viewportPointToRay(cam, p, 0.6f, glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toTarget = target - ray.origin;
        // The dot product gives the distance along the ray to the point nearest the target, which
        // holds only because the direction has unit length.
        const glm::vec3 closest = ray.origin + ray.direction * glm::dot(toTarget, ray.direction);
        EXPECT_LT(glm::distance(closest, target), 1e-3f);
        EXPECT_GT(glm::dot(toTarget, ray.direction), 0.0f);
    }
    const glm::mat4 cam = camera({0, 0, 0}, 0.0f);
    const Ray centre = viewportPointToRay(cam, lens(ProjectionKind::perspective), 1.0f, {0.5f, 0.5f});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    // The ray starts on the near plane at 0.5, not at the eye.
    EXPECT_NEAR(centre.origin.z, 0.5f, 1e-4f);
}

} // namespace
} // namespace engine
