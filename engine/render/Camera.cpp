/*
 * Places a camera on the screen, converts points between world and pixels, and picks the renderers
 * it draws. Enabling lists the camera in the render scene, which is where main() looks for it. The
 * point and ray conversions, and the culling frustum, take their shape from lens() and aspect(),
 * and aspect() comes from the rounded pixelRect(), so all of them agree on the same view.
 */
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Camera::reflect(Fields& f) {
    f("projection", projection);
    f("fieldOfView", fieldOfView);
    f("orthographicSize", orthographicSize);
    f("nearClip", nearClip);
    f("farClip", farClip);
    f("depth", depth);
    f("clearFlags", clearFlags);
    f("backgroundColour", backgroundColour);
    f("cullingMask", cullingMask);
    f("layerCullDistances", layerCullDistances);
    f("rect", rect);
    f("pixelLights", pixelLights);
    f("shadows", shadows);
}

Camera::~Camera() {
    if (listing_.scene) listing_.scene->remove(*this);
}

void Camera::onEnable() {
    renderScene(engine()).add(*this);
}

void Camera::onDisable() {
    if (listing_.scene) listing_.scene->remove(*this);
}

Camera* Camera::main(Engine& engine) {
    const auto& cameras = renderScene(engine).cameras();
    for (Camera* c : cameras)
        if (c->gameObject().compareTag("MainCamera")) return c;
    // No listed camera carries the tag, so the first in the scene's list stands in; null means
    // none is listed.
    return cameras.empty() ? nullptr : cameras.front();
}

bool Camera::drawsLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are refused first.
    if (layer < 0 || layer >= layerCount) return false;
    return (static_cast<std::uint32_t>(cullingMask) >> layer) & 1u;
}

glm::vec4 Camera::pixelRect() const {
    // Without an owner or a scene there is no engine to ask, so a default ScreenInfo gives the
    // size.
    const ScreenInfo screen = hasOwner() && gameObject().scene() ? engine().app().screen : ScreenInfo{};
    const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // Edges are rounded, not widths, so neighbouring views meet without a gap: on a 101 pixel wide
    // screen, halves split at 50.5 become 0 to 51 and 51 to 101.
    const float x0 = std::round(rect.x * size.x), y0 = std::round(rect.y * size.y);
    const float x1 = std::round((rect.x + rect.z) * size.x), y1 = std::round((rect.y + rect.w) * size.y);
    // At least one pixel each way keeps aspect() and screenPointToRay() from dividing by zero.
    return {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.z / r.w;
}

Projection Camera::lens() const {
    return {projection == CameraProjection::Orthographic ? ProjectionKind::orthographic
                                                         : ProjectionKind::perspective,
            fieldOfView, orthographicSize, nearClip, farClip};
}

glm::mat4 Camera::cameraToWorld() const {
    return transform().localToWorld();
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    return engine::worldToViewportPoint(cameraToWorld(), lens(), aspect(), world);
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
    return engine::viewportPointToRay(cameraToWorld(), lens(), aspect(), viewport);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 r = pixelRect();
    const glm::vec3 v = worldToViewportPoint(world);
    // A view starting at x 400 and 400 wide puts viewport x 0.5 at pixel 600; depth passes through
    // unchanged.
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const glm::vec4 r = pixelRect();
    return viewportPointToRay((screen - glm::vec2(r.x, r.y)) / glm::vec2(r.z, r.w));
}

void Camera::visibleRenderers(std::vector<MeshRenderer*>& out) const {
    out.clear();
    if (!hasOwner() || !gameObject().scene()) return;
    RenderScene& scene = renderScene(engine());
    const glm::mat4 world = cameraToWorld();
    const Frustum frustum =
        Frustum::fromViewProjection(projectionMatrix(lens(), aspect()) * viewMatrix(world));
    const glm::vec3 eye(world[3]);
    const float shadowDistance = shadows ? scene.quality().shadowDistance() : 0.0f;
    for (MeshRenderer* r : scene.renderers()) {
        const int layer = r->gameObject().layer();
        if (!drawsLayer(layer)) continue;
        const Bounds box = r->bounds();
        if (box.isEmpty()) continue;
        const float distance = distanceToBounds(box, eye);
        const float layerDistance = layerCullDistances[static_cast<std::size_t>(layer)];
        // With a layer distance of 50, a box 60 away is dropped even under a far clip of 1000;
        // with 0 it is tested against 1000.
        if (distance > (layerDistance > 0 ? layerDistance : farClip)) continue;
        // The test above zero matters when the distance is 0: with shadows off, 0 <= 0 alone would
        // let that blob shadow through.
        if (r->material.shading == Shading::BlobShadow && !(shadowDistance > 0 && distance <= shadowDistance))
            continue;
        if (!frustum.intersects(box)) continue;
        out.push_back(r);
    }
}

} // namespace engine
