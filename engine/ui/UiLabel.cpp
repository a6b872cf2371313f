/*
 * Passes a label's text and style to the TextMesh on its object. awake() makes sure the mesh
 * components exist, and the root's layout then calls origin() and apply() on each pass, so changed
 * fields show without a separate call.
 */
#include "engine/ui/UiLabel.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void UiLabel::reflect(Fields& f) {
    f("text", text);
    f("fontSize", fontSize);
    f("colour", colour);
    f("alignment", alignment);
    f("lineSpacing", lineSpacing);
}

void UiLabel::awake() {
    if (!getComponent<TextMesh>()) gameObject().addComponent<TextMesh>();
    if (!getComponent<MeshRenderer>()) gameObject().addComponent<MeshRenderer>().material.fog = false;
    apply();
}

// For a rectangle from (-100, -20) to (100, 20), left gives (-100, 0), centre (0, 0) and right
// (100, 0).
glm::vec2 UiLabel::origin(glm::vec2 min, glm::vec2 max) const {
    const float y = (min.y + max.y) * 0.5f;
    switch (alignment) {
    case TextAlignment::left:
        return {min.x, y};
    case TextAlignment::right:
        return {max.x, y};
    case TextAlignment::centre:
        break;
    }
    return {(min.x + max.x) * 0.5f, y};
}

void UiLabel::apply() {
    auto* t = getComponent<TextMesh>();
    if (!t) return;
    // Layout runs repeatedly, so an unchanged string is not copied again.
    if (t->text != text) t->text = text;
    t->characterSize = fontSize;
    t->fontSize = 0;
    t->colour = colour;
    t->lineSpacing = lineSpacing;
    t->alignment = alignment;
    // The anchor must match the side origin() chose, or the text would run out of the widget.
    t->anchor = alignment == TextAlignment::left    ? TextAnchor::middleLeft
                : alignment == TextAlignment::right ? TextAnchor::middleRight
                                                    : TextAnchor::middleCentre;
}

} // namespace engine
