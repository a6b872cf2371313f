/*
 * Registers the source and listener types in one call, which registerEngineComponents makes.
 */
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>(0);
    registry.add<AudioListener>(0);
}

} // namespace engine
