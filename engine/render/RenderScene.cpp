/*
 * Keeps pointer lists of the components that take part in drawing and holds the resources they
 * share. A component's Listing records which scene lists it, so a repeated add or remove does
 * nothing and a component can take itself out without looking the scene up. Shared meshes are held
 * weakly, so their users decide how long they live, while the font is owned here and loaded at
 * most once.
 */
#include "engine/render/RenderScene.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {

namespace {

// The back pointer doubles as the "already listed" mark, so an item is never in the list twice.
// Appending keeps the order of enabling, which settings() relies on when it picks the front entry.
template <class T> void addOrdered(std::vector<T*>& list, T& item, Listing& listing, RenderScene& scene) {
    if (listing.scene) return;
    list.push_back(&item);
    listing.scene = &scene;
}

template <class T> void removeOrdered(std::vector<T*>& list, T& item, Listing& listing) {
    if (!listing.scene) return;
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
    listing.scene = nullptr;
}

} // namespace

RenderScene::RenderScene(Engine& engine)
    : engine_(engine), quality_(engine.project().qualityLevels, engine.project().defaultQuality) {}

RenderScene::~RenderScene() {
    // Whatever is still listed outlives this (only at engine shutdown): it must not call back.
    for (Camera* c : cameras_) c->listing_.scene = nullptr;
    for (MeshRenderer* r : renderers_) r->listing_.scene = nullptr;
    for (LightSource* l : lights_) l->listing_.scene = nullptr;
    for (RenderSettings* s : settings_) s->listing_.scene = nullptr;
}

void RenderScene::add(Camera& c) {
    addOrdered(cameras_, c, c.listing_, *this);
}
void RenderScene::remove(Camera& c) {
    removeOrdered(cameras_, c, c.listing_);
}
void RenderScene::add(LightSource& l) {
    addOrdered(lights_, l, l.listing_, *this);
}
void RenderScene::remove(LightSource& l) {
    removeOrdered(lights_, l, l.listing_);
}
void RenderScene::add(RenderSettings& s) {
    addOrdered(settings_, s, s.listing_, *this);
}
void RenderScene::remove(RenderSettings& s) {
    removeOrdered(settings_, s, s.listing_);
}

// Renderers come and go in large numbers with the track's pools: swap with the last, no shifting.
void RenderScene::add(MeshRenderer& r) {
    if (r.listing_.scene) return;
    r.listing_.scene = this;
    // The slot is the index the renderer is about to get, so it is read before push_back.
    r.listing_.slot = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderScene::remove(MeshRenderer& r) {
    if (r.listing_.scene != this) return;
    const auto slot = static_cast<std::size_t>(r.listing_.slot);
    MeshRenderer* last = renderers_.back();
    // With four renderers, removing slot 1 moves the one in slot 3 to slot 1. If r is itself the
    // last, these writes change nothing, which is why its slot is set to -1 only afterwards.
    renderers_[slot] = last;
    last->listing_.slot = static_cast<int>(slot);
    renderers_.pop_back();
    r.listing_.scene = nullptr;
    r.listing_.slot = -1;
}

std::shared_ptr<const MeshData> RenderScene::sharedMesh(const MeshShape& shape) {
    const std::string key = shape.key();
    if (auto it = meshes_.find(key); it != meshes_.end())
        if (auto alive = it->second.lock()) return alive;
    // Reached for a new key and also when the old mesh has died; the assignment below then
    // replaces the dead entry.
    auto mesh = std::make_shared<const MeshData>(shape.build());
    meshes_[key] = mesh;
    if (meshes_.size() > sweepAt_) {
        std::erase_if(meshes_, [](const auto& entry) { return entry.second.expired(); });
        // The limit follows the survivors, so sweeps stay rare as the table grows: 40 left gives
        // 80, 10 left gives 64.
        sweepAt_ = std::max<std::size_t>(64, meshes_.size() * 2);
    }
    return mesh;
}

const FontAtlas* RenderScene::font() {
    if (!font_ && !fontFailed_) {
        try {
            font_ = std::make_unique<FontAtlas>();
        } catch (const FontError& e) {
            // Remembers the failure, so later calls return null without reading or logging again.
            fontFailed_ = true;
            engine_.log().write(std::string("3D text is not drawn: ") + e.what());
        }
    }
    return font_.get();
}

RenderScene& renderScene(Engine& engine) {
    if (auto* scene = engine.findSystem<RenderScene>()) return *scene;
    return static_cast<RenderScene&>(engine.addSystem(std::make_unique<RenderScene>(engine)));
}

} // namespace engine
