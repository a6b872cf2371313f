/*
 * Builds the view and projection matrices and uses them both ways: world points forward to the
 * viewport, viewport points back through the inverse to world rays. Both directions share the same
 * two matrices, so a ray through a projected point passes through the original, up to rounding.
 */
#include "engine/render/CameraMath.h"
#include <glm/ext/matrix_clip_space.hpp>

namespace engine {

glm::mat4 viewMatrix(const glm::mat4& cameraToWorld) {
    glm::mat4 rigid = cameraToWorld;
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(rigid[axis]);
        // Unit axes keep eye space in world units: a camera scaled by 2 would otherwise report
        // half the depth. A zero axis is left alone, since dividing by its length would give NaN.
        const float length = glm::length(column);
        if (length > 0.0f) rigid[axis] = glm::vec4(column / length, 0.0f);
    }
    return glm::inverse(rigid);
}

glm::mat4 projectionMatrix(const Projection& projection, float aspect) {
    if (projection.kind == ProjectionKind::orthographic) {
        const float h = projection.orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, projection.nearClip, projection.farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(projection.fieldOfView), aspect, projection.nearClip,
                                 projection.farClip);
}

glm::vec3 worldToViewportPoint(const glm::mat4& cameraToWorld, const Projection& projection, float aspect,
                               const glm::vec3& world) {
    const glm::vec4 eye = viewMatrix(cameraToWorld) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(projection, aspect) * eye;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, eye.z};
}

Ray viewportPointToRay(const glm::mat4& cameraToWorld, const Projection& projection, float aspect,
                       const glm::vec2& viewportPoint) {
    const glm::mat4 inverse = glm::inverse(projectionMatrix(projection, aspect) * viewMatrix(cameraToWorld));
    // Maps 0..1 to -1..1, so 0.75 becomes 0.5.
    const glm::vec2 ndc = viewportPoint * 2.0f - 1.0f;
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    // Taking the direction between the two planes serves both lenses: perspective rays fan out,
    // orthographic ones stay parallel.
    return {a, glm::normalize(b - a)};
}

} // namespace engine
