/*
 * Turns shape parameters into a mesh and passes it to the renderer and collider on the same
 * object. meshHandle builds on demand and keeps the result, so prepare and rebuild refresh it by
 * dropping the old one first. The collider link reads that result and therefore has to come last.
 */
#include "engine/render/MeshFilter.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"

namespace engine {

void MeshFilter::reflect(Fields& f) {
    f("mesh", mesh);
}

void MeshFilter::prepare() {
    built_.reset();
    meshHandle();
    linkCollider();
}

void MeshFilter::awake() {
    meshHandle();
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setSource(this);
}

void MeshFilter::rebuild() {
    built_.reset();
    meshHandle();
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setSource(this);
    linkCollider();
}

void MeshFilter::linkCollider() {
    auto* collider = getComponent<MeshCollider>();
    // Vertices the collider brought itself are left alone; feedsCollider_ marks those supplied
    // from here, which may be replaced.
    if (!collider || !built_ || (!collider->vertices.empty() && !feedsCollider_)) return;
    collider->setMesh(built_->positions, built_->indices);
    feedsCollider_ = true;
}

void MeshFilter::onDestroy() {
    // The renderer may have been given another source since, and that link must survive.
    if (auto* renderer = getComponent<MeshRenderer>(); renderer && renderer->source() == this)
        renderer->setSource(nullptr);
}

const std::shared_ptr<const MeshData>& MeshFilter::meshHandle() const {
    if (!built_) {
        // Outside a scene there is no shared mesh to ask for, so a private one is built.
        if (hasOwner() && gameObject().scene())
            built_ = renderScene(engine()).sharedMesh(mesh);
        else
            built_ = std::make_shared<const MeshData>(mesh.build());
    }
    return built_;
}

Bounds MeshFilter::localBounds() const {
    const MeshData* data = meshData();
    return data && !data->empty() ? data->bounds : Bounds::empty();
}

} // namespace engine
