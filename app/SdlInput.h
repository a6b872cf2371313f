#pragma once
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>
#include <optional>

namespace lanechase {

// The game's key for a keyboard key; none for keys the game does not read.
std::optional<engine::Key> keyOfKeycode(SDL_Keycode key);
// A game controller button as a key: the d-pad is the arrows, A is space, B and start are escape.
std::optional<engine::Key> keyOfButton(Uint8 button);
// A window position (points, from the top left) as screen pixels from the bottom left.
glm::vec2 screenOfWindowPoint(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);
// A touch position (0..1 over the window, from the top left) as screen pixels from the bottom left.
glm::vec2 screenOfTouch(glm::vec2 normalised, glm::ivec2 drawableSize);
// An accelerometer reading (m/s², away from the earth) in units of gravity pointing down, as Input
// holds it: a device upright at rest reads (0, -1, 0), tilted to its right x grows.
glm::vec3 accelerationOfSensor(const float (&metresPerSecond)[3]);

} // namespace lanechase
