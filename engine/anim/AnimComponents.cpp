/*
 * Registers the clip player and the state machine as component types in the caller's registry.
 */
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Animation>(0);
    registry.add<Animator>(0);
}

} // namespace engine
