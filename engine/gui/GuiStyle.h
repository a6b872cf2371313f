#pragma once
#include <glm/glm.hpp>
#include <optional>

namespace engine {

// Where text sits inside a widget's rect.
enum class Align { topLeft, top, topRight, left, centre, right, bottomLeft, bottom, bottomRight };

// How a widget draws. Unset entries take the widget's own default: labels have no background and
// top-left text, buttons a grey face with centred text, boxes a dark panel with its title at the top.
struct GuiStyle {
    float fontSize = 20;              // pixels from one line to the next
    glm::vec4 textColour{1, 1, 1, 1}; // RGBA, 0..1
    std::optional<Align> align = std::nullopt;
    std::optional<glm::vec4> background = std::nullopt; // RGBA, 0..1; a button tints it while hovered or held
    bool wrap = true;                                   // long text breaks into lines at the rect's width
};

} // namespace engine
