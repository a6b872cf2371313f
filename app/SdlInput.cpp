/*
 * Translates SDL's keys, controller buttons, positions and sensor readings into the engine's own
 * terms. The functions keep no state and depend only on their arguments. Both position functions
 * turn SDL's downward y into the engine's upward y and return drawable pixels, so mouse and touch
 * input share one coordinate space.
 */
#include "app/SdlInput.h"

namespace lanechase {

using engine::Key;

std::optional<Key> keyOfKeycode(SDL_Keycode key) {
    switch (key) {
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_q:
        return Key::Q;
    case SDLK_c:
        return Key::C;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back key
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_F1:
        return Key::F1;
    case SDLK_F3:
        return Key::F3;
    case SDLK_F11:
        return Key::F11;
    case SDLK_TAB:
        return Key::Tab;
    // Other keys give an empty result, which callers must check before use.
    default:
        return std::nullopt;
    }
}

std::optional<Key> keyOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

glm::vec2 screenOfWindowPoint(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 in each direction, so a window of size zero doesn't cause a division by zero.
    const glm::vec2 window = glm::max(glm::vec2(windowSize), glm::vec2(1));
    const glm::vec2 scale = glm::vec2(drawableSize) / window;
    // y is flipped in window points, before scaling. With a 540 x 960 window and a 1080 x 1920
    // drawable, (100, 60) becomes (200, 1800).
    return {point.x * scale.x, (window.y - point.y) * scale.y};
}

glm::vec2 screenOfTouch(glm::vec2 normalised, glm::ivec2 drawableSize) {
    return {normalised.x * static_cast<float>(drawableSize.x),
            (1.0f - normalised.y) * static_cast<float>(drawableSize.y)};
}

glm::vec3 accelerationOfSensor(const float (&data)[3]) {
    // A resting sensor reports the push against gravity, so the sign is reversed: (0, 9.80665, 0)
    // becomes (0, -1, 0).
    return -glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
}

} // namespace lanechase
