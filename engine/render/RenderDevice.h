#pragma once
#include "engine/render/DrawOrder.h"
#include "engine/render/GpuResources.h"
#include "engine/render/HandlePool.h"
#include "engine/render/Image.h"
#include "engine/render/LightSelection.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SurfacePrograms.h"
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class GlContext;
class ShaderProgram;

// Draws views on the context's GPU: owns meshes, textures and render targets behind handles,
// and frees all of them when it goes (before its GlContext).
class RenderDevice {
public:
    explicit RenderDevice(GlContext& context); // builds the shaders; throws RenderError
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Throws std::invalid_argument on inconsistent data. An update reuses the buffers when the
    // new data fits; it returns false (and does nothing) for a stale handle.
    MeshId createMesh(const MeshData& data);
    bool updateMesh(MeshId mesh, const MeshData& data);
    void destroyMesh(MeshId mesh);
    bool contains(MeshId mesh) const { return meshes_.get(mesh) != nullptr; }

    // RGBA8, rows in upload order (row 0 at uv y 0).
    TextureId createTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba,
                            const TextureOptions& options = {});
    bool updateTexture(TextureId texture, glm::ivec2 size, std::span<const std::uint8_t> rgba);
    void destroyTexture(TextureId texture);
    bool contains(TextureId texture) const { return textures_.get(texture) != nullptr; }

    // Off-screen colour and depth buffers to draw views into.
    TargetId createTarget(glm::ivec2 size);
    bool resizeTarget(TargetId target, glm::ivec2 size);
    void destroyTarget(TargetId target);
    // Where the next views draw and readPixels() reads: a target, or the window for none.
    void setTarget(TargetId target);
    TargetId target() const { return target_; }
    glm::ivec2 targetSize() const;
    // The GL frame buffer of the current target (0: the window's), for passes that work on what a
    // view drew.
    unsigned targetFramebuffer() const;
    // The GL depth texture of the current target (0 for the window, whose depth is no texture).
    unsigned targetDepthTexture() const;
    // A view's viewport in the current target's pixels, rounded as drawView fills it.
    glm::ivec4 viewPixels(const glm::vec4& viewport) const;

    // At most this many point lights light one draw (0..maxPointLightsPerDraw); the rest are
    // ignored for it. Directional lights always apply.
    void setPixelLightLimit(int limit);
    int pixelLightLimit() const { return pixelLightLimit_; }

    // Clears as the view asks, then draws the visible items: opaque near to far, then blended far
    // to near. Items with stale meshes are skipped; stale textures draw untextured.
    void drawView(const View& view, std::span<const DrawItem> items, const Environment& environment);
    // Does a depth clear kept back for a view that drew nothing; a pass that reads the target's
    // depth calls it first. Switching to another target does it too.
    void finishClears();

    // The current target's pixels, upright.
    Image readPixels() const;
    // Renders `drawFrame` into a target `superSize` times the current target's size (views use
    // fractional viewports, so they fill it) and reads it back. The current target is restored.
    Image capture(int superSize, const std::function<void()>& drawFrame);

    struct Stats {
        int views = 0;
        int drawCalls = 0;
        long triangles = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

private:
    // What every surface program of a view is given, kept to hand to each program the view uses.
    struct ViewUniforms {
        glm::mat4 viewProjection{1};
        glm::vec3 camera{0}, ambientSky{0}, ambientGround{0}, fogColour{0};
        glm::vec2 fogRange{0};
        int directionalCount = 0;
        std::array<glm::vec3, 4> directionalToLight{}, directionalColour{};
    };
    void clearView(const View& view);
    // Clears depth over a rectangle of the target, as a depth-only view clear does.
    void clearDepth(const glm::ivec4& rect);
    // The sky gradient behind what is drawn: after the solid things, only where they left the
    // cleared depth, so the pixels they cover are not shaded twice.
    void drawSky(const View& view, const glm::mat4& viewProjection);
    void setViewUniforms(const View& view, const glm::mat4& viewProjection, const Environment& environment);
    // Makes the variant's program current, with this view's uniforms.
    const SurfaceUniforms& useProgram(const SurfaceVariant& variant);
    void drawItem(const DrawItem& item, const GpuMesh& mesh, const Environment& environment);

    GlContext& context_;
    std::unique_ptr<SurfacePrograms> surfacePrograms_;
    std::unique_ptr<ShaderProgram> skyProgram_;
    ViewUniforms viewUniforms_;
    std::uint64_t viewStamp_ = 0;
    unsigned currentProgram_ = 0;
    int skyInverseViewProjection_ = -1, skyTop_ = -1, skyBottom_ = -1;
    unsigned emptyVertexArray_ = 0;

    HandlePool<GpuMesh, MeshId> meshes_;
    HandlePool<GpuTexture, TextureId> textures_;
    HandlePool<GpuTarget, TargetId> targets_;
    TargetId target_{};
    // The depth-only clear of a view that drew nothing, kept back: a view that draws does it first
    // unless its own clear covers it, so an idle overlay camera costs no pass over the depth.
    bool depthClearPending_ = false;
    glm::ivec4 pendingClearRect_{};
    int pixelLightLimit_ = 4;
    Stats stats_;

    // Scratch kept between frames so drawing does not allocate once warmed up.
    std::vector<float> staging_;
    std::vector<DrawKey> keys_;
    std::array<int, maxPointLightsPerDraw> chosenLights_{};
};

} // namespace engine
