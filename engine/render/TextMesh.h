#pragma once
#include "engine/core/Component.h"
#include "engine/render/MeshSource.h"
#include "engine/render/TextLayout.h"

#include <memory>
#include <string>

namespace engine {

template <> struct EnumNames<TextAnchor> {
    static constexpr std::array<EnumEntry, 9> entries{{{"UpperLeft", 0},
                                                       {"UpperCentre", 1},
                                                       {"UpperRight", 2},
                                                       {"MiddleLeft", 3},
                                                       {"MiddleCentre", 4},
                                                       {"MiddleRight", 5},
                                                       {"LowerLeft", 6},
                                                       {"LowerCentre", 7},
                                                       {"LowerRight", 8}}};
};
template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<EnumEntry, 3> entries{{{"Left", 0}, {"Centre", 1}, {"Right", 2}}};
};

// A line or block of 3D text in the object's local xy plane, read from the front (looking along +z).
// The MeshRenderer on the same object draws it (disable that to hide the text; its colour multiplies
// this one); the text is always blended and unlit. The layout follows changes to any field at the
// next draw or query, headless included.
class TextMesh : public Component, public MeshSource {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    float characterSize = 1; // local units per em at font size 10
    TextAnchor anchor = TextAnchor::upperLeft;
    TextAlignment alignment = TextAlignment::left;
    glm::vec4 colour{1};
    float lineSpacing = 1; // times the font's line height
    int fontSize = 0;      // scales characterSize by fontSize / 10; 0 is 10

    TextMesh() = default;
    // Copies the text and style; the copy lays itself out anew.
    TextMesh(const TextMesh& o);

    void reflect(Fields& f) override;
    void awake() override;
    void onDestroy() override;

    // The text block around the local origin as its anchor places it; empty for no text.
    Bounds localBounds() const;
    // The same block in world space.
    Bounds bounds() const;
    int lineCount() const;

    const std::shared_ptr<const MeshData>& meshHandle() const override;
    std::uint64_t meshRevision() const override;
    bool isText() const override { return true; }

private:
    TextStyle style() const;
    // Lays the text out again when it or its style changed since the last time.
    void refresh() const;

    std::shared_ptr<TextLayout> layout_ = std::make_shared<TextLayout>();
    std::shared_ptr<const MeshData> mesh_{layout_, &layout_->mesh}; // the layout's mesh, kept alive with it
    mutable std::string laidOutText_;
    mutable TextStyle laidOutStyle_{};
    mutable bool laidOut_ = false;
    mutable std::uint64_t revision_ = 0;
};

} // namespace engine
