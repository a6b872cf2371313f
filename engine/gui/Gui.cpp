/*
 * Draws labels, boxes and buttons as rectangles and text inside one undecorated ImGui window that
 * covers the display. A widget call first passes drawing(), then makes the GUI's context current,
 * reopens the same window by name, adds its shapes and closes it again. ImGui appends to a window
 * that is begun again in the same frame, so later widgets paint over earlier ones. frameOpened has
 * to follow the start of each ImGui frame, since it sets the pass back to Layout.
 */
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiText.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kScreenWindow = "##screen";
// NoBringToFrontOnFocus matters most: without it a click on a widget would raise this
// display-sized window above the inspector.
constexpr ImGuiWindowFlags kScreenFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;

const glm::vec4 kButtonFace{0.22f, 0.24f, 0.30f, 0.92f};
const glm::vec4 kBoxPanel{0.0f, 0.0f, 0.0f, 0.55f};

ImU32 packed(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Alpha is kept and channels stop at 1. A factor below 1 darkens: 0.30 becomes 0.225 at 0.75 and
// 0.375 at 1.25.
glm::vec4 brightened(const glm::vec4& c, float factor) {
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f), c.a};
}

void fill(const Rect& r, const glm::vec4& colour) {
    if (colour.a <= 0) return;
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                                              packed(colour));
}

} // namespace

bool Gui::drawing(const Rect& r) const {
    return pass_ == GuiPass::Repaint && context_.frameOpen() && r.width > 0 && r.height > 0;
}

void Gui::beginScreen() const {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(kScreenWindow, nullptr, kScreenFlags);
    // Begin has already taken both values into the window, so the overrides need not last until
    // endScreen.
    ImGui::PopStyleVar(2);
}

void Gui::endScreen() const {
    ImGui::End();
}

void Gui::frameOpened() {
    pass_ = GuiPass::Layout;
    // The layer exists in every frame, so a button can be pressed in the first frame it shows.
    GuiContext::Scope scope(context_);
    beginScreen();
    endScreen();
}

void Gui::label(Rect r, std::string_view text, const GuiStyle& style) {
    if (!drawing(r)) return;
    GuiContext::Scope scope(context_);
    beginScreen();
    if (style.background) fill(r, *style.background);
    drawText(*ImGui::GetWindowDrawList(), context_.font(), r, text, style,
             style.align.value_or(Align::topLeft));
    endScreen();
}

bool Gui::button(Rect r, std::string_view text, const GuiStyle& style) {
    if (!drawing(r)) return false;
    GuiContext::Scope scope(context_);
    beginScreen();
    // The rounded rect is the button's ID, hashed as raw bytes. An x of 49.9 in one frame and 50.2
    // in the next both give 50, so a press survives small jitter.
    const std::array<int, 4> place{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                                   static_cast<int>(std::lround(r.width)),
                                   static_cast<int>(std::lround(r.height))};
    const char* id = reinterpret_cast<const char*>(place.data());
    ImGui::PushID(id, id + sizeof(place));
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    const bool clicked = ImGui::InvisibleButton("button", ImVec2(r.width, r.height));
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();

    const glm::vec4 face = style.background.value_or(kButtonFace);
    // Held is tested first because a button under a pressing pointer is usually hovered as well.
    fill(r, held ? brightened(face, 0.75f) : hovered ? brightened(face, 1.25f) : face);
    drawText(*ImGui::GetWindowDrawList(), context_.font(), r, text, style,
             style.align.value_or(Align::centre));
    endScreen();
    return clicked;
}

void Gui::box(Rect r, std::string_view text, const GuiStyle& style) {
    if (!drawing(r)) return;
    GuiContext::Scope scope(context_);
    beginScreen();
    fill(r, style.background.value_or(kBoxPanel));
    drawText(*ImGui::GetWindowDrawList(), context_.font(), r, text, style, style.align.value_or(Align::top));
    endScreen();
}

} // namespace engine
