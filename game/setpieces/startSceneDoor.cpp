/*
 * Opens the door from a trigger by playing an animation and a sound. The two are independent, so a
 * missing Animator still leaves the sound.
 */
#include "game/setpieces/startSceneDoor.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace lanechase {

void startSceneDoor::reflect(engine::Fields& f) {
    f("doorAnim", doorAnim);
    f("dooropenSound", dooropenSound);
}

void startSceneDoor::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Launcher")) return;
    // "Dooor" must match the animator's state name letter for letter.
    if (doorAnim)
        if (auto* animator = doorAnim->getComponent<engine::Animator>()) animator->play("Dooor", 0);
    if (dooropenSound) dooropenSound->play();
}

} // namespace lanechase
