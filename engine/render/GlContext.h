#pragma once
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

// No window or OpenGL 3.3 core context could be made; the message says why.
class GlContextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GlContextOptions {
    std::string title = "Lanechase";
    glm::ivec2 size{540, 960}; // window size in screen points
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool fullscreen = false;
    // A hidden window for rendering into targets only: no display needed. SDL's "offscreen"
    // video driver (EGL, Mesa's software rasteriser) is chosen unless SDL video is already up or
    // SDL_VIDEODRIVER says otherwise. The hidden window is 1 x 1 whatever `size` asks.
    bool offscreen = false;
};

// An SDL window with a current OpenGL 3.3 core context (functions through libepoxy). Events are
// not polled here. Offscreen, draw into a RenderTarget: the window's own framebuffer is not
// meant to be read.
class GlContext {
public:
    explicit GlContext(const GlContextOptions& options); // throws GlContextError
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    // True when nothing is shown on a screen: asked for, or SDL found no display and fell back
    // to its offscreen driver.
    bool offscreen() const { return offscreen_; }
    // The framebuffer size in pixels (larger than windowSize() on high-DPI screens).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void swap();
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setVsync(bool on);

    const std::string& renderer() const { return renderer_; } // GL_RENDERER
    const std::string& version() const { return version_; }   // GL_VERSION
    const std::string& videoDriver() const { return videoDriver_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool offscreen_ = false;
    std::string renderer_, version_, videoDriver_;
};

} // namespace engine
