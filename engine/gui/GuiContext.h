#pragma once
#include <glm/glm.hpp>
#include <string>

struct ImGuiContext;
struct ImFont;
struct ImDrawData;

namespace engine {

// The pointer as the GUI sees it: top-left pixels, primary button state.
struct GuiPointer {
    glm::vec2 position{0};
    bool down = false;
};

// One Dear ImGui context with its font, and the opening and closing of its frames. Every call
// into ImGui happens inside a Scope, so several engines (tests) can each own a context.
class GuiContext {
public:
    // Loads the font from `fontPath`; when it cannot be read, ImGui's built-in font is used.
    explicit GuiContext(const std::string& fontPath);
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // Makes the context current and restores the previous one when it goes.
    class Scope {
    public:
        explicit Scope(const GuiContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ImGuiContext* previous_;
    };

    bool hasOwnFont() const { return ownFont_; }
    ImFont& font() const { return *font_; }
    float fontPixels() const; // the size the font atlas holds the glyphs at

    // A frame still open from before is dropped. Call inside a Scope.
    void beginFrame(glm::vec2 displaySize, float deltaSeconds, const GuiPointer& pointer);
    bool frameOpen() const { return frameOpen_; }
    // Builds the frame's draw lists; they stay valid until the next beginFrame. Call inside a Scope.
    ImDrawData& endFrame();

private:
    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    bool ownFont_ = false;
    bool frameOpen_ = false;
};

} // namespace engine
