#pragma once
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class Engine;
}

namespace lanechase {

class Recorder;

// The window's size in points and its drawable's in pixels, for turning positions into screen pixels.
struct WindowSurface {
    glm::ivec2 windowSize{1};
    glm::ivec2 drawableSize{1};
};

// What a person does at the window, as the engine's input: the mouse or the first touch as the
// primary pointer (screen pixels from the bottom left), the game's keys (a key the GUI takes for
// typing is not the game's), game controller buttons as keys, the accelerometer as the tilt, the
// window's focus as the pause notification and closing it as quit. Each of them is written to the
// recorder, if there is one, in the replay format.
class WindowInput {
public:
    explicit WindowInput(engine::Engine& engine) : engine_(engine) {}
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;
    ~WindowInput();

    // One event that arrived before frame `frame`.
    void handle(const SDL_Event& event, const WindowSurface& surface, long frame, Recorder* recorder);
    // After the frame's events: writes the last pointer move and tilt of the frame.
    void endEvents(long frame, Recorder* recorder);
    // F11 was pressed since the last call (the window goes to or leaves full screen).
    bool takeFullscreenToggle();
    bool paused() const { return paused_; }

private:
    void pointer(const char* what, glm::vec2 screen, long frame, Recorder* recorder);
    void key(engine::Key key, bool down, long frame, Recorder* recorder);
    void window(const SDL_WindowEvent& event, long frame, Recorder* recorder);

    engine::Engine& engine_;
    std::vector<SDL_GameController*> controllers_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> finger_;   // the touch that is the pointer
    std::optional<glm::vec2> pendingMove_; // written once a frame: the last position
    std::optional<float> pendingTilt_;
    float recordedTilt_ = 0;
    bool focused_ = true, minimised_ = false, paused_ = false;
    bool toggleFullscreen_ = false;
};

} // namespace lanechase
