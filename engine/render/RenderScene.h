#pragma once
#include "engine/core/System.h"
#include "engine/render/QualitySettings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Engine;
class FontAtlas;
class LightSource;
class MeshRenderer;
class RenderSettings;
struct MeshData;
struct MeshShape;

// What the scene holds for drawing, kept headless as well as in a window: the enabled cameras,
// renderers, lights and settings of active objects (each lists itself while enabled), the quality
// level, the shared meshes built from shapes and the 3D text font. The RenderSystem draws from it
// when there is a GPU; cameras and renderers answer their queries from it everywhere.
class RenderScene final : public System {
public:
    explicit RenderScene(Engine& engine);
    ~RenderScene() override;

    const std::vector<Camera*>& cameras() const { return cameras_; }           // in the order enabled
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; } // in no fixed order
    const std::vector<LightSource*>& lights() const { return lights_; }
    // The first enabled RenderSettings; null when there is none.
    const RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }

    QualitySettings& quality() { return quality_; }
    const QualitySettings& quality() const { return quality_; }

    // The mesh for a shape, shared by every shape with the same parameters while one is alive.
    std::shared_ptr<const MeshData> sharedMesh(const MeshShape& shape);
    // The 3D text font, read on first use; null (said once in the log) when it cannot be read.
    const FontAtlas* font();

    void add(Camera& camera);
    void remove(Camera& camera);
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(LightSource& light);
    void remove(LightSource& light);
    void add(RenderSettings& settings);
    void remove(RenderSettings& settings);

private:
    Engine& engine_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<LightSource*> lights_;
    std::vector<RenderSettings*> settings_;
    QualitySettings quality_;
    std::map<std::string, std::weak_ptr<const MeshData>, std::less<>> meshes_;
    std::size_t sweepAt_ = 64; // the mesh table drops dead entries when it grows past this
    std::unique_ptr<FontAtlas> font_;
    bool fontFailed_ = false;
};

// The engine's RenderScene, added on first use.
RenderScene& renderScene(Engine& engine);

} // namespace engine
