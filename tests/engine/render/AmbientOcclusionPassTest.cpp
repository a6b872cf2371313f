/*
 * Runs the occlusion pass directly on a render device, with hand-made draw items instead of engine
 * objects, and checks which pixels it changes. SetUp creates the context, then the device with its
 * target, then the pass and the meshes. The test calls draw() once plain and once shaded and
 * compares the two images.
 */
#include "engine/render/AmbientOcclusionPass.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/OffscreenContext.h"
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr glm::ivec2 imageSize{120, 90};

// A white block on a white floor, unlit, in front of a grey background, drawn into a target.
class AmbientOcclusionPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context_ = rendertest::offscreenContext(imageSize, whyNot);
        if (!context_) GTEST_SKIP() << whyNot;
        device_ = std::make_unique<RenderDevice>(*context_);
        device_->setTarget(device_->createTarget(imageSize));
        pass_ = std::make_unique<AmbientOcclusionPass>();
        const MeshId floor = device_->createMesh(meshes::box({60, 1, 60}));
        const MeshId block = device_->createMesh(meshes::box({4, 4, 4}));
        items_ = {item(floor, {0, -0.5f, 0}), item(block, {0, 2, 0})};
        view_.clear = ClearMode::colour;
        // Half grey reads back as about 128, which lets the test tell background from the white
        // boxes by a threshold of 200.
        view_.clearColour = {0.5f, 0.5f, 0.5f, 1};
        // The rotation applies first and the translation second, so the camera tilts about its own
        // position and not about the world origin.
        view_.cameraToWorld = glm::translate(glm::mat4(1), glm::vec3(0, 7, -12)) *
                              glm::rotate(glm::mat4(1), glm::radians(30.0f), glm::vec3(1, 0, 0));
    }
    void TearDown() override {
        // Reverse order of creation: the device needs a live context to free its resources. After
        // a skipped SetUp the pointers are null and the resets do nothing.
        pass_.reset();
        device_.reset();
        context_.reset();
    }
    static DrawItem item(MeshId mesh, const glm::vec3& position) {
        DrawItem d;
        d.mesh = mesh;
        d.model = glm::translate(glm::mat4(1), position);
        d.material.surface = Surface::unlit;
        return d;
    }
    // The view drawn, then shaded reading the target's depth directly.
    Image draw(bool shaded) {
        // The view is cleared and drawn anew on each call, so shading left by an earlier call
        // cannot build up.
        device_->drawView(view_, items_, {});
        if (shaded)
            pass_->apply(device_->targetFramebuffer(), device_->targetDepthTexture(), device_->targetSize(),
                         device_->viewPixels(view_.viewport), view_.projection, 0.8f, 1.5f);
        return device_->readPixels();
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<AmbientOcclusionPass> pass_;
    std::vector<DrawItem> items_;
    View view_;
};

TEST_F(AmbientOcclusionPassTest, darkensTheCreaseAndLeavesTheBackgroundAsItWas) {
    ASSERT_NE(device_->targetDepthTexture(), 0u);
    const Image plain = draw(false);
    const Image shaded = draw(true);
    int darker = 0, backgroundChanged = 0, background = 0;
    for (int y = 0; y < imageSize.y; ++y)
        for (int x = 0; x < imageSize.x; ++x) {
            const glm::u8vec4 p = plain.at(x, y), s = shaded.at(x, y);
            // The bytes are promoted to int before subtracting, so a pixel that became brighter
            // gives a negative number instead of wrapping round.
            darker += p.r - s.r >= 25 ? 1 : 0;
            // The plain image does the sorting, as shading could push a white pixel below the
            // threshold.
            if (p.r < 200) {
                ++background;
                backgroundChanged += s != p ? 1 : 0;
            }
            EXPECT_EQ(s.a, 255);
        }
    EXPECT_GT(darker, 40);
    // Without enough background in the picture, the zero expected below would hold trivially.
    ASSERT_GT(background, 100); // the view shows background above the floor's far edge
    EXPECT_EQ(backgroundChanged, 0);
}

} // namespace
} // namespace engine
