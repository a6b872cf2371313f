/*
 * Checks that an offscreen context keeps only a tiny window surface while a render target gets its
 * full size, by clearing a target and reading it back.
 */
#include "engine/render/GlContext.h"
#include "engine/render/RenderDevice.h"
#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

TEST(GlContextTest, anOffscreenWindowKeepsNoScreenSizedBuffersButTargetsHaveTheirSize) {
    std::unique_ptr<GlContext> context;
    try {
        context = std::make_unique<GlContext>(
            GlContextOptions{.title = "test", .size = {1080, 1920}, .offscreen = true});
    } catch (const GlContextError& e) {
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << e.what();
    }
    EXPECT_TRUE(context->offscreen());
    // The requested 1080 x 1920 is not used for the window's own buffers.
    EXPECT_EQ(context->drawableSize(), glm::ivec2(1, 1));

    RenderDevice device(*context);
    device.setTarget(device.createTarget({64, 48}));
    EXPECT_EQ(device.targetSize(), glm::ivec2(64, 48));
    EXPECT_NE(device.targetDepthTexture(), 0u);
    View view;
    view.clearColour = {0, 1, 0, 1};
    device.drawView(view, {}, {});
    const Image image = device.readPixels();
    ASSERT_EQ(image.size, glm::ivec2(64, 48));
    // This is the last column and row of the target, so the clear reached its far corner.
    EXPECT_EQ(image.at(63, 47), glm::u8vec4(0, 255, 0, 255));
}

} // namespace
} // namespace engine
