#include "engine/gui/GuiContext.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
// Glyphs are rasterised once at this size and scaled to each widget's font size.
constexpr float kAtlasPixels = 32.0f;
} // namespace

GuiContext::Scope::Scope(const GuiContext& context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context.context_);
}

GuiContext::Scope::~Scope() {
    ImGui::SetCurrentContext(previous_);
}

GuiContext::GuiContext(const std::string& fontPath) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written beside the game: no layout file, no log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // ImGui treats a missing font file as a programming error, so it only gets one that exists.
    std::error_code error;
    if (std::filesystem::is_regular_file(fontPath, error))
        font_ = io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kAtlasPixels);
    ownFont_ = font_ != nullptr;
    if (!font_) font_ = io.Fonts->AddFontDefault();
    // Headless runs never upload the atlas, but laying out text needs its glyph metrics.
    io.Fonts->Build();
    ImGui::SetCurrentContext(previous);
}

GuiContext::~GuiContext() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (frameOpen_) ImGui::EndFrame();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

float GuiContext::fontPixels() const {
    return font_->FontSize;
}

void GuiContext::beginFrame(glm::vec2 displaySize, float deltaSeconds, const GuiPointer& pointer) {
    if (frameOpen_) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(displaySize.x, 0.0f), std::max(displaySize.y, 0.0f));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    io.MousePos = ImVec2(pointer.position.x, pointer.position.y);
    io.MouseDown[0] = pointer.down;
    ImGui::NewFrame();
    frameOpen_ = true;
}

ImDrawData& GuiContext::endFrame() {
    ImGui::Render();
    frameOpen_ = false;
    return *ImGui::GetDrawData();
}

} // namespace engine
