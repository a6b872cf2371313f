/*
 * Draws views through OpenGL and keeps the GPU objects they need in handle pools. drawView() turns
 * the visible items into sorted keys, clears, sets up the view's uniforms and draws item by item,
 * with drawItem() choosing lights and a shader variant and useProgram() binding it. The current
 * target, the bound program, the view stamp and a postponed depth clear carry over between calls,
 * so code that changes GL state or the target has to keep them in step. The GL calls need the
 * context to be alive, the destructor's included.
 */
#include "engine/render/RenderDevice.h"
#include "engine/render/GlContext.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// useProgram() uploads this many entries from the arrays in ViewUniforms, which are declared with
// 4, so the two sizes must change together.
constexpr int maxDirectionalLights = 4;

// Rounds the edges rather than the width and height, so neighbouring viewports meet without a gap
// or overlap. On a target 101 pixels wide, two halves become 0..51 and 51..101. The minimum of 1
// keeps the aspect ratio in drawView() from dividing by zero.
glm::ivec4 pixelRect(const glm::vec4& viewport, glm::ivec2 size) {
    const glm::vec2 s(size);
    const int x0 = static_cast<int>(std::lround(viewport.x * s.x));
    const int y0 = static_cast<int>(std::lround(viewport.y * s.y));
    const int x1 = static_cast<int>(std::lround((viewport.x + viewport.z) * s.x));
    const int y1 = static_cast<int>(std::lround((viewport.y + viewport.w) * s.y));
    return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

// The model matrix's columns are its scaled axes, so scales of 1, 2 and 3 give 3. Using the
// longest keeps a bounding sphere large enough under uneven scaling.
float maxAxisScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

} // namespace

RenderDevice::RenderDevice(GlContext& context) : context_(context) {
    using namespace shaderSources;
    surfacePrograms_ = std::make_unique<SurfacePrograms>();
    skyProgram_ = std::make_unique<ShaderProgram>("sky", skyVertex, skyFragment);
    skyInverseViewProjection_ = skyProgram_->uniform("uInverseViewProjection");
    skyTop_ = skyProgram_->uniform("uTop");
    skyBottom_ = skyProgram_->uniform("uBottom");
    // Created last: if a shader throws, the destructor does not run, and only the programs, which
    // their unique_ptrs free, exist by then.
    glGenVertexArrays(1, &emptyVertexArray_);
}

RenderDevice::~RenderDevice() {
    meshes_.forEach([](GpuMesh& m) { releaseMesh(m); });
    textures_.forEach([](GpuTexture& t) { releaseTexture(t); });
    targets_.forEach([](GpuTarget& t) { releaseTarget(t); });
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The upload may throw after making some GL objects. They are not in the pool yet, so they are
// released here before the error goes on.
MeshId RenderDevice::createMesh(const MeshData& data) {
    GpuMesh mesh;
    try {
        uploadMesh(mesh, data, staging_);
    } catch (...) {
        releaseMesh(mesh);
        throw;
    }
    return meshes_.add(mesh);
}

bool RenderDevice::updateMesh(MeshId id, const MeshData& data) {
    GpuMesh* mesh = meshes_.get(id);
    if (!mesh) return false;
    uploadMesh(*mesh, data, staging_);
    return true;
}

// remove() hands the GL names over to the local copy, so they are released once; a stale handle
// does nothing.
void RenderDevice::destroyMesh(MeshId id) {
    GpuMesh mesh;
    if (meshes_.remove(id, mesh)) releaseMesh(mesh);
}

TextureId RenderDevice::createTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba,
                                      const TextureOptions& options) {
    GpuTexture texture;
    // Stored before the upload, which takes no options of its own, and kept with the texture for
    // later updates.
    texture.options = options;
    try {
        uploadTexture(texture, size, rgba);
    } catch (...) {
        releaseTexture(texture);
        throw;
    }
    return textures_.add(texture);
}

bool RenderDevice::updateTexture(TextureId id, glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    GpuTexture* texture = textures_.get(id);
    if (!texture) return false;
    uploadTexture(*texture, size, rgba);
    return true;
}

void RenderDevice::destroyTexture(TextureId id) {
    GpuTexture texture;
    if (textures_.remove(id, texture)) releaseTexture(texture);
}

TargetId RenderDevice::createTarget(glm::ivec2 size) {
    GpuTarget target;
    try {
        // The qualification picks the free function; the member of the same name would hide it.
        engine::resizeTarget(target, size);
    } catch (...) {
        releaseTarget(target);
        throw;
    }
    return targets_.add(target);
}

bool RenderDevice::resizeTarget(TargetId id, glm::ivec2 size) {
    GpuTarget* target = targets_.get(id);
    if (!target) return false;
    if (target->size != size) engine::resizeTarget(*target, size);
    return true;
}

void RenderDevice::destroyTarget(TargetId id) {
    GpuTarget target;
    if (!targets_.remove(id, target)) return;
    if (id == target_) setTarget({});
    releaseTarget(target);
}

// A stale or empty handle selects the window. The postponed clear is done before target_ changes,
// because finishClears() binds whatever target_ names; afterwards it would clear the wrong buffer.
void RenderDevice::setTarget(TargetId id) {
    if (id != target_) finishClears();
    const GpuTarget* target = targets_.get(id);
    target_ = target ? id : TargetId{};
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
}

glm::ivec2 RenderDevice::targetSize() const {
    const GpuTarget* target = targets_.get(target_);
    return target ? target->size : context_.drawableSize();
}

unsigned RenderDevice::targetFramebuffer() const {
    const GpuTarget* target = targets_.get(target_);
    return target ? target->framebuffer : 0;
}

unsigned RenderDevice::targetDepthTexture() const {
    const GpuTarget* target = targets_.get(target_);
    return target ? target->depth : 0;
}

glm::ivec4 RenderDevice::viewPixels(const glm::vec4& viewport) const {
    return pixelRect(viewport, targetSize());
}

void RenderDevice::setPixelLightLimit(int limit) {
    // drawItem() fills arrays of maxPointLightsPerDraw entries, so the limit must not exceed that.
    pixelLightLimit_ = std::clamp(limit, 0, maxPointLightsPerDraw);
}

// glClear ignores the viewport but obeys the scissor box and the depth mask, so both are set here.
// The viewport and scissor box stay changed afterwards.
void RenderDevice::clearDepth(const glm::ivec4& rect) {
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void RenderDevice::finishClears() {
    if (!depthClearPending_) return;
    depthClearPending_ = false;
    const GpuTarget* target = targets_.get(target_);
    // Other passes may have bound another frame buffer since the clear was postponed.
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
    clearDepth(pendingClearRect_);
}

// Limited to the scissor box that drawView() sets just before. Each mode except none clears depth,
// and drawView() relies on this when it drops a postponed clear.
void RenderDevice::clearView(const View& view) {
    if (view.clear == ClearMode::none) return;
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (view.clear) {
    case ClearMode::skyGradient:
        glClearColor(view.skyBottom.r, view.skyBottom.g, view.skyBottom.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearMode::colour:
        glClearColor(view.clearColour.r, view.clearColour.g, view.clearColour.b, view.clearColour.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearMode::depthOnly:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearMode::none:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
}

void RenderDevice::drawSky(const View& view, const glm::mat4& viewProjection) {
    // The sky's triangle lies on the far plane: it passes only where the depth is still cleared.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth equals the cleared value, so GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_->id());
    glUniformMatrix4fv(skyInverseViewProjection_, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(skyTop_, 1, glm::value_ptr(view.skyTop));
    glUniform3fv(skyBottom_, 1, glm::value_ptr(view.skyBottom));
    // The draw uses no vertex attributes, but core-profile GL still wants a vertex array bound.
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Recorded so that the next useProgram() sees that a surface program is no longer bound.
    currentProgram_ = skyProgram_->id();
}

// Gathers the view's shared values without uploading them; useProgram() does that for each program
// the view turns out to use.
void RenderDevice::setViewUniforms(const View& view, const glm::mat4& viewProjection,
                                   const Environment& environment) {
    ViewUniforms& v = viewUniforms_;
    v.viewProjection = viewProjection;
    v.camera = glm::vec3(view.cameraToWorld[3]);
    v.ambientSky = environment.ambientSky;
    v.ambientGround = environment.ambientGround;
    v.fogColour = environment.fog.colour;
    v.fogRange = {environment.fog.start, environment.fog.end};
    // useProgram() uploads all the slots, so those left by an earlier view are zeroed.
    v.directionalToLight = {};
    v.directionalColour = {};
    int count = 0;
    for (const Light& light : environment.lights) {
        // Point lights are chosen per item in drawItem(). Directional lights after the fourth
        // usable one are ignored.
        if (light.kind != LightKind::directional || count == maxDirectionalLights) continue;
        const float length = glm::length(light.direction);
        // A zero direction would divide by zero below. Skipped lights take no slot.
        if (length <= 0.0f) continue;
        // Flipped to point towards the light and normalised: a direction of (0, -2, 0) is stored
        // as (0, 1, 0).
        v.directionalToLight[static_cast<std::size_t>(count)] = -light.direction / length;
        v.directionalColour[static_cast<std::size_t>(count)] = light.colour * light.intensity;
        ++count;
    }
    v.directionalCount = count;
    // Makes every program's stamp out of date, so each gets the new values at its first use in
    // this view.
    ++viewStamp_;
    // Forces a glUseProgram at the next draw, since other passes may have bound a program in
    // between.
    currentProgram_ = 0;
}

const SurfaceUniforms& RenderDevice::useProgram(const SurfaceVariant& variant) {
    SurfacePrograms::Program& p = surfacePrograms_->get(variant);
    const SurfaceUniforms& u = p.u;
    if (p.shader->id() != currentProgram_) {
        currentProgram_ = p.shader->id();
        glUseProgram(currentProgram_);
    }
    // GL keeps uniform values inside the program object, so one upload per view is enough even
    // when draws alternate between programs. The program must be bound first, because glUniform
    // calls act on the bound one.
    if (p.viewStamp == viewStamp_) return u;
    p.viewStamp = viewStamp_;
    const ViewUniforms& v = viewUniforms_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
    glUniform3fv(u.camera, 1, glm::value_ptr(v.camera));
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(v.ambientSky));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(v.ambientGround));
    glUniform3fv(u.fogColour, 1, glm::value_ptr(v.fogColour));
    glUniform2fv(u.fogRange, 1, glm::value_ptr(v.fogRange));
    glUniform1i(u.texture, 0);
    glUniform1i(u.directionalCount, v.directionalCount);
    glUniform3fv(u.directionalToLight, maxDirectionalLights, glm::value_ptr(v.directionalToLight[0]));
    glUniform3fv(u.directionalColour, maxDirectionalLights, glm::value_ptr(v.directionalColour[0]));
    return u;
}

void RenderDevice::drawItem(const DrawItem& item, const GpuMesh& mesh, const Environment& environment) {
    const Material& m = item.material;
    int points = 0;
    std::array<glm::vec4, maxPointLightsPerDraw> positionRange{};
    std::array<glm::vec3, maxPointLightsPerDraw> pointColour{};
    if (m.surface == Surface::lit && pixelLightLimit_ > 0) {
        // Lights are chosen against a world-space sphere around the mesh's bounds: the centre goes
        // through the model matrix and the radius grows by its largest axis scale.
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh.bounds.center(), 1.0f));
        const float radius = glm::length(mesh.bounds.extents()) * maxAxisScale(item.model);
        points = selectPointLights(environment.lights, centre, radius, pixelLightLimit_, chosenLights_);
        for (int i = 0; i < points; ++i) {
            const Light& light =
                environment.lights[static_cast<std::size_t>(chosenLights_[static_cast<std::size_t>(i)])];
            // The floor avoids dividing by zero for a light without range. A range of 10 is passed
            // on as 1 / 100 = 0.01.
            const float range = std::max(light.range, 1e-4f);
            positionRange[static_cast<std::size_t>(i)] = glm::vec4(light.position, 1.0f / (range * range));
            pointColour[static_cast<std::size_t>(i)] = light.colour * light.intensity;
        }
    }
    // Null for a stale or empty handle, which then selects the untextured variant.
    const GpuTexture* texture = textures_.get(m.texture);
    const SurfaceVariant variant =
        SurfaceVariant::of(m.surface, texture != nullptr, environment.fog.enabled && m.fog, points);
    const SurfaceUniforms& u = useProgram(variant);

    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // A negative location means this variant has no such uniform, so the matrix inverse is saved.
    // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2 along x
    // halves the normal's x.
    if (u.normalMatrix >= 0) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    glUniform4f(u.uvTransform, m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y);
    glUniform4fv(u.colour, 1, glm::value_ptr(m.colour));
    if (variant.pointLights > 0) {
        // The slots past the chosen lights keep no colour: they add nothing.
        glUniform4fv(u.pointPositionRange, variant.pointLights, glm::value_ptr(positionRange[0]));
        glUniform3fv(u.pointColour, variant.pointLights, glm::value_ptr(pointColour[0]));
    }
    if (texture) glBindTexture(GL_TEXTURE_2D, texture->texture);

    // A mirroring model matrix turns the winding inside out.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += mesh.indexCount / 3;
}

void RenderDevice::drawView(const View& view, std::span<const DrawItem> items,
                            const Environment& environment) {
    const GpuTarget* target = targets_.get(target_);
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
    const glm::ivec4 rect = pixelRect(view.viewport, targetSize());
    const float aspect = static_cast<float>(rect.z) / static_cast<float>(rect.w);
    const glm::mat4 viewMat = viewMatrix(view.cameraToWorld);
    const glm::mat4 viewProjection = projectionMatrix(view.projection, aspect) * viewMat;
    ++stats_.views;

    // Keys carry the item's index, the view-space z of its bounds' centre and whether it blends.
    // Items without a live, non-empty mesh get no key.
    keys_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const GpuMesh* mesh = meshes_.get(items[i].mesh);
        if (!mesh || mesh->indexCount == 0) continue;
        const glm::vec4 centre = viewMat * (items[i].model * glm::vec4(mesh->bounds.center(), 1.0f));
        keys_.push_back({static_cast<std::uint32_t>(i), centre.z, items[i].material.blended()});
    }
    // A depth-only view with nothing to draw postpones its clear and returns. If the next such
    // view has the same rectangle, one clear serves both; with another rectangle, the older clear
    // is done first, as only one can be held.
    if (view.clear == ClearMode::depthOnly && keys_.empty()) {
        if (depthClearPending_ && pendingClearRect_ != rect) finishClears();
        depthClearPending_ = true;
        pendingClearRect_ = rect;
        return;
    }
    if (depthClearPending_) {
        // A postponed clear at {100, 100, 200, 200} is dropped when this view clears {0, 0, 800,
        // 600}, since 0 <= 100, 800 >= 300 and 600 >= 300. With ClearMode::none, or a rectangle
        // that leaves part of it out, it has to be done now.
        const bool covered = view.clear != ClearMode::none && rect.x <= pendingClearRect_.x &&
                             rect.y <= pendingClearRect_.y &&
                             rect.x + rect.z >= pendingClearRect_.x + pendingClearRect_.z &&
                             rect.y + rect.w >= pendingClearRect_.y + pendingClearRect_.w;
        if (covered)
            depthClearPending_ = false;
        else
            finishClears();
    }
    // Other drawing (the GUI) may have left scissoring or write masks behind.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Set after finishClears(), which may have moved the viewport and scissor box to the postponed
    // rectangle.
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    clearView(view);
    // Starts true when no gradient is wanted, so the checks below then skip the sky.
    bool skyDrawn = view.clear != ClearMode::skyGradient;
    if (keys_.empty()) {
        if (!skyDrawn) drawSky(view, viewProjection);
        return;
    }
    // Puts solid items ahead of blended ones; the loop below depends on this to place the sky
    // between them.
    sortDrawOrder(keys_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Keeps the target's alpha opaque where it was, so read-backs and screenshots stay opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Negative values pull depth towards the camera, but only while setOffset() has the offset
    // enabled.
    glPolygonOffset(-1.0f, -4.0f);
    setViewUniforms(view, viewProjection, environment);
    // Matches the unit 0 that useProgram() gives the texture uniform.
    glActiveTexture(GL_TEXTURE0);

    // These mirror the GL state so that runs of similar items cause no repeated state calls.
    bool blending = true, offset = true;
    const auto setBlending = [&](bool on) {
        if (on == blending) return;
        blending = on;
        if (on)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Blended surfaces test depth without writing it, so they do not hide blended ones drawn
        // later.
        glDepthMask(on ? GL_FALSE : GL_TRUE);
    };
    const auto setOffset = [&](bool on) {
        if (on == offset) return;
        offset = on;
        if (on)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
    };
    // The mirrors are set to the opposite of what is wanted, so these first calls reach GL
    // whatever state earlier drawing left.
    blending = !keys_.front().blended;
    setBlending(keys_.front().blended);
    offset = true;
    setOffset(false);
    // Switches to solid state first, because drawSky() leaves blending off and depth writes on,
    // and the mirrors must agree with that.
    const auto skyBehind = [&] {
        setBlending(false);
        setOffset(false);
        drawSky(view, viewProjection);
        skyDrawn = true;
    };
    for (const DrawKey& key : keys_) {
        const DrawItem& item = items[key.item];
        // The sky goes in before the first blended item. Blended items leave no depth behind, so a
        // later sky would paint over them, and they need it there to blend with.
        if (!skyDrawn && key.blended) skyBehind();
        setBlending(key.blended);
        // Blob shadows lie on the ground; pulling them forward keeps them from flickering in it.
        setOffset(item.material.surface == Surface::blobShadow);
        // The handle is live: a key is made only for items whose mesh was found.
        drawItem(item, *meshes_.get(item.mesh), environment);
    }
    // Covers a view in which nothing blends.
    if (!skyDrawn) skyBehind();
    // Leaves blending and the offset off and depth writes on for whatever draws next.
    setBlending(false);
    setOffset(false);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

Image RenderDevice::readPixels() const {
    const GpuTarget* target = targets_.get(target_);
    Image image;
    image.size = targetSize();
    image.rgba.resize(static_cast<std::size_t>(image.size.x) * static_cast<std::size_t>(image.size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? target->framebuffer : 0);
    glReadBuffer(target ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // Rows are packed without padding, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.size.x, image.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(image.size.x) * 4;
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < image.size.y / 2; ++y) {
        auto top = image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto bottom = image.rgba.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.size.y - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
    return image;
}

Image RenderDevice::capture(int superSize, const std::function<void()>& drawFrame) {
    const TargetId previous = target_;
    // A 1280 by 720 target with superSize 2 gives 2560 by 1440; factors outside 1..8 are clamped.
    // If this throws, the current target has not changed yet.
    const TargetId shot = createTarget(targetSize() * std::clamp(superSize, 1, 8));
    // Restores the target on return and also when drawFrame() throws. The previous target is
    // selected before the shot is destroyed, so the shot is no longer current by then.
    struct Restore {
        RenderDevice& device;
        TargetId previous, shot;
        ~Restore() {
            device.setTarget(previous);
            device.destroyTarget(shot);
        }
    } restore{*this, previous, shot};
    setTarget(shot);
    drawFrame();
    // The image is read before restore's destructor runs, while the shot is still the current
    // target.
    return readPixels();
}

} // namespace engine
