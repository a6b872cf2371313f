#pragma once
#include "engine/render/CameraMath.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

class ShaderProgram;

// Darkens what a view drew by screen-space ambient occlusion: the view's depth is copied out of
// its frame buffer, and each pixel is multiplied down by how much of the surface around it, within
// `radius` world units, rises in front of its own face. Perspective views only. Owns its GL objects;
// it must go before the context does.
class AmbientOcclusionPass {
public:
    AmbientOcclusionPass(); // builds the shader; throws RenderError
    ~AmbientOcclusionPass();
    AmbientOcclusionPass(const AmbientOcclusionPass&) = delete;
    AmbientOcclusionPass& operator=(const AmbientOcclusionPass&) = delete;

    // `framebuffer` holds the view's colour and a 24-bit depth with stencil (0: the window's).
    // `rect` is the view's pixels in it: x, y, width, height.
    void apply(unsigned framebuffer, glm::ivec2 targetSize, glm::ivec4 rect, const Projection& projection,
               float intensity, float radius);

private:
    void fitDepth(glm::ivec2 size);

    std::unique_ptr<ShaderProgram> program_;
    int uDepth_ = -1, uRect_ = -1, uClip_ = -1, uTanHalf_ = -1, uRadius_ = -1, uIntensity_ = -1;
    unsigned vertexArray_ = 0;
    unsigned depthFramebuffer_ = 0;
    unsigned depthTexture_ = 0;
    glm::ivec2 depthSize_{0};
};

} // namespace engine
