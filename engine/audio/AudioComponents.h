#pragma once

namespace engine {

class ComponentRegistry;

// Makes AudioSource and AudioListener known to scene files.
void registerAudioComponents(ComponentRegistry& registry);

} // namespace engine
