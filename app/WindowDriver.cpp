#include "app/WindowDriver.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <thread>

namespace lanechase {

namespace {

constexpr float maxFrameDelta = 0.1f; // a stall (a dragged window, a breakpoint) is not a leap

engine::GlContextOptions contextOptions(const Options& o) {
    engine::GlContextOptions c;
    c.offscreen = o.offscreen;
    c.fullscreen = o.fullscreen;
    if (o.width > 0) c.size = {o.width, o.height};
    return c;
}

} // namespace

WindowDriver::WindowDriver(engine::Engine& engine, const Options& options)
    : engine_(engine), fixedDelta_(options.frameDt),
      context_(std::make_unique<engine::GlContext>(contextOptions(options))) {
    offscreen_ = context_->offscreen();
    if (offscreen_ && !options.offscreen)
        throw engine::GlContextError(
            "there is no display to open a window on (use --offscreen or --headless)");
    auto system = std::make_unique<engine::RenderSystem>(
        engine, *context_, engine::RenderSystemOptions{.frameTarget = offscreen_});
    renderer_ = system.get();
    engine.addSystem(std::move(system));
    engine.log().write("rendering with " + context_->renderer() + " (" + context_->videoDriver() + ")");
    try {
        engine::guiSystem(engine).attachWindow(context_->window(), SDL_GL_GetCurrentContext());
    } catch (const engine::GuiBackendError& e) {
        engine.log().write(std::string("the GUI is not drawn: ") + e.what());
    }
    if (!offscreen_) {
        input_ = std::make_unique<WindowInput>(engine);
        openSensors();
    }
    syncScreen();
}

WindowDriver::~WindowDriver() {
    engine::guiSystem(engine_).detachWindow();
    renderer_->release();
    input_.reset();
    for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
    if (inputDevices_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    context_.reset();
}

// Controllers plugged in already announce themselves as added with the first events; the
// accelerometer (where there is one) is opened here.
void WindowDriver::openSensors() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        engine_.log().write(std::string("no game controllers or sensors: ") + SDL_GetError());
        return;
    }
    inputDevices_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
}

// The screen the game sees is the drawable, in pixels (the GUI and the cameras draw in them).
void WindowDriver::syncScreen() {
    if (offscreen_) return;
    auto& screen = engine_.app().screen;
    const glm::ivec2 size = context_->drawableSize();
    screen.width = std::max(size.x, 1);
    screen.height = std::max(size.y, 1);
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(context_->window());
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        const glm::ivec2 window = context_->windowSize();
        screen.dpi = dpi * static_cast<float>(size.x) / static_cast<float>(std::max(window.x, 1));
    }
}

void WindowDriver::pollEvents(long frame, Recorder* recorder) {
    SDL_Event event;
    if (!input_) {
        while (SDL_PollEvent(&event)) {
        }
        return;
    }
    const WindowSurface surface{context_->windowSize(), context_->drawableSize()};
    while (SDL_PollEvent(&event)) input_->handle(event, surface, frame, recorder);
    input_->endEvents(frame, recorder);
    if (input_->takeFullscreenToggle()) context_->setFullscreen(!context_->fullscreen());
    syncScreen();
}

float WindowDriver::frameDelta() {
    const Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> last = frameStart_;
    frameStart_ = now;
    if (offscreen_ || !last) return fixedDelta_;
    return std::clamp(std::chrono::duration<float>(now - *last).count(), 0.0f, maxFrameDelta);
}

void WindowDriver::present() {
    if (offscreen_) {
        // Nobody sees the frame, but it is done before the next begins, as a shown one is: else a
        // software renderer queues frame after frame behind its drawing threads (at 1080 x 1920,
        // 240 MB after 20 frames and 610 MB after 120, where a finished frame holds 160 MB).
        glFinish();
        return;
    }
    context_->swap();
    const int fps = engine_.app().targetFrameRate();
    if (fps > 0 && frameStart_)
        std::this_thread::sleep_until(*frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(1.0 / fps)));
}

} // namespace lanechase
