/*
 * Renders a block standing on a floor through the whole engine, with the ambient occlusion
 * component off and then on, and compares the images. SetUp builds the context, the render system,
 * the camera and the boxes; each test then switches the component or the quality level, takes a
 * picture with frame() and counts darkened pixels with darker(). Both pictures come from the same
 * scene and camera, so pixels can be compared one to one.
 */
#include "engine/core/Project.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/OffscreenContext.h"
#include "tests/engine/render/RenderTestScene.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace rendertest {
namespace {

constexpr glm::ivec2 kSize{160, 120};

// A white block standing on a white floor, both unlit, so only the effect can shade them.
class AmbientOcclusionOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context_ = rendertest::offscreenContext(kSize, whyNot);
        // The skip leaves SetUp at once, with system_ and effect still null. TearDown runs all the
        // same, hence its null check.
        if (!context_) GTEST_SKIP() << whyNot;
        t.e.app().screen = {kSize.x, kSize.y, 160};
        engine::renderScene(t.e).quality() = engine::QualitySettings(levels_, 3);
        system_ = &static_cast<engine::RenderSystem&>(t.e.addSystem(std::make_unique<engine::RenderSystem>(
            t.e, *context_, engine::RenderSystemOptions{.frameTarget = true})));
        // Pitched 30 degrees down, the centre line of sight drops 12 * tan(30) = 6.9 over the 12
        // units to the origin, so the camera aims at the foot of the block.
        engine::Camera& camera = t.camera("cam", {0, 7, -12}, {30, 0, 0});
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        camera.backgroundColour = {0, 0, 0, 1};
        effect = &camera.gameObject().addComponent<engine::AmbientOcclusion>();
        effect->intensity = 0.8f;
        white(t.box("floor", {0, -0.5f, 0}, {60, 1, 60}));
        white(t.box("block", {0, 2, 0}, {4, 4, 4}));
    }
    void TearDown() override {
        // The engine in t owns the render system and outlives TearDown, so the system has to let
        // go of its GL resources here, while the context still exists.
        if (system_) system_->release();
        context_.reset();
    }
    static void white(engine::GameObject& o) {
        auto& m = o.getComponent<engine::MeshRenderer>()->material;
        m.colour = {1, 1, 1, 1};
        m.shading = engine::Shading::Unlit;
    }
    engine::Image frame() {
        t.e.frame(1.0f / 60);
        return system_->readFrame();
    }
    // Pixels at least `by` darker in `shaded` than in `plain`, within rows [y0, y1).
    static int darker(const engine::Image& plain, const engine::Image& shaded, int by, int y0, int y1) {
        int n = 0;
        // The red channel is enough because the scene is only black and white. A pixel going from
        // 255 to 230 counts for a `by` of 25.
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < plain.size.x; ++x) n += plain.at(x, y).r - shaded.at(x, y).r >= by ? 1 : 0;
        return n;
    }

    const std::vector<engine::QualityLevel> levels_{
        {.name = "Fastest"}, {.name = "Simple"}, {.name = "Good"}, {.name = "Beautiful"}};
    RenderTestScene t;
    std::unique_ptr<engine::GlContext> context_;
    engine::RenderSystem* system_ = nullptr;
    engine::AmbientOcclusion* effect = nullptr;
};

TEST_F(AmbientOcclusionOffscreenTest, DarkensTheCreaseButNotTheOpenFloor) {
    effect->setEnabled(false);
    const engine::Image plain = frame();
    effect->setEnabled(true);
    const engine::Image shaded = frame();
    ASSERT_EQ(plain.size, kSize);
    EXPECT_GT(darker(plain, shaded, 25, 0, kSize.y), 40);
    // The bottom rows (the image is upright) show the nearest open floor, far from the block: nothing rises
    // around them.
    EXPECT_EQ(darker(plain, shaded, 12, kSize.y - 12, kSize.y), 0);
}

TEST_F(AmbientOcclusionOffscreenTest, IsOffAtTheLowQualityLevels) {
    effect->setEnabled(false);
    const engine::Image plain = frame();
    effect->setEnabled(true);
    // The component stays enabled from here on, so the level alone decides: off at 1, on again at
    // 2 after increaseLevel().
    engine::renderScene(t.e).quality().setLevel(1);
    const engine::Image low = frame();
    EXPECT_EQ(darker(plain, low, 1, 0, kSize.y), 0);
    engine::renderScene(t.e).quality().increaseLevel();
    EXPECT_GT(darker(plain, frame(), 25, 0, kSize.y), 40);
}

} // namespace
} // namespace rendertest
