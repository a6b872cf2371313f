#pragma once
#include "engine/core/System.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AmbientOcclusionPass;
class Camera;
class Engine;
class GlContext;
class GpuMeshCache;
class MeshRenderer;
class RenderScene;
class TextureCache;

// A component on a camera's object that hears of that camera's draw: before it (it may change the
// quality's values or the camera's fields for this draw) and after it (to put them back).
class CameraRenderHooks {
public:
    virtual ~CameraRenderHooks() = default;
    virtual void onPreRender(Camera&) {}
    virtual void onPostRender(Camera&) {}
};

struct RenderSystemOptions {
    // Draw into a frame buffer of app().screen's size instead of the window's own (offscreen
    // contexts, whose window cannot be read back). The GUI then draws into it too.
    bool frameTarget = false;
};

// Draws the scene on the GPU in the engine's render phase: every enabled camera of an active object
// in depth order, each with its culling mask, far clip and per-layer cull distances, lit by the
// scene's lights under the quality level, with the scene's fog and sky (see RenderScene for what is
// listed). After the frame (the GUI included) it writes the screenshot app() asks for, as PNG.
// Exists only where there is an OpenGL context; release() must run before the context goes.
class RenderSystem final : public System {
public:
    RenderSystem(Engine& engine, GlContext& context, const RenderSystemOptions& options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Frees every GPU resource; from then on it draws nothing.
    void release();
    bool active() const { return device_ != nullptr; }

    // A texture materials may name; rows from the top of the picture down.
    void addTexture(std::string_view name, const Image& image);
    // What the last frame drew (views, draw calls, triangles).
    RenderDevice::Stats lastFrameStats() const { return lastStats_; }
    RenderDevice* device() { return device_.get(); }
    const std::string& rendererName() const;
    // The picture of the last frame drawn, upright.
    Image readFrame();

    void render() override;
    void frameEnd() override;

private:
    void bindFrame();
    void drawCameras();
    void drawCamera(Camera& camera);
    int pointLightLimit(const Camera& camera) const;
    void collectLights();
    void serveScreenshot();
    // Shades the view just drawn by the camera's ambient-occlusion effect, when it has one that works
    // at this quality level.
    void shadeOcclusion(Camera& camera, const View& view);

    Engine& engine_;
    GlContext& context_;
    RenderSystemOptions options_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<GpuMeshCache> meshes_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<AmbientOcclusionPass> occlusion_; // built on first use
    bool occlusionFailed_ = false;
    TargetId frame_;
    TextureId fontTexture_;
    bool fontUploaded_ = false;
    RenderDevice::Stats lastStats_;
    std::int64_t framesDrawn_ = 0;

    // Scratch kept between frames, so drawing allocates nothing once warmed up.
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> visible_;
    std::vector<DrawItem> items_;
    std::vector<Light> lights_;
    int pixelDirectional_ = 0; // directional lights that take a pixel light when allowed
    int forcedPointLights_ = 0;
};

} // namespace engine
