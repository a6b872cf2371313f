#pragma once
#include "engine/core/Component.h"
#include "engine/render/MeshSource.h"
#include "engine/ui/RoundedRect.h"

#include <memory>

namespace engine {

// The background of a widget: its rectangle filled with `colour`, with rounded corners and a border
// that keep their size when the widget grows. Drawn by a MeshRenderer on the same object (added when
// missing); a selectable on the object tints it by its state.
class UiImage : public Component, public MeshSource {
    ENGINE_COMPONENT(UiImage)
public:
    glm::vec4 colour{1};
    float cornerRadius = 0;
    float borderWidth = 0;
    glm::vec4 borderColour{0, 0, 0, 1};

    UiImage() = default;
    // A copy builds its own mesh: the size it is laid out at may differ.
    UiImage(const UiImage& o)
        : Component(o), MeshSource(), colour(o.colour), cornerRadius(o.cornerRadius),
          borderWidth(o.borderWidth), borderColour(o.borderColour) {}

    void reflect(Fields& f) override;
    void awake() override;

    // Called by the root's layout with the widget's size; rebuilds the mesh only when something changed.
    void layout(glm::vec2 size);
    void setTint(const glm::vec4& tint);

    const std::shared_ptr<const MeshData>& meshHandle() const override { return handle_; }
    std::uint64_t meshRevision() const override { return revision_; }

private:
    std::shared_ptr<MeshData> mesh_ = std::make_shared<MeshData>();
    std::shared_ptr<const MeshData> handle_ = mesh_;
    RoundedRectStyle built_{};
    bool hasBuilt_ = false;
    std::uint64_t revision_ = 0;
};

} // namespace engine
