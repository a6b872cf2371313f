#include "engine/app/TapControl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <utility>

namespace engine {

namespace {

bool isSelfOrBelow(const GameObject* hit, const GameObject& self) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == &self) return true;
    return false;
}

} // namespace

void TapControl::reflect(Fields& f) {
    f("target", target);
    f("targetPath", targetPath);
    f("method", method);
    f("presses", presses_, Access::Private);
}

void TapControl::start() {
    if (target || targetPath.empty()) return;
    target = scene().find(targetPath);
    if (!target)
        debugLog("EXCEPTION: TapControl on \"" + gameObject().path() + "\" finds no object at \"" +
                 targetPath + "\". Check the user documentation.");
}

bool TapControl::isUnder(glm::vec2 screen) const {
    const GameObject& self = gameObject();
    const std::uint32_t mask = 1u << static_cast<unsigned>(self.layer());
    // Cameras that draw the layer, the last drawn (on top) first: the first thing one of them sees
    // under the point is what the finger touched.
    std::array<const Camera*, 16> seeing{};
    std::size_t count = 0;
    for (const Camera* camera : renderScene(engine()).cameras()) {
        if (count == seeing.size() || !camera->drawsLayer(self.layer())) continue;
        const glm::vec4 r = camera->pixelRect();
        if (screen.x < r.x || screen.x > r.x + r.z || screen.y < r.y || screen.y > r.y + r.w) continue;
        seeing[count++] = camera;
    }
    // An insertion sort keeps the list order among equal depths, as a stable sort would, without
    // the buffer a stable sort borrows on every release of the finger.
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && seeing[j - 1]->depth < seeing[j]->depth; --j)
            std::swap(seeing[j - 1], seeing[j]);
    for (std::size_t i = 0; i < count; ++i) {
        const Ray ray = seeing[i]->screenPointToRay(screen);
        RaycastHit hit;
        if (engine().physics().raycast(ray.origin, ray.direction, hit, seeing[i]->farClip, mask))
            return isSelfOrBelow(hit.gameObject(), self);
    }
    return false;
}

void TapControl::update() {
    const Input& input = engine().input();
    if (!input.pointerReleased() || method.empty() || !isUnder(input.pointerPosition())) return;
    // A path that led nowhere presses nothing rather than the button itself.
    GameObject* receiver = target ? target : (targetPath.empty() ? &gameObject() : nullptr);
    if (!receiver) return;
    ++presses_;
    receiver->sendMessage(method);
}

} // namespace engine
