#pragma once
#include "engine/core/Component.h"
#include "engine/render/TextLayout.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// A line (or lines) of text in a widget, in the font of the 3D text, `fontSize` UI units per em,
// aligned left, centred or right inside the widget and centred vertically. Its object carries a
// TextMesh and MeshRenderer (added when missing) and no image: put a label on a child of a panel.
class UiLabel : public Component {
    ENGINE_COMPONENT(UiLabel)
public:
    std::string text;
    float fontSize = 32;
    glm::vec4 colour{1};
    TextAlignment alignment = TextAlignment::centre;
    float lineSpacing = 1;

    void reflect(Fields& f) override;
    void awake() override;

    // The point of the widget's rectangle the text is placed on, for the root's layout.
    glm::vec2 origin(glm::vec2 min, glm::vec2 max) const;
    // Hands the text and style to the TextMesh (which lays out again only when they changed).
    void apply();
};

} // namespace engine
