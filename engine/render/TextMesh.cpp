/*
 * Keeps a text layout in step with the component's public fields and offers it to the MeshRenderer
 * as a mesh source. Nothing is told when a field changes; instead the mesh, revision, bounds and
 * line count queries call refresh(), which compares the fields with those last laid out and
 * rebuilds on a difference.
 */
#include "engine/render/TextMesh.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.characterSize == b.characterSize && a.anchor == b.anchor && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing;
}
} // namespace

// The layout, its mesh handle and the cached state are left to their default initialisers, so the
// copy does not share the original's layout.
TextMesh::TextMesh(const TextMesh& o)
    : Component(o), MeshSource(o), text(o.text), characterSize(o.characterSize), anchor(o.anchor),
      alignment(o.alignment), colour(o.colour), lineSpacing(o.lineSpacing), fontSize(o.fontSize) {}

void TextMesh::reflect(Fields& f) {
    f("text", text);
    f("characterSize", characterSize);
    f("anchor", anchor);
    f("alignment", alignment);
    f("colour", colour);
    f("lineSpacing", lineSpacing);
    f("fontSize", fontSize);
}

void TextMesh::awake() {
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setSource(this);
}

void TextMesh::onDestroy() {
    // Detaches only if the renderer still uses this text, so a source set since then is kept.
    if (auto* renderer = getComponent<MeshRenderer>(); renderer && renderer->source() == this)
        renderer->setSource(nullptr);
}

TextStyle TextMesh::style() const {
    // Font size 20 with characterSize 0.5 gives 1 unit per em; zero or negative sizes leave
    // characterSize as it is.
    const float scale = fontSize > 0 ? static_cast<float>(fontSize) / 10.0f : 1.0f;
    return {characterSize * scale, anchor, alignment, lineSpacing};
}

void TextMesh::refresh() const {
    const TextStyle now = style();
    // Colour is not compared because the layout does not depend on it.
    if (laidOut_ && laidOutText_ == text && sameStyle(laidOutStyle_, now)) return;
    const FontAtlas* font = hasOwner() && gameObject().scene() ? renderScene(engine()).font() : nullptr;
    if (font) {
        layoutText(*font, text, now, *layout_);
    } else {
        layout_->mesh.clear();
        layout_->bounds = Bounds::empty();
        layout_->lineCount = 0;
        layout_->lineWidths.clear();
    }
    // The copy keeps the room reserved for the text, so a longer text later needs no new buffer.
    if (laidOutText_.capacity() < text.capacity()) laidOutText_.reserve(text.capacity());
    laidOutText_ = text;
    laidOutStyle_ = now;
    laidOut_ = true;
    // The mesh is rewritten in place behind an unchanged pointer, so this number is what tells a
    // holder of the handle that its contents changed.
    ++revision_;
}

const std::shared_ptr<const MeshData>& TextMesh::meshHandle() const {
    refresh();
    return mesh_;
}

std::uint64_t TextMesh::meshRevision() const {
    refresh();
    return revision_;
}

Bounds TextMesh::localBounds() const {
    refresh();
    // Laid out with a font, empty text still has a block one line high and zero wide, hence the
    // separate case.
    return text.empty() ? Bounds::empty() : layout_->bounds;
}

Bounds TextMesh::bounds() const {
    return transformBounds(localBounds(), transform().localToWorld());
}

int TextMesh::lineCount() const {
    refresh();
    return layout_->lineCount;
}

} // namespace engine
