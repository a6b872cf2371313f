/*
 * Draws one red box through the whole GUI path into an offscreen OpenGL target and checks the
 * resulting pixels. The target is cleared to black first, a Painter issues the box during a single
 * engine frame, and the pixels are read back afterwards. Where no such context can be made, the
 * test skips.
 */
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/gui/GuiTestComponents.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {
namespace {

constexpr glm::ivec2 kSize{96, 64};

TEST(GuiOffscreenTest, aFilledBoxIsDrawnAtItsTopLeftRect) {
    std::unique_ptr<GlContext> context;
    try {
        context =
            std::make_unique<GlContext>(GlContextOptions{.title = "gui", .size = kSize, .offscreen = true});
    } catch (const GlContextError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << e.what();
    }
    RenderDevice device(*context);
    device.setTarget(device.createTarget(kSize));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    GuiTestEngine t;
    t.e.app().screen = {kSize.x, kSize.y};
    auto& painter = t.e.scene().createObject("o").addComponent<Painter>();
    painter.paint = [](Gui& g) { g.box({8, 4, 24, 16}, {}, {.background = glm::vec4(1, 0, 0, 1)}); };
    GuiSystem& system = guiSystem(t.e);
    system.attachWindow(context->window(), SDL_GL_GetCurrentContext());
    ASSERT_TRUE(system.windowAttached());
    t.frame();
    const Image image = device.readPixels();
    system.detachWindow();

    ASSERT_EQ(image.size, kSize);
    const glm::u8vec4 inside = image.at(20, 12);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 40);
    EXPECT_LT(inside.b, 40);
    // The box covers x 8 to 32 and y 4 to 20. The points lie left of it, below it and right of it;
    // (20, 52) is the inside point mirrored, 64 - 12, and would be red if the image were upside
    // down.
    for (const glm::ivec2 p :
         {glm::ivec2{4, 12}, glm::ivec2{20, 24}, glm::ivec2{20, 52}, glm::ivec2{80, 12}}) {
        SCOPED_TRACE(::testing::Message() << "outside at " << p.x << "," << p.y);
        EXPECT_LT(image.at(p.x, p.y).r, 40);
    }
}

} // namespace
} // namespace engine::testing
