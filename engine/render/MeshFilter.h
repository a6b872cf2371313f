#pragma once
#include "engine/core/Component.h"
#include "engine/render/MeshShape.h"
#include "engine/render/MeshSource.h"

#include <memory>

namespace engine {

// The mesh of its object, built from the parameters in `mesh` when it joins the scene, inactive or
// not (headless too, so its bounds answer everywhere, and an object first shown during play costs
// nothing then). Objects with the same parameters share one mesh. A MeshCollider on the same object
// that has no vertices of its own is given this mesh then too, so the ground follows the road that
// is drawn.
class MeshFilter : public Component, public MeshSource {
    ENGINE_COMPONENT(MeshFilter)
public:
    MeshShape mesh;

    MeshFilter() = default;
    // Copies the parameters; the copy finds its mesh when it joins a scene (a file may still change
    // the parameters of a template copy before that) and links to its own renderer on waking.
    MeshFilter(const MeshFilter& o)
        : Component(o), MeshSource(o), mesh(o.mesh), feedsCollider_(o.feedsCollider_) {}

    void reflect(Fields& f) override;
    void prepare() override;
    void awake() override;
    void onDestroy() override;

    // Builds the mesh again after `mesh` was changed at run time.
    void rebuild();
    // Built on first use when it has not woken yet (an inactive object, a template).
    const std::shared_ptr<const MeshData>& meshHandle() const override;
    std::uint64_t meshRevision() const override { return 0; }
    Bounds localBounds() const;

private:
    void linkCollider();
    mutable std::shared_ptr<const MeshData> built_;
    bool feedsCollider_ = false; // the collider's vertices came from this mesh: a rebuild updates them
};

} // namespace engine
