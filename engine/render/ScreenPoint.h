#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {

class Engine;
class GameObject;

// Where the object appears on the screen (pixels from the bottom left): the centre of its
// renderer's bounds (its position when it has no mesh), seen by the highest-depth enabled camera
// whose culling mask holds the object's layer and that has it in front, within its far clip and
// inside its part of the screen. Empty when no camera sees it there or the object is inactive.
// Answers headless.
std::optional<glm::vec2> screenPointOf(Engine& engine, const GameObject& object);

} // namespace engine
