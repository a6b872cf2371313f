/*
 * Walks a character in a straight line to a clicked point. A press casts a ray from the camera,
 * and a hit sets the destination and a velocity that stays fixed until the next hit. Every frame
 * then moves the character while it is farther than the arrival distance and, separately, turns it
 * towards its heading.
 */
#include "game/setpieces/PlayMove.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lanechase {

namespace {
constexpr float kRayLength = 500;
constexpr float kMarkerSeconds = 0.5f;
constexpr float kPull = -10; // the constant downward part of the walk
// Measured in three dimensions between the object's position and the hit point, so a difference in
// height counts too.
constexpr float kArrived = 1.2f;
constexpr float kTurnDegreesPerSecond = 360;
} // namespace

void PlayMove::reflect(engine::Fields& f) {
    f("moveSpeed", moveSpeed);
    f("controller", controller, engine::Access::Private);
    f("destPoint", destPoint);
    f("moveDirection", moveDirection, engine::Access::Private);
    f("pointEffect", pointEffect);
}

void PlayMove::start() {
    controller = getComponent<engine::CharacterMotion>();
    if (!controller)
        debugLog("EXCEPTION: PlayMove on \"" + gameObject().path() +
                 "\" needs a CharacterMotion on the same object. Check the user documentation.");
    // Its own position is the first destination: the distance is zero, so it does not walk before
    // a click.
    destPoint = transform().position();
}

engine::Routine PlayMove::removeLater(engine::GameObject& marker) {
    co_await engine::WaitForSeconds{kMarkerSeconds};
    scene().destroy(marker);
}

void PlayMove::aim() {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(engine().input().pointerPosition());
    engine::RaycastHit hit;
    // A miss leaves the old destination and velocity in place, so a walk under way goes on.
    if (!engine().physics().raycast(ray.origin, ray.direction, hit, kRayLength)) return;
    destPoint = hit.point;
    if (pointEffect) {
        engine::GameObject& marker = scene().instantiate(*pointEffect, hit.point, glm::quat(1, 0, 0, 0));
        startRoutine(removeLater(marker), "removeLater");
    }
    const glm::vec3 towards = destPoint - transform().position();
    const float len = glm::length(towards);
    // For an offset of (3, 0, 4) the length is 5, and at speed 3 the velocity is (1.8, 0, 2.4). A
    // zero length is caught to avoid dividing by it.
    moveDirection = len > 0 ? towards / len * moveSpeed : glm::vec3{0};
    // Set after the scaling, so the pull does not depend on moveSpeed.
    moveDirection.y = kPull;
}

void PlayMove::update() {
    const float dt = engine().time().deltaTime;
    if (engine().input().pointerPressed()) aim();
    if (controller && glm::distance(transform().position(), destPoint) > kArrived)
        controller->move(moveDirection * dt);

    // Before the first click there is no heading: the walker keeps the facing it was placed with.
    const glm::vec3 flat{moveDirection.x, 0, moveDirection.z};
    // The velocity is not cleared on arrival, so a turn that is still unfinished then carries on
    // to its end.
    if (glm::length(flat) <= 0) return;
    // Yaw is measured from +Z: a heading along +Z gives 0 degrees and one along +X gives 90.
    const glm::quat want = glm::angleAxis(std::atan2(flat.x, flat.z), glm::vec3{0, 1, 0});
    const glm::quat now = transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute value gives the shorter
    // angle. The cap at 1 keeps rounding from pushing acos out of its domain.
    const float cosHalf = std::min(std::abs(glm::dot(now, want)), 1.0f);
    const float angle = glm::degrees(2 * std::acos(cosHalf));
    const float step = kTurnDegreesPerSecond * dt;
    // A frame of 0.02 seconds allows 7.2 degrees, so with 90 left to turn the blend is 0.08. The
    // first case also covers an angle of 0, which must not be a divisor.
    transform().setRotation(angle <= step ? want : glm::slerp(now, want, step / angle));
}

} // namespace lanechase
