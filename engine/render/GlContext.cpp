#include "engine/render/GlContext.h"
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL stack (SDL's EGL or GLX loader, the vendor library it opens, Mesa's dri/*.so and the
// compiler it brings) keeps state that only becomes unreachable when SDL unloads it again, which
// the leak checker would blame on us; and a library unloaded while its thread-local blocks are
// still listed for the main thread has crashed the leak checker's scan at exit. Under the
// sanitizers every library loaded once the context exists stays resident for the rest of the
// process instead.
int pinDriver(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void keepDriverLoaded() {
    dl_iterate_phdr(pinDriver, nullptr);
}
#else
void keepDriverLoaded() {}
#endif

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

} // namespace

GlContext::GlContext(const GlContextOptions& options) : offscreen_(options.offscreen) {
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (offscreen_ && !videoWasUp) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreen_ && !videoWasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initResult != 0) throw GlContextError(std::string("SDL video did not start: ") + SDL_GetError());
    videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // With no display SDL falls back to its offscreen driver even when a window was asked for.
    if (videoDriver_ == "offscreen") offscreen_ = true;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen_)
        flags |= SDL_WINDOW_HIDDEN;
    else {
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Offscreen everything is drawn into render targets: the hidden window's own buffers are never
    // used, and at the screen's size they would hold megabytes for nothing.
    const glm::ivec2 size = offscreen_ ? glm::ivec2(1) : options.size;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    keepDriverLoaded();
    if (!window_ || !context_) {
        const std::string why = std::string(window_ ? "no OpenGL 3.3 core context: " : "no window: ") +
                                SDL_GetError() + " (video driver " + videoDriver_ + ")";
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw GlContextError(why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    setVsync(options.vsync && !offscreen_);
    renderer_ = glString(GL_RENDERER);
    version_ = glString(GL_VERSION);
}

GlContext::~GlContext() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlContext::drawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 GlContext::windowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void GlContext::swap() {
    SDL_GL_SwapWindow(window_);
}

void GlContext::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlContext::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GlContext::setVsync(bool on) {
    // Adaptive sync first; not every driver has it.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

} // namespace engine
