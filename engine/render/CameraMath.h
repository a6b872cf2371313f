#pragma once
#include <glm/glm.hpp>

namespace engine {

enum class ProjectionKind { perspective, orthographic };

// A camera's lens. Left-handed: the camera looks along its local +z, +x is the right of the
// screen and +y its top.
struct Projection {
    ProjectionKind kind = ProjectionKind::perspective;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the view height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1}; // unit length
};

// World to camera space. Scale in the camera's world matrix is ignored.
glm::mat4 viewMatrix(const glm::mat4& cameraToWorld);
// Camera space to clip space, OpenGL depth range (-1..1); aspect is width / height.
glm::mat4 projectionMatrix(const Projection& projection, float aspect);

// x and y run 0..1 over the viewport from its bottom left; z is the depth in front of the camera
// in world units (negative behind it).
glm::vec3 worldToViewportPoint(const glm::mat4& cameraToWorld, const Projection& projection, float aspect,
                               const glm::vec3& world);
// The ray from the camera through a viewport point (0..1 from the bottom left), starting on the
// near plane.
Ray viewportPointToRay(const glm::mat4& cameraToWorld, const Projection& projection, float aspect,
                       const glm::vec2& viewportPoint);

} // namespace engine
