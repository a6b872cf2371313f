#pragma once
#include "app/Options.h"
#include "app/WindowInput.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Engine;
class GlContext;
class RenderSystem;
} // namespace engine

namespace lanechase {

class Recorder;

// The game on a GPU: an SDL window with an OpenGL context (or, with --offscreen, a context nobody
// sees), the RenderSystem drawing into it and the GUI attached to it. In a window, what the person
// does comes in through WindowInput, the screen follows the drawable's size, F11 switches full
// screen, and frames advance by the real clock. Offscreen nothing comes in and frames advance by
// --frame-dt, as headless.
class WindowDriver {
public:
    // Throws engine::GlContextError when no context can be made (or a window was asked for and
    // there is no display), engine::RenderError when the shaders do not build.
    WindowDriver(engine::Engine& engine, const Options& options);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    bool offscreen() const { return offscreen_; }
    engine::GlContext& context() { return *context_; }
    engine::RenderSystem& renderer() { return *renderer_; }

    // Feeds everything that happened since the last call into the engine before frame `frame`.
    void pollEvents(long frame, Recorder* recorder);
    // The seconds the coming frame advances.
    float frameDelta();
    // Shows the frame just drawn; holds the target frame rate when the game set one.
    void present();

private:
    void syncScreen();
    void openSensors();

    engine::Engine& engine_;
    float fixedDelta_ = 1.0f / 60;
    std::unique_ptr<engine::GlContext> context_;
    engine::RenderSystem* renderer_ = nullptr; // owned by the engine
    bool offscreen_ = false;
    std::unique_ptr<WindowInput> input_;
    bool inputDevices_ = false;
    std::vector<SDL_Sensor*> sensors_;

    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> frameStart_;
};

} // namespace lanechase
