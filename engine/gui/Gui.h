#pragma once
#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/Rect.h"

#include <string_view>

namespace engine {

class Engine;
class GuiContext;

// The immediate-mode widgets a component draws from onGUI:
//   engine::Gui& gui = engine::gui(engine());
//   if (gui.button({50, 50, 50, 50}, "<")) previous();
// Rects are top-left screen pixels (see Rect). The engine runs two GUI passes a frame; widgets may
// be called in both, but they draw only in the Repaint pass, and a button reports a click only
// there, so calling in both passes neither duplicates a widget nor counts a click twice.
// Buttons are told apart by their rect: a button keeps its press while it stays where it is.
class Gui {
public:
    explicit Gui(GuiContext& context) : context_(context) {}
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    void label(Rect r, std::string_view text, const GuiStyle& style = {});
    // True once: in the Repaint pass of the frame in which the primary pointer was released
    // inside the rect after it had been pressed inside it.
    bool button(Rect r, std::string_view text, const GuiStyle& style = {});
    void box(Rect r, std::string_view text = {}, const GuiStyle& style = {});

    // The pass the widgets are in now. The GuiSystem moves it along from its hooks.
    GuiPass pass() const { return pass_; }
    void setPass(GuiPass pass) { pass_ = pass; }
    // Called right after a GUI frame opened: keeps the full-screen layer the widgets live in.
    void frameOpened();

private:
    // In the Repaint pass, with a rect that has an inside.
    bool drawing(const Rect& r) const;
    void beginScreen() const;
    void endScreen() const;

    GuiContext& context_;
    GuiPass pass_ = GuiPass::Layout;
};

class GuiSystem;

// The engine's GUI, created (as a GuiSystem) on first use.
Gui& gui(Engine& engine);
GuiSystem& guiSystem(Engine& engine);

} // namespace engine
