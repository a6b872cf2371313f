/*
 * Starts a sound when the object named "PlayerFrontCollider" enters the trigger and stops it when
 * that object leaves. Other colliders are ignored in both directions, so they can neither start
 * the sound nor cut it short.
 */
#include "game/setpieces/HurdleSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace lanechase {

namespace {
bool isFrontProbe(const engine::Collider& c) {
    return c.gameObject().name() == "PlayerFrontCollider";
}
} // namespace

void HurdleSound::reflect(engine::Fields& f) {
    f("hurdleS", hurdleS);
}

void HurdleSound::onTriggerEnter(engine::Collider& other) {
    if (isFrontProbe(other) && hurdleS) hurdleS->play();
}

void HurdleSound::onTriggerExit(engine::Collider& other) {
    if (isFrontProbe(other) && hurdleS) hurdleS->stop();
}

} // namespace lanechase
