#pragma once
#include <string>
#include <vector>

namespace engine {

class Scene;

// The scene tree as the inspector lists it, one row per object in scene order: two spaces of
// indent per level, the name, and " (inactive)" for an object switched off itself.
std::vector<std::string> sceneTreeRows(const Scene& scene);

} // namespace engine
