#include "engine/render/AmbientOcclusionPass.h"
#include "engine/render/Shader.h"

#include <array>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

namespace {

constexpr const char* fullScreenVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Worked out at half the view's resolution: each fragment stands for the 2 x 2 view pixels from
// uRect.xy + 2 * its own. Positions are rebuilt in view space from the depth; the face's normal comes from
// their screen derivatives (faces are flat). A sample occludes by how far it stands out of that face's plane
// towards the camera, fading out beyond the radius. The samples lie on a spiral (uSpiral, fixed
// offsets of growing length) turned by a per-pixel direction. The direction comes from a cheap hash
// of the pixel, normalised rather than turned through an angle: a software renderer works out each
// sine and cosine for every pixel.
constexpr const char* occlusionFragment = R"(#version 330 core
uniform sampler2D uDepth;
uniform vec4 uRect;
uniform vec3 uClip;
uniform vec4 uUnproject;
uniform float uReach;
uniform float uRadius;
uniform float uIntensity;
uniform vec2 uSpiral[12];
out vec4 fragColour;
const int kSamples = 12;
vec3 viewPosition(vec2 pixel, float depth) {
    float z = uClip.x / (uClip.y - depth * uClip.z);
    return vec3((pixel * uUnproject.xy + uUnproject.zw) * z, z);
}
vec3 viewPosition(vec2 pixel) {
    return viewPosition(pixel, texelFetch(uDepth, ivec2(pixel), 0).r);
}
void main() {
    vec2 pixel = uRect.xy + floor(gl_FragCoord.xy) * 2.0;
    float depth = texelFetch(uDepth, ivec2(pixel), 0).r;
    vec3 p = viewPosition(pixel, depth);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (depth >= 1.0) { fragColour = vec4(1.0); return; }
    if (dot(n, p) > 0.0) n = -n;
    float reach = clamp(uReach / p.z, 3.0, 48.0);
    vec2 hash = fract(vec2(52.9829189, 41.3791433) * fract(vec2(dot(pixel, vec2(0.06711056, 0.00583715)),
                                                             dot(pixel, vec2(0.00437129, 0.07216337)))));
    vec2 direction = hash * 2.0 - 1.0;
    direction *= inversesqrt(max(dot(direction, direction), 1e-6));
    mat2 turn = mat2(direction.x, direction.y, -direction.y, direction.x);
    vec2 lowest = uRect.xy, highest = uRect.xy + uRect.zw - 1.0;
    float fade = 1.0 / (uRadius * 2.0);
    float hidden = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        // Whole pixels: the depth read and the position rebuilt must be the same texel's.
        vec2 q = floor(clamp(pixel + turn * uSpiral[i] * reach, lowest, highest));
        vec3 v = viewPosition(q) - p;
        float length2 = dot(v, v);
        float inverse = inversesqrt(max(length2, 1e-8));
        float rise = max(dot(n, v) * inverse - 0.15, 0.0);
        float weight = length2 < 1e-8 ? 0.0 : clamp(1.0 - length2 * inverse * fade, 0.0, 1.0);
        hidden += rise * weight;
    }
    float light = 1.0 - uIntensity * clamp(hidden / float(kSamples) * 2.0, 0.0, 1.0);
    fragColour = vec4(vec3(light), 1.0);
}
)";

// Spreads the half-resolution shading back over the view's pixels, smoothly.
constexpr const char* compositeFragment = R"(#version 330 core
uniform sampler2D uOcclusion;
uniform vec4 uPlace;
out vec4 fragColour;
void main() {
    fragColour = vec4(texture(uOcclusion, (gl_FragCoord.xy - uPlace.xy) * uPlace.zw).rrr, 1.0);
}
)";

} // namespace

AmbientOcclusionPass::AmbientOcclusionPass()
    : program_(std::make_unique<ShaderProgram>("ambient occlusion", fullScreenVertex, occlusionFragment)),
      composite_(std::make_unique<ShaderProgram>("ambient occlusion composite", fullScreenVertex,
                                                 compositeFragment)) {
    uDepth_ = program_->uniform("uDepth");
    uRect_ = program_->uniform("uRect");
    uClip_ = program_->uniform("uClip");
    uUnproject_ = program_->uniform("uUnproject");
    uReach_ = program_->uniform("uReach");
    uRadius_ = program_->uniform("uRadius");
    uIntensity_ = program_->uniform("uIntensity");
    // Sample i lies a golden angle on from the one before, (i + 0.5) / 12 of the reach out.
    std::array<glm::vec2, 12> spiral{};
    for (std::size_t i = 0; i < spiral.size(); ++i) {
        const float angle = static_cast<float>(i) * 2.3999632f;
        const float length = (static_cast<float>(i) + 0.5f) / static_cast<float>(spiral.size());
        spiral[i] = glm::vec2(std::cos(angle), std::sin(angle)) * length;
    }
    glUseProgram(program_->id());
    glUniform2fv(program_->uniform("uSpiral"), static_cast<GLsizei>(spiral.size()), &spiral[0].x);
    glUseProgram(composite_->id());
    glUniform1i(composite_->uniform("uOcclusion"), 0);
    uPlace_ = composite_->uniform("uPlace");
    glUseProgram(0);
    glGenVertexArrays(1, &vertexArray_);
}

AmbientOcclusionPass::~AmbientOcclusionPass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteFramebuffers(1, &depthFramebuffer_);
    glDeleteTextures(1, &depthTexture_);
    glDeleteFramebuffers(1, &shadeFramebuffer_);
    glDeleteTextures(1, &shadeTexture_);
}

void AmbientOcclusionPass::fitDepth(glm::ivec2 size) {
    if (depthFramebuffer_ != 0 && size == depthSize_) return;
    if (depthFramebuffer_ == 0) {
        glGenFramebuffers(1, &depthFramebuffer_);
        glGenTextures(1, &depthTexture_);
    }
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, size.x, size.y, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    depthSize_ = size;
}

void AmbientOcclusionPass::fitShade(glm::ivec2 size) {
    if (shadeFramebuffer_ != 0 && size == shadeSize_) return;
    if (shadeFramebuffer_ == 0) {
        glGenFramebuffers(1, &shadeFramebuffer_);
        glGenTextures(1, &shadeTexture_);
    }
    glBindTexture(GL_TEXTURE_2D, shadeTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadeFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shadeTexture_, 0);
    shadeSize_ = size;
}

void AmbientOcclusionPass::apply(unsigned framebuffer, unsigned depthTexture, glm::ivec2 targetSize,
                                 glm::ivec4 rect, const Projection& projection, float intensity,
                                 float radius) {
    if (projection.kind != ProjectionKind::perspective || rect.z <= 0 || rect.w <= 0) return;
    if (depthTexture == 0) {
        fitDepth(targetSize);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthFramebuffer_);
        const int x1 = rect.x + rect.z, y1 = rect.y + rect.w;
        glBlitFramebuffer(rect.x, rect.y, x1, y1, rect.x, rect.y, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        depthTexture = depthTexture_;
    }
    const glm::ivec2 half((rect.z + 1) / 2, (rect.w + 1) / 2);
    fitShade(half);
    glBindFramebuffer(GL_FRAMEBUFFER, shadeFramebuffer_);
    glViewport(0, 0, half.x, half.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    glUseProgram(program_->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glUniform1i(uDepth_, 0);
    glUniform4f(uRect_, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.z),
                static_cast<float>(rect.w));
    // Depth d (0..1) lies at z = n f / (f - d (f - n)); a pixel's view x and y are z times a
    // straight function of its position in the view.
    const float nearClip = projection.nearClip, farClip = projection.farClip;
    glUniform3f(uClip_, nearClip * farClip, farClip, farClip - nearClip);
    const float tanHalf = std::tan(glm::radians(projection.fieldOfView) * 0.5f);
    const glm::vec2 tan(tanHalf * static_cast<float>(rect.z) / static_cast<float>(rect.w), tanHalf);
    const glm::vec2 origin(rect.x, rect.y), size(rect.z, rect.w);
    const glm::vec2 scale = 2.0f * tan / size;
    const glm::vec2 offset = ((0.5f - origin) / size * 2.0f - 1.0f) * tan;
    glUniform4f(uUnproject_, scale.x, scale.y, offset.x, offset.y);
    // The radius in pixels at depth z is uReach / z.
    glUniform1f(uReach_, radius / tanHalf * size.y * 0.5f);
    glUniform1f(uRadius_, radius);
    glUniform1f(uIntensity_, intensity);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    // The triangle lies on the far plane: the sky, still at the cleared depth, is not touched.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glEnable(GL_BLEND);
    // Multiplies the colour down and leaves the alpha as it was.
    glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    glUseProgram(composite_->id());
    // Half-resolution texel j stands for view pixel 2j: their centres line up.
    glUniform4f(uPlace_, static_cast<float>(rect.x) - 0.5f, static_cast<float>(rect.y) - 0.5f,
                0.5f / static_cast<float>(half.x), 0.5f / static_cast<float>(half.y));
    glBindTexture(GL_TEXTURE_2D, shadeTexture_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthFunc(GL_LEQUAL);

    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

} // namespace engine
