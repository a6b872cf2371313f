/*
 * Carries one GUI frame through the engine's loop. openFrame feeds display size, time and pointer
 * to the ImGui context, widgets add their shapes during Repaint, and gui(Repaint) then adds the
 * inspector, closes the frame and gives the draw data to the backend if there is one. The free
 * functions find the system in the engine or add it on first use.
 */
#include "engine/gui/GuiSystem.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiBackend.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace engine {

GuiSystem::GuiSystem(Engine& engine, const std::string& fontPath)
    : engine_(engine), context_(fontPath), widgets_(context_), inspector_(engine) {
    if (!context_.hasOwnFont())
        engine_.log().write("GUI: cannot read the font " + fontPath + "; using the built-in one");
    // A GUI made during a frame (on first use) has a frame to draw into at once.
    openFrame();
}

GuiSystem::~GuiSystem() {
    // Done by hand because destroying the backend as a plain member would run its shutdown without
    // this GUI's context current.
    detachWindow();
}

void GuiSystem::attachWindow(SDL_Window* window, void* glContext) {
    // The old backend goes first, as an ImGui context holds one backend at a time. If the new one
    // throws, backend_ stays null and frames go on undrawn.
    detachWindow();
    GuiContext::Scope scope(context_);
    backend_ = std::make_unique<GuiBackend>(window, glContext);
}

void GuiSystem::detachWindow() {
    if (!backend_) return;
    GuiContext::Scope scope(context_);
    backend_.reset();
}

bool GuiSystem::handleEvent(const SDL_Event& event) {
    if (!backend_) return false;
    GuiContext::Scope scope(context_);
    // The operand order matters: the backend must see each event even when no text field is
    // active, or ImGui would miss key changes.
    return backend_->handleEvent(event) && ImGui::GetIO().WantTextInput;
}

void GuiSystem::openFrame() {
    GuiContext::Scope scope(context_);
    if (backend_) backend_->newFrame();
    const Input& input = engine_.input();
    const ScreenInfo& screen = engine_.app().screen;
    const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // Input counts y from the bottom, ImGui from the top: on a screen 720 high, a y of 700 becomes
    // 20.
    const glm::vec2 pointer = input.pointerPosition();
    // A press and release fed into the same frame still count as a press first.
    const GuiPointer guiPointer{{pointer.x, size.y - pointer.y},
                                input.pointerHeld() || input.pointerPressed()};
    lastDraw_ = nullptr;
    context_.beginFrame(size, engine_.time().unscaledDeltaTime, guiPointer);
    widgets_.frameOpened();
}

void GuiSystem::frameBegin() {
    timer_.frameBegin();
    if (engine_.input().getKeyDown(Key::F1)) inspector_.toggle();
    openFrame();
}

void GuiSystem::afterFixedUpdate() {
    timer_.tickEnd();
}

void GuiSystem::gui(GuiPass pass) {
    if (pass == GuiPass::Layout) {
        widgets_.setPass(GuiPass::Repaint);
        return;
    }
    widgets_.setPass(GuiPass::Layout);
    // A second Repaint before the next frame opens stops here, because endFrame needs an open
    // frame.
    if (!context_.frameOpen()) return;
    GuiContext::Scope scope(context_);
    inspector_.draw(timer_);
    ImDrawData& data = context_.endFrame();
    lastDraw_ = &data;
    if (backend_) backend_->draw(data);
}

void GuiSystem::frameEnd() {
    timer_.frameEnd();
}

GuiDrawSummary GuiSystem::lastDrawSummary() const {
    GuiDrawSummary summary;
    if (!lastDraw_) return summary;
    // The corners start inside out so that the first vertex sets both. With no vertices they are
    // not used.
    ImVec2 low(FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX);
    for (int l = 0; l < lastDraw_->CmdListsCount; ++l) {
        const ImDrawList& list = *lastDraw_->CmdLists[l];
        for (const ImDrawVert& v : list.VtxBuffer) {
            low = ImVec2(std::min(low.x, v.pos.x), std::min(low.y, v.pos.y));
            high = ImVec2(std::max(high.x, v.pos.x), std::max(high.y, v.pos.y));
        }
        summary.vertices += list.VtxBuffer.Size;
    }
    if (summary.vertices > 0) summary.bounds = {low.x, low.y, high.x - low.x, high.y - low.y};
    return summary;
}

Gui& gui(Engine& engine) {
    return guiSystem(engine).widgets();
}

GuiSystem& guiSystem(Engine& engine) {
    if (auto* system = engine.findSystem<GuiSystem>()) return *system;
    return static_cast<GuiSystem&>(engine.addSystem(std::make_unique<GuiSystem>(engine)));
}

} // namespace engine
