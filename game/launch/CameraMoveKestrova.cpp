/*
 * Carries a camera along the rig's forward axis and switches it between two fixed views. update()
 * maintains a smoothed frame time, and fixedUpdate() reads the keys and then moves the rig by that
 * time.
 */
#include "game/launch/CameraMoveKestrova.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace lanechase {

namespace {
constexpr float kForwardSpeed = 6;
constexpr float kSmoothing = 0.2f; // share of each new frame time in the smoothed one
} // namespace

void CameraMoveKestrova::reflect(engine::Fields& f) {
    f("moveSpeed", moveSpeed);
    f("mainCamera", mainCamera);
    f("bPlay", bPlay);
}

void CameraMoveKestrova::start() {
    bPlay = true;
    ChangeView01();
    // Replaces whatever speed the field held before, just as bPlay is forced on above.
    moveSpeed = kForwardSpeed;
    smoothDeltaTime = engine().time().fixedDeltaTime;
}

void CameraMoveKestrova::update() {
    // With 0.02 s smoothed, a 0.12 s hitch raises the value only to 0.04 s.
    smoothDeltaTime += (engine().time().deltaTime - smoothDeltaTime) * kSmoothing;
}

void CameraMoveKestrova::fixedUpdate() {
    const engine::Input& input = engine().input();
    if (input.getKeyDown(engine::Key::Q)) ChangeView01();
    if (input.getKeyDown(engine::Key::W)) ChangeView02();
    if (input.getKeyDown(engine::Key::A)) bPlay = true;
    if (input.getKeyDown(engine::Key::S)) bPlay = false;
    MoveObj();
}

void CameraMoveKestrova::ChangeView01() {
    // Sets an absolute position, so changing view also drops the distance glided so far.
    transform().setPosition({0, -0.8f, 0});
    placeCamera({0, 3, 0}, {10, 0, 0});
}

void CameraMoveKestrova::ChangeView02() {
    transform().setPosition({0, 5, 0});
    placeCamera({15, 5, 20}, {20, -90, 0});
}

void CameraMoveKestrova::MoveObj() {
    if (!bPlay) return;
    engine::Transform& t = transform();
    t.translate(t.forward() * (smoothDeltaTime * moveSpeed));
}

void CameraMoveKestrova::placeCamera(const glm::vec3& localPosition, const glm::vec3& localAngles) {
    // Without a camera the rig still moves and only the view placement is skipped.
    if (!mainCamera) return;
    mainCamera->transform().setLocalPosition(localPosition);
    mainCamera->transform().setLocalEulerAngles(localAngles);
}

} // namespace lanechase
