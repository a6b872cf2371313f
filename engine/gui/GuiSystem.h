#pragma once
#include "engine/core/System.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/Inspector.h"
#include "engine/gui/LoopTimer.h"

#include <memory>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class GuiBackend;

// What the last GUI frame drew, in top-left pixels: for tests and the curious.
struct GuiDrawSummary {
    int vertices = 0;
    Rect bounds; // around every vertex drawn; empty when nothing was
};

// The immediate-mode GUI in the loop: one Dear ImGui context, its frame per engine frame, the
// widgets components draw with, and the F1 inspector.
//
// The pointer always comes from the engine's Input (bottom-left pixels, flipped here), so a replay
// clicks buttons headless exactly as a player does in a window. Headless, frames run the same way
// with the display size from app().screen and nothing is drawn. With a window attached, the frame
// is drawn through OpenGL into the bound framebuffer in this system's gui(Repaint) hook, after every
// component's Repaint pass.
//
// Hooks: frameBegin opens the GUI frame (reads the pointer, F1); gui(Layout) moves the widgets to
// the Repaint pass; gui(Repaint) adds the inspector, closes and draws the frame. Systems that call
// the widgets from their own gui hooks must therefore be added before this one.
class GuiSystem final : public System {
public:
    static constexpr const char* defaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit GuiSystem(Engine& engine, const std::string& fontPath = defaultFontPath);
    ~GuiSystem() override;

    Gui& widgets() { return widgets_; }

    // Draw into this window from now on. Call with its OpenGL context current; detach (or destroy
    // the engine) before the context goes. Throws GuiBackendError.
    void attachWindow(SDL_Window* window, void* glContext);
    void detachWindow();
    bool windowAttached() const { return backend_ != nullptr; }
    // Keyboard, text and wheel events for the inspector's fields (pointer events are ignored: the
    // pointer comes from Input). True while the GUI takes typed text, so the game should not.
    bool handleEvent(const SDL_Event& event);

    Inspector& inspector() { return inspector_; }
    bool inspectorVisible() const { return inspector_.visible(); }

    double lastFrameMs() const { return timer_.lastFrameMs(); }
    double lastTickMs() const { return timer_.lastTickMs(); }
    GuiDrawSummary lastDrawSummary() const;

    void frameBegin() override;
    void afterFixedUpdate() override;
    void gui(GuiPass pass) override;
    void frameEnd() override;

private:
    void openFrame();

    Engine& engine_;
    GuiContext context_;
    Gui widgets_;
    Inspector inspector_;
    LoopTimer timer_;
    std::unique_ptr<GuiBackend> backend_;
    const ImDrawData* lastDraw_ = nullptr; // valid until the next frame opens
};

} // namespace engine
