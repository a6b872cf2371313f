/*
 * Fills one registry with the engine's component types: the subsystem register functions run
 * first, then the four smoke components are added directly. A new subsystem needs its own call
 * here, or this function leaves its components unregistered.
 */
#include "engine/app/EngineComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/smoke/SmokeComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerAnimComponents(registry);
    registerAudioComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
    registry.add<SmokeMover>();
    registry.add<SmokeTriggerLogger>();
    registry.add<SmokeRoutineLogger>();
    registry.add<SmokeInputEcho>();
}

} // namespace engine
