/*
 * Builds a widget's background mesh when its layout calls for it. layout() compares the wanted
 * style with the last one built, and the tint goes to the material instead, so a change of state
 * costs no rebuild.
 */
#include "engine/ui/UiImage.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void UiImage::reflect(Fields& f) {
    f("colour", colour);
    f("cornerRadius", cornerRadius);
    f("borderWidth", borderWidth);
    f("borderColour", borderColour);
}

void UiImage::awake() {
    // A renderer that is already there keeps its own material settings.
    if (!getComponent<MeshRenderer>()) {
        auto& r = gameObject().addComponent<MeshRenderer>();
        r.material.shading = Shading::UnlitTransparent;
        r.material.fog = false;
    }
}

void UiImage::layout(glm::vec2 size) {
    RoundedRectStyle want;
    want.size = size;
    want.cornerRadius = cornerRadius;
    want.borderWidth = borderWidth;
    want.fill = colour;
    want.border = borderColour;
    if (hasBuilt_ && want.size == built_.size && want.cornerRadius == built_.cornerRadius &&
        want.borderWidth == built_.borderWidth && want.fill == built_.fill && want.border == built_.border)
        return;
    // The mesh is refilled in place and its handle stays the same, so the revision is what shows
    // that the contents changed.
    buildRoundedRect(*mesh_, want);
    built_ = want;
    hasBuilt_ = true;
    ++revision_;
}

void UiImage::setTint(const glm::vec4& tint) {
    if (auto* r = getComponent<MeshRenderer>()) r->material.colour = tint;
}

} // namespace engine
