#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : std::uint8_t {
    W,
    A,
    S,
    D,
    Q,
    C,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Return,
    PageUp,
    PageDown,
    Space,
    F1,
    F3,
    F11,
    Tab,
    Count
};
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

// Input as the game reads it during a frame: the primary pointer (mouse or first touch), keys
// (the back key is Escape) and the sideways tilt. Events are fed in before the frame runs; the
// "this frame" flags clear when the next frame begins.
class Input {
public:
    // Fed by the window, the replay or a test.
    void pointerDown(glm::vec2 screen);
    void pointerMove(glm::vec2 screen);
    void pointerUp(glm::vec2 screen);
    void keyDown(Key key);
    void keyUp(Key key);
    void setAcceleration(glm::vec3 a) { acceleration_ = a; }
    // Clears the "this frame" flags once the frame that saw them has run.
    void endFrame();

    // Read by the game.
    bool pointerPressed() const { return pointerDownThisFrame_; } // went down this frame
    bool pointerReleased() const { return pointerUpThisFrame_; }  // went up this frame
    bool pointerHeld() const { return pointerHeld_; }
    glm::vec2 pointerPosition() const { return pointer_; }
    int touchCount() const { return pointerHeld_ || pointerUpThisFrame_ ? 1 : 0; }
    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return down_[idx(k)]; }
    bool getKeyUp(Key k) const { return up_[idx(k)]; }
    bool anyKeyDown() const;
    glm::vec3 acceleration() const { return acceleration_; }

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    glm::vec2 pointer_{0};
    bool pointerHeld_ = false, pointerDownThisFrame_ = false, pointerUpThisFrame_ = false;
    glm::vec3 acceleration_{0, -1, 0};
};

} // namespace engine
