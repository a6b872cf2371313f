#pragma once
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class Engine;
class GameObject;
} // namespace engine

namespace lanechase {

// What the last tap ray of a shop page or item hit.
struct ShopTapHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    engine::GameObject* gameObject = nullptr; // null when the ray hit nothing
    void reflect(engine::Fields& f);
};

// Casts a ray from the camera through the pointer's screen position; the hit object or null.
engine::GameObject* castTapRay(engine::Engine& engine, const engine::Camera* camera, ShopTapHit& hit);

// The tap step of a shop item, which acts while the finger is still down: pressed in state 0 goes to
// 1; in state 1 a ray is cast and the hit object returned, then state 2; a release in state 2 goes
// back to 0. Returns null on every other call.
engine::GameObject* itemTapStep(engine::Engine& engine, const engine::Camera* camera, int& tapState,
                                ShopTapHit& hit);

} // namespace lanechase
