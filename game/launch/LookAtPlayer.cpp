/*
 * Turns the camera to the rider and creeps towards offset points around it. start() launches a
 * delayed routine whose flag lets update() begin following.
 */
#include "game/launch/LookAtPlayer.h"
#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>

namespace lanechase {

namespace {

constexpr float kFollowDelay = 3.5f;
constexpr float kApproachRange = 400;
constexpr float kCloseRange = 100;
constexpr float kStepPerTick = 1; // per frame tick, not per second
const glm::vec3 kApproachOffset{-50, 20, 20};
const glm::vec3 kCloseOffset{-50, 50, -50};

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Landing exactly on the target avoids overshoot, and the zero test avoids a division by zero.
    if (length <= maxStep || length == 0) return to;
    return from + d * (maxStep / length);
}

} // namespace

void LookAtPlayer::reflect(engine::Fields& f) {
    f("player", player);
    f("isBehindPlayer", isBehindPlayer);
}

void LookAtPlayer::start() {
    startRoutine(enablingCamera(), "enablingCamera");
}

engine::Routine LookAtPlayer::enablingCamera() {
    co_await engine::WaitForSeconds{kFollowDelay};
    isBehindPlayer = true;
}

void LookAtPlayer::update() {
    if (!isBehindPlayer || !player) return;
    engine::Transform& t = transform();
    const glm::vec3 target = player->transform().position();
    t.lookAt(target);
    if (glm::distance(t.position(), target) < kApproachRange)
        t.setPosition(moveTowards(t.position(), target + kApproachOffset, kStepPerTick));
    // The distance is measured again after the first step, so within 100 units one frame can take
    // both steps, each towards its own offset. Beyond 400 units the camera only turns.
    if (glm::distance(t.position(), target) < kCloseRange)
        t.setPosition(moveTowards(t.position(), target + kCloseOffset, kStepPerTick));
}

} // namespace lanechase
