/*
 * Looks up two references at start, the walker on the same object and the clip player there or on
 * a child; either may be null.
 */
#include "game/setpieces/PlayerAnimation.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "game/setpieces/PlayMove.h"

namespace lanechase {

void PlayerAnimation::reflect(engine::Fields& f) {
    f("playerMove", playerMove, engine::Access::Private);
    f("animation", animation, engine::Access::Private);
}

void PlayerAnimation::start() {
    playerMove = getComponent<PlayMove>();
    animation = gameObject().getComponentInChildren<engine::Animation>();
}

} // namespace lanechase
