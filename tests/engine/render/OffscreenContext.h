#pragma once
#include "engine/render/GlContext.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace rendertest {

// An offscreen OpenGL 3.3 context of that size, or null with the reason in `whyNot` where this
// machine cannot make one. The caller skips then: a test can only skip from its own body.
inline std::unique_ptr<engine::GlContext> offscreenContext(glm::ivec2 size, std::string& whyNot) {
    try {
        return std::make_unique<engine::GlContext>(
            engine::GlContextOptions{.title = "test", .size = size, .offscreen = true});
    } catch (const engine::GlContextError& e) {
        whyNot = std::string("no offscreen OpenGL 3.3 context here: ") + e.what();
        return nullptr;
    }
}

} // namespace rendertest
