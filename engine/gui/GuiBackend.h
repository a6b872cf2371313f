#pragma once
#include <stdexcept>

struct SDL_Window;
struct ImDrawData;
union SDL_Event;

namespace engine {

// The GUI could not be set up on a window; the message says why.
class GuiBackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Dear ImGui's SDL2 and OpenGL3 backends on a window, for the GuiContext current when it is made
// (and current whenever it is used). Needs the window's OpenGL context current; the pointer does
// not come through here (the engine's Input feeds it), only keyboard, text and wheel events.
class GuiBackend {
public:
    GuiBackend(SDL_Window* window, void* glContext); // throws GuiBackendError
    ~GuiBackend();
    GuiBackend(const GuiBackend&) = delete;
    GuiBackend& operator=(const GuiBackend&) = delete;

    void newFrame();
    void draw(ImDrawData& data);
    // True when the event went to the GUI.
    bool handleEvent(const SDL_Event& event);
};

} // namespace engine
