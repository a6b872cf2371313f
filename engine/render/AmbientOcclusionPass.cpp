#include "engine/render/AmbientOcclusionPass.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <epoxy/gl.h>

namespace engine {

namespace {

constexpr const char* fullScreenVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Positions are rebuilt in view space from the depth; the face's normal comes from their screen
// derivatives (faces are flat). A sample occludes by how far it stands out of that face's plane
// towards the camera, fading out beyond the radius.
constexpr const char* occlusionFragment = R"(#version 330 core
uniform sampler2D uDepth;
uniform vec4 uRect;
uniform vec2 uClip;
uniform vec2 uTanHalf;
uniform float uRadius;
uniform float uIntensity;
out vec4 fragColour;
const int kSamples = 12;
vec3 viewPosition(vec2 pixel) {
    float d = texelFetch(uDepth, ivec2(pixel), 0).r * 2.0 - 1.0;
    float z = 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - d * (uClip.y - uClip.x));
    vec2 ndc = (pixel + 0.5 - uRect.xy) / uRect.zw * 2.0 - 1.0;
    return vec3(ndc * uTanHalf * z, z);
}
void main() {
    vec2 pixel = floor(gl_FragCoord.xy);
    vec3 p = viewPosition(pixel);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (texelFetch(uDepth, ivec2(pixel), 0).r >= 1.0) { fragColour = vec4(1.0); return; }
    if (dot(n, p) > 0.0) n = -n;
    float reach = clamp(uRadius / (p.z * uTanHalf.y) * uRect.w * 0.5, 3.0, 48.0);
    float spin = fract(sin(dot(pixel, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    float hidden = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        float a = spin + float(i) * 2.3999632;
        float r = reach * (float(i) + 0.5) / float(kSamples);
        // Whole pixels: the depth read and the position rebuilt must be the same texel's.
        vec2 q = floor(clamp(pixel + vec2(cos(a), sin(a)) * r, uRect.xy, uRect.xy + uRect.zw - 1.0));
        vec3 v = viewPosition(q) - p;
        float len = length(v);
        if (len < 1e-4) continue;
        float rise = max(dot(n, v / len) - 0.15, 0.0);
        hidden += rise * clamp(1.0 - len / (uRadius * 2.0), 0.0, 1.0);
    }
    float light = 1.0 - uIntensity * clamp(hidden / float(kSamples) * 2.0, 0.0, 1.0);
    fragColour = vec4(vec3(light), 1.0);
}
)";

} // namespace

AmbientOcclusionPass::AmbientOcclusionPass()
    : program_(std::make_unique<ShaderProgram>("ambient occlusion", fullScreenVertex, occlusionFragment)) {
    uDepth_ = program_->uniform("uDepth");
    uRect_ = program_->uniform("uRect");
    uClip_ = program_->uniform("uClip");
    uTanHalf_ = program_->uniform("uTanHalf");
    uRadius_ = program_->uniform("uRadius");
    uIntensity_ = program_->uniform("uIntensity");
    glGenVertexArrays(1, &vertexArray_);
}

AmbientOcclusionPass::~AmbientOcclusionPass() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteFramebuffers(1, &depthFramebuffer_);
    glDeleteTextures(1, &depthTexture_);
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

void AmbientOcclusionPass::apply(unsigned framebuffer, glm::ivec2 targetSize, glm::ivec4 rect,
                                 const Projection& projection, float intensity, float radius) {
    if (projection.kind != ProjectionKind::perspective || rect.z <= 0 || rect.w <= 0) return;
    fitDepth(targetSize);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthFramebuffer_);
    const int x1 = rect.x + rect.z, y1 = rect.y + rect.w;
    glBlitFramebuffer(rect.x, rect.y, x1, y1, rect.x, rect.y, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Multiplies the colour down and leaves the alpha as it was.
    glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);

    glUseProgram(program_->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glUniform1i(uDepth_, 0);
    glUniform4f(uRect_, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.z),
                static_cast<float>(rect.w));
    glUniform2f(uClip_, projection.nearClip, projection.farClip);
    const float tanHalf = std::tan(glm::radians(projection.fieldOfView) * 0.5f);
    const float aspect = static_cast<float>(rect.z) / static_cast<float>(rect.w);
    glUniform2f(uTanHalf_, tanHalf * aspect, tanHalf);
    glUniform1f(uRadius_, radius);
    glUniform1f(uIntensity_, intensity);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);

    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

} // namespace engine
