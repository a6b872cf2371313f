/*
 * Ties a mesh source on the object to the render scene and answers for its bounds in the world.
 * Waking picks the source, while enabling and disabling add the renderer to the scene and remove
 * it. The world box is recomputed on request, when the transform version, mesh pointer or mesh
 * revision differs from the cached one.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshSource.h"
#include "engine/render/RenderScene.h"

namespace engine {

void MeshMaterial::reflect(Fields& f) {
    f("colour", colour);
    f("texture", texture);
    f("shading", shading);
    f("fog", fog);
    f("textureScale", textureScale);
    f("textureOffset", textureOffset);
}

MeshRenderer::~MeshRenderer() {
    if (listing_.scene) listing_.scene->remove(*this);
}

void MeshRenderer::reflect(Fields& f) {
    f("material", material);
}

void MeshRenderer::awake() {
    // Searches by interface, so whichever mesh source comes first in component order wins.
    for (const auto& c : gameObject().components())
        if (auto* s = dynamic_cast<const MeshSource*>(c.get())) {
            source_ = s;
            break;
        }
}

void MeshRenderer::onEnable() {
    renderScene(engine()).add(*this);
}

void MeshRenderer::onDisable() {
    if (listing_.scene) listing_.scene->remove(*this);
}

Bounds MeshRenderer::bounds() const {
    const MeshData* mesh = source_ ? source_->meshData() : nullptr;
    if (!mesh || mesh->empty()) return Bounds::empty();
    const std::uint64_t version = transform().version();
    const std::uint64_t revision = source_->meshRevision();
    // The revision catches a mesh rewritten in place, where the pointer stays the same.
    if (version != cachedVersion_ || mesh != cachedMesh_ || revision != cachedRevision_) {
        cachedBounds_ = transformBounds(mesh->bounds, transform().localToWorld());
        cachedVersion_ = version;
        cachedMesh_ = mesh;
        cachedRevision_ = revision;
    }
    return cachedBounds_;
}

Bounds transformBounds(const Bounds& local, const glm::mat4& m) {
    Bounds out = Bounds::empty();
    if (local.isEmpty()) return out;
    // The bits of i pick min or max per axis: i = 5 takes max x, min y, max z. All eight corners
    // are needed, since a rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                               (i & 4) ? local.max.z : local.min.z);
        out.encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

} // namespace engine
