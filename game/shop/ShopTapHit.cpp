/*
 * Turns a pointer press into the scene object under it for the shop's items. itemTapStep keeps its
 * place in the caller's tapState and, one call after the press, has castTapRay fill the caller's
 * hit record.
 */
#include "game/shop/ShopTapHit.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace lanechase {

void ShopTapHit::reflect(engine::Fields& f) {
    f("point", point);
    f("normal", normal);
    f("distance", distance);
    f("gameObject", gameObject);
}

engine::GameObject* castTapRay(engine::Engine& engine, const engine::Camera* camera, ShopTapHit& hit) {
    // Cleared first, so a missing camera or a ray that meets nothing leaves an empty record, not
    // the previous tap's object.
    hit = ShopTapHit{};
    if (!camera) return nullptr;
    const engine::Ray ray = camera->screenPointToRay(engine.input().pointerPosition());
    engine::RaycastHit rh;
    if (!engine.physics().raycast(ray.origin, ray.direction, rh)) return nullptr;
    hit = ShopTapHit{rh.point, rh.normal, rh.distance, rh.gameObject()};
    return hit.gameObject;
}

engine::GameObject* itemTapStep(engine::Engine& engine, const engine::Camera* camera, int& tapState,
                                ShopTapHit& hit) {
    const engine::Input& input = engine.input();
    if (input.pointerPressed() && tapState == 0) {
        tapState = 1;
    } else if (tapState == 2) {
        if (input.pointerReleased()) tapState = 0;
    } else if (tapState == 1) {
        // Moves on before the cast, so a press gets one ray whether or not it hits.
        tapState = 2;
        return castTapRay(engine, camera, hit);
    }
    return nullptr;
}

} // namespace lanechase
