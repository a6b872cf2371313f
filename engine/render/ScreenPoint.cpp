/*
 * Projects one world point for the object through the scene's cameras, highest depth first, and
 * returns the first projection that passes the layer, clip distance and pixel rectangle tests.
 */
#include "engine/render/ScreenPoint.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <vector>

namespace engine {

std::optional<glm::vec2> screenPointOf(Engine& engine, const GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    glm::vec3 point = object.transform().position();
    if (const auto* renderer = object.getComponent<MeshRenderer>())
        if (const Bounds box = renderer->bounds(); !box.isEmpty()) point = box.center();

    std::vector<Camera*> cameras = renderScene(engine).cameras();
    // Stable, so cameras of equal depth keep the order in which the scene lists them and the
    // answer does not flicker between them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (const Camera* camera : cameras) {
        if (!camera->drawsLayer(object.layer())) continue;
        const glm::vec3 screen = camera->worldToScreenPoint(point);
        const glm::vec4 r = camera->pixelRect();
        if (screen.z < camera->nearClip || screen.z > camera->farClip) continue;
        // r is x, y, width, height: (100, 0, 200, 50) accepts x from 100 to 300, both edges
        // included.
        if (screen.x < r.x || screen.x > r.x + r.z || screen.y < r.y || screen.y > r.y + r.w) continue;
        return glm::vec2(screen);
    }
    return std::nullopt;
}

} // namespace engine
