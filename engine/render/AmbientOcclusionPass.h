#pragma once
#include "engine/render/CameraMath.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

class ShaderProgram;

// Darkens what a view drew by screen-space ambient occlusion: from the view's depth, each pixel is
// multiplied down by how much of the surface around it, within `radius` world units, rises in front
// of its own face. The shading is worked out for every other pixel each way and spread smoothly
// over the rest; the sky is left alone. Perspective views only. Owns its GL objects; it must go
// before the context does.
class AmbientOcclusionPass {
public:
    AmbientOcclusionPass(); // builds the shader; throws RenderError
    ~AmbientOcclusionPass();
    AmbientOcclusionPass(const AmbientOcclusionPass&) = delete;
    AmbientOcclusionPass& operator=(const AmbientOcclusionPass&) = delete;

    // `framebuffer` holds the view's colour and depth (0: the window's). `depthTexture` is that depth
    // when it is a texture, read directly; 0 copies it out (a 24-bit depth with stencil, as windows
    // have).
    // `rect` is the view's pixels in it: x, y, width, height.
    void apply(unsigned framebuffer, unsigned depthTexture, glm::ivec2 targetSize, glm::ivec4 rect,
               const Projection& projection, float intensity, float radius);

private:
    void fitDepth(glm::ivec2 size);
    void fitShade(glm::ivec2 size);

    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<ShaderProgram> composite_;
    int uPlace_ = -1;
    int uDepth_ = -1, uRect_ = -1, uClip_ = -1, uUnproject_ = -1, uReach_ = -1, uRadius_ = -1,
        uIntensity_ = -1;
    unsigned vertexArray_ = 0;
    unsigned depthFramebuffer_ = 0;
    unsigned depthTexture_ = 0;
    glm::ivec2 depthSize_{0};
    // The shading worked out at half the view's resolution.
    unsigned shadeFramebuffer_ = 0;
    unsigned shadeTexture_ = 0;
    glm::ivec2 shadeSize_{0};
};

} // namespace engine
