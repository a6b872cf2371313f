/*
 * Turns pointer and key events into state that can be polled. Held flags and the pointer position
 * last until another event changes them, while the down and up flags mark edges and last until
 * endFrame.
 */
#include "engine/input/Input.h"

namespace engine {

namespace {
// Indexed by Key's value, so the names must stay in the order of the enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames{
    "w",      "a",      "s",      "d",        "q",     "c",  "up", "down", "left", "right",
    "escape", "return", "pageup", "pagedown", "space", "f1", "f3", "f11",  "tab"};
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view keyName(Key key) {
    return kNames[static_cast<std::size_t>(key)];
}

void Input::endFrame() {
    down_.fill(false);
    up_.fill(false);
    pointerDownThisFrame_ = false;
    pointerUpThisFrame_ = false;
}

void Input::pointerDown(glm::vec2 screen) {
    pointer_ = screen;
    pointerHeld_ = true;
    pointerDownThisFrame_ = true;
}

void Input::pointerMove(glm::vec2 screen) {
    pointer_ = screen;
}

void Input::pointerUp(glm::vec2 screen) {
    pointer_ = screen;
    // A release with no press before it only moves the pointer.
    if (pointerHeld_) pointerUpThisFrame_ = true;
    pointerHeld_ = false;
}

void Input::keyDown(Key k) {
    // Repeated downs of a held key raise no new edge.
    if (!held_[idx(k)]) down_[idx(k)] = true;
    held_[idx(k)] = true;
}

void Input::keyUp(Key k) {
    if (held_[idx(k)]) up_[idx(k)] = true;
    held_[idx(k)] = false;
}

bool Input::anyKeyDown() const {
    for (bool d : down_)
        if (d) return true;
    return pointerDownThisFrame_;
}

} // namespace engine
