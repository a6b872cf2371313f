/*
 * Turns the scene's lists into draw calls. render() binds the target and gathers the lights, then
 * each camera in depth order becomes a View, an Environment and a list of DrawItems for the
 * device. frameEnd() serves a pending screenshot and may run the same camera pass again at a
 * larger size. The scratch vectors are shared by all cameras, so their contents hold only for the
 * camera being drawn. After release() the null device_ makes render(), readFrame() and frameEnd()
 * return early.
 */
#include "engine/render/RenderSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/AmbientOcclusionPass.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSource.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererKind.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// Counted in drawn frames, not time: at 60 frames a second the mesh cache is swept every two
// seconds.
constexpr std::int64_t framesBetweenSweeps = 120;

ClearMode clearModeOf(CameraClearFlags flags) {
    switch (flags) {
    case CameraClearFlags::Skybox:
        return ClearMode::skyGradient;
    case CameraClearFlags::SolidColor:
        return ClearMode::colour;
    case CameraClearFlags::Depth:
        return ClearMode::depthOnly;
    case CameraClearFlags::Nothing:
        return ClearMode::none;
    }
    // Reached only by a value outside the enumerators, which an enum can still hold after a cast.
    return ClearMode::colour;
}

// Hooks are an interface beside Component, so they are found by dynamic_cast among the camera
// object's components; disabled ones are not called.
template <class F> void eachHook(Camera& camera, F&& call) {
    for (const auto& c : camera.gameObject().components())
        if (auto* hooks = dynamic_cast<CameraRenderHooks*>(c.get()); hooks && c->isActiveAndEnabled())
            call(*hooks);
}

} // namespace

// The device must be built before the two caches that take a reference to it; the members are
// declared in that order, which is what decides it.
RenderSystem::RenderSystem(Engine& engine, GlContext& context, const RenderSystemOptions& options)
    : engine_(engine), context_(context), options_(options), device_(std::make_unique<RenderDevice>(context)),
      meshes_(std::make_unique<GpuMeshCache>(*device_)),
      textures_(std::make_unique<TextureCache>(
          *device_, std::filesystem::path(engine.app().contentDir()) / "textures", engine.log())) {
    // On a CPU rasteriser the upper levels' effects cost the frame rate the game is played at.
    const int software = engine.project().softwareQuality;
    QualitySettings& quality = renderScene(engine).quality();
    // Only ever lowers the level: with a limit of 1, level 3 becomes 1 and level 0 stays. A
    // negative limit turns this off.
    if (software >= 0 && quality.level() > software && isSoftwareRenderer(context.renderer()))
        quality.setLevel(software);
    cameras_.reserve(8);
    visible_.reserve(1024);
    items_.reserve(1024);
    lights_.reserve(16);
}

RenderSystem::~RenderSystem() {
    release();
}

// Goes from the users of the device to the device itself, since the caches refer to it. A second
// call finds only null pointers, so the destructor may follow an explicit release().
void RenderSystem::release() {
    occlusion_.reset();
    textures_.reset();
    meshes_.reset();
    device_.reset();
    frame_ = {};
}

const std::string& RenderSystem::rendererName() const {
    return context_.renderer();
}

void RenderSystem::addTexture(std::string_view name, const Image& image) {
    if (textures_) textures_->add(name, image);
}

void RenderSystem::bindFrame() {
    if (!options_.frameTarget) {
        device_->setTarget({});
        return;
    }
    const ScreenInfo& screen = engine_.app().screen;
    // Keeps the target at least one pixel each way when the screen reports a zero size.
    const glm::ivec2 size(std::max(screen.width, 1), std::max(screen.height, 1));
    if (!frame_.valid())
        frame_ = device_->createTarget(size);
    else
        device_->resizeTarget(frame_, size);
    device_->setTarget(frame_);
}

void RenderSystem::render() {
    if (!device_) return;
    bindFrame();
    device_->resetStats();
    drawCameras();
    // Copied here, so the extra drawing of an enlarged screenshot in frameEnd() does not show in
    // the frame's figures.
    lastStats_ = device_->stats();
    if (++framesDrawn_ % framesBetweenSweeps == 0) meshes_->sweep();
}

// Runs once per camera pass, before any camera is drawn, because pointLightLimit() uses both
// counts. Only Auto directional lights and ForcePixel point lights are counted.
void RenderSystem::collectLights() {
    lights_.clear();
    pixelDirectional_ = 0;
    forcedPointLights_ = 0;
    for (const LightSource* l : renderScene(engine_).lights()) {
        lights_.push_back(l->toLight());
        if (l->kind == LightType::Directional && l->renderMode == LightRenderMode::Auto) ++pixelDirectional_;
        if (l->kind == LightType::Point && l->renderMode == LightRenderMode::ForcePixel) ++forcedPointLights_;
    }
}

int RenderSystem::pointLightLimit(const Camera& camera) const {
    if (!camera.pixelLights) return 0;
    // With 4 pixel lights allowed, one Auto directional light and two forced point lights, 3 are
    // left and the limit is 5, if the per-draw maximum permits. More directional lights than the
    // quality allows leave 0, not a negative number, so the forced ones still count in full.
    const int left = std::max(renderScene(engine_).quality().pixelLightCount() - pixelDirectional_, 0);
    return std::min(left + forcedPointLights_, maxPointLightsPerDraw);
}

void RenderSystem::drawCameras() {
    const auto& listed = renderScene(engine_).cameras();
    // Works on a copy: sorting must not disturb the scene's order of enabling, and a hook that
    // enables or disables a camera changes the scene's list during the loop.
    cameras_.assign(listed.begin(), listed.end());
    // The stable sort keeps cameras of equal depth in the order they were enabled.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras_.empty()) {
        // Nothing draws: a black screen rather than whatever the buffer held.
        device_->drawView(View{}, {}, Environment{});
        return;
    }
    collectLights();
    // Checked again for each camera, since a hook of one drawn earlier may have disabled it.
    for (Camera* camera : cameras_)
        if (camera->isActiveAndEnabled()) drawCamera(*camera);
}

void RenderSystem::drawCamera(Camera& camera) {
    // Runs before anything is read from the camera, the settings or the quality, so that what a
    // hook changes takes effect in this draw.
    eachHook(camera, [&camera](CameraRenderHooks& h) { h.onPreRender(camera); });
    RenderScene& scene = renderScene(engine_);
    const RenderSettings* settings = scene.settings();

    View view;
    view.cameraToWorld = camera.cameraToWorld();
    view.projection = camera.lens();
    view.viewport = camera.rect;
    view.clear = clearModeOf(camera.clearFlags);
    view.clearColour = glm::vec4(glm::vec3(camera.backgroundColour), 1.0f);
    Environment environment;
    // Only a span over lights_, so the vector must stay unchanged until drawView() is done.
    environment.lights = lights_;
    // Without settings, the defaults of View and Environment stand, with fog off.
    if (settings) {
        view.skyTop = settings->skyTop;
        view.skyBottom = settings->skyBottom;
        environment.ambientSky = settings->ambientSky;
        environment.ambientGround = settings->ambientGround;
        environment.fog = {settings->fog, settings->fogColour, settings->fogStart, settings->fogEnd};
    }

    camera.visibleRenderers(visible_);
    items_.clear();
    for (const MeshRenderer* r : visible_) {
        const MeshSource* source = r->source();
        DrawItem item;
        item.mesh = meshes_->get(*source);
        // A source without a valid GPU mesh is left out before any material work is done.
        if (!item.mesh.valid()) continue;
        item.model = r->transform().localToWorld();
        const MeshMaterial& m = r->material;
        Material& out = item.material;
        out.colour = m.colour;
        out.fog = m.fog;
        out.uvScale = m.textureScale;
        out.uvOffset = m.textureOffset;
        if (source->isText()) {
            if (!fontUploaded_) {
                // Set before the attempt, so a font that cannot be read is not asked for again
                // with every text drawn.
                fontUploaded_ = true;
                if (const FontAtlas* font = scene.font())
                    fontTexture_ = device_->createTexture(font->size(), font->pixels(),
                                                          {.repeat = false, .alphaOnly = true});
            }
            // The text's own colour multiplies the material's. The cast relies on isText() being
            // true only for a TextMesh. Text is always unlit and blended, whatever the material's
            // shading says.
            out.colour *= static_cast<const TextMesh*>(source)->colour;
            out.surface = Surface::unlit;
            out.transparent = true;
            out.texture = fontTexture_;
        } else {
            // One shading value is split into two choices, how the surface is lit and whether it
            // blends: Transparent is lit and blended, UnlitTransparent is unlit and blended.
            const bool unlit = m.shading == Shading::Unlit || m.shading == Shading::UnlitTransparent;
            out.surface = unlit                              ? Surface::unlit
                          : m.shading == Shading::BlobShadow ? Surface::blobShadow
                                                             : Surface::lit;
            out.transparent = m.shading == Shading::Transparent || m.shading == Shading::BlobShadow ||
                              m.shading == Shading::UnlitTransparent;
            if (!m.texture.empty()) out.texture = textures_->get(m.texture);
        }
        items_.push_back(item);
    }
    // The limit is state of the device, so it is set anew for each camera before its draw.
    device_->setPixelLightLimit(pointLightLimit(camera));
    device_->drawView(view, items_, environment);
    // Needs the depth the draw has just left, and comes before the post-render hooks so that it
    // still sees the quality values set for this camera.
    shadeOcclusion(camera, view);
    eachHook(camera, [&camera](CameraRenderHooks& h) { h.onPostRender(camera); });
}

void RenderSystem::shadeOcclusion(Camera& camera, const View& view) {
    const AmbientOcclusion* effect = camera.getComponent<AmbientOcclusion>();
    if (!effect || occlusionFailed_ || !effect->appliesAt(renderScene(engine_).quality())) return;
    if (!occlusion_) {
        try {
            occlusion_ = std::make_unique<AmbientOcclusionPass>();
        } catch (const RenderError& e) {
            // One failure turns the effect off for good, so the log gets one line instead of one
            // per frame.
            occlusionFailed_ = true;
            engine_.log().write(std::string("ambient occlusion is not drawn: ") + e.what());
            return;
        }
    }
    // The pass is handed the frame buffer and depth texture directly, not the device, so the
    // device has to finish its clears first.
    device_->finishClears();
    occlusion_->apply(device_->targetFramebuffer(), device_->targetDepthTexture(), device_->targetSize(),
                      device_->viewPixels(view.viewport), view.projection, effect->intensity, effect->radius);
}

Image RenderSystem::readFrame() {
    if (!device_) return {};
    // Binds the frame's target again, as drawing since then may have left another one bound.
    device_->setTarget(options_.frameTarget ? frame_ : TargetId{});
    return device_->readPixels();
}

void RenderSystem::frameEnd() {
    if (device_ && !engine_.app().pendingScreenshot().empty()) serveScreenshot();
}

void RenderSystem::serveScreenshot() {
    Application& app = engine_.app();
    const std::string path = app.pendingScreenshot();
    const int scale = app.pendingScreenshotScale();
    // Cleared before the attempt, with path and scale already copied, so a screenshot that fails
    // is not tried again every frame.
    app.clearPendingScreenshot();
    try {
        device_->setTarget(options_.frameTarget ? frame_ : TargetId{});
        // At the screen's size the frame is read as shown (the GUI with it); larger, the cameras
        // draw it again at that size.
        const Image image = scale > 1 ? device_->capture(scale, [this] { drawCameras(); }) : readFrame();
        writePng(path, image);
    } catch (const std::exception& e) {
        engine_.log().write(std::string("screenshot not written: ") + e.what());
    }
}

} // namespace engine
