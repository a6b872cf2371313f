#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {

class GameObject;

// Where a finger presses a widget: the centre of its rectangle on the screen, laid out as it is now.
// Nothing for an object that is not a shown widget below a root.
std::optional<glm::vec2> widgetTapPoint(const GameObject& object);

} // namespace engine
