/*
 * Starts a collapse from one trigger: the crash sounds once, then each assigned pillar plays its
 * fall. Empty slots are skipped, and the name must match exactly.
 */
#include "game/setpieces/pilarFalling.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace lanechase {

void pilarFalling::reflect(engine::Fields& f) {
    f("pilarAnim", pilarAnim);
    f("bridgebreak", bridgebreak);
}

void pilarFalling::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() != "launcherTrigger") return;
    if (bridgebreak) bridgebreak->play();
    for (engine::Animator* pillar : pilarAnim)
        if (pillar) pillar->play("fall", 0);
}

} // namespace lanechase
