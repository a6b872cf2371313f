/*
 * Checks how a request for a surface is reduced to a shader variant, that each variant gets its
 * own program, and that drawing with several programs gives the right pixels. The variant tests
 * are plain computation, while the others need an offscreen GL context and are skipped without
 * one. The drawing fixture builds on the context fixture: it adds a device, a target and a box,
 * and the tests place copies of that box, draw one view and read single pixels back. The device
 * has to be released before the context it was made on.
 */
#include "engine/render/SurfacePrograms.h"
#include "engine/render/GlContext.h"
#include "engine/render/LightSelection.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/OffscreenContext.h"
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// The ratio 96 / 64 is the 1.5 passed as the aspect when at() projects a point, so the two must
// change together.
constexpr glm::ivec2 imageSize{96, 64};

// Gives 3 surfaces * 4 flag pairs * 7 light counts = 84 requests. Many reduce to the same variant,
// since surfaces drop what they do not use and light counts are rounded up, so callers must expect
// duplicates.
std::vector<SurfaceVariant> everyRequest() {
    std::vector<SurfaceVariant> all;
    for (Surface s : {Surface::lit, Surface::unlit, Surface::blobShadow})
        for (int bits = 0; bits < 4; ++bits)
            for (int points : {0, 1, 2, 3, 4, 5, 8})
                all.push_back(SurfaceVariant::of(s, (bits & 1) != 0, (bits & 2) != 0, points));
    return all;
}

TEST(SurfaceVariantTest, dropsWhatTheSurfaceDoesNotUse) {
    struct Case {
        Surface surface;
        bool textured, fog;
        int pointLights;
        bool wantTextured;
        int wantPointLights; // the program's slots: the lights rounded up, at most the most a draw takes
    };
    // Lit keeps everything but rounds its lights, 3 to 4 and 5 to 8, and stops at the limit. Unlit
    // drops the lights, and a blob shadow drops the texture too. Fog is kept in each case.
    const Case cases[] = {
        {Surface::lit, true, true, 2, true, 2},
        {Surface::lit, false, false, 1, false, 1},
        {Surface::lit, false, true, 3, false, 4},
        {Surface::lit, true, false, 5, true, 8},
        {Surface::lit, false, false, maxPointLightsPerDraw + 3, false, maxPointLightsPerDraw},
        {Surface::lit, false, false, 0, false, 0},
        {Surface::unlit, true, true, 2, true, 0},
        {Surface::blobShadow, true, true, 2, false, 0},
        {Surface::blobShadow, false, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        const SurfaceVariant v = SurfaceVariant::of(c.surface, c.textured, c.fog, c.pointLights);
        EXPECT_EQ(v.surface, c.surface);
        EXPECT_EQ(v.textured, c.wantTextured);
        EXPECT_EQ(v.fog, c.fog);
        EXPECT_EQ(v.pointLights, c.wantPointLights);
    }
}

TEST(SurfaceVariantTest, eachDistinctVariantHasItsOwnSlot) {
    std::set<int> slots;
    std::set<std::tuple<int, bool, bool, int>> distinct;
    for (const SurfaceVariant& v : everyRequest()) {
        ASSERT_GE(v.index(), 0);
        ASSERT_LT(v.index(), SurfaceVariant::count);
        // Only the first sight of a variant claims a slot, so duplicate requests are not mistaken
        // for a clash between two variants.
        if (distinct.insert({static_cast<int>(v.surface), v.textured, v.fog, v.pointLights}).second) {
            EXPECT_TRUE(slots.insert(v.index()).second) << "slot " << v.index() << " taken twice";
        }
    }
    // Together with the range check above, this means the indices fill 0 to count - 1 without
    // gaps.
    EXPECT_EQ(static_cast<int>(slots.size()), SurfaceVariant::count);
}

// Programs and drawing on an offscreen context; skipped where no context can be made.
class SurfaceProgramsOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context_ = rendertest::offscreenContext(imageSize, whyNot);
        if (!context_) GTEST_SKIP() << whyNot;
    }
    void TearDown() override { context_.reset(); }

    std::unique_ptr<GlContext> context_;
};

TEST_F(SurfaceProgramsOffscreenTest, everyVariantBuildsAndKeepsItsProgram) {
    SurfacePrograms programs;
    std::set<unsigned> ids;
    for (const SurfaceVariant& v : everyRequest()) {
        SurfacePrograms::Program& p = programs.get(v);
        ASSERT_NE(p.shader, nullptr);
        EXPECT_NE(p.shader->id(), 0u);
        EXPECT_GE(p.u.model, 0);
        // A second request must return the same object, not an equal copy or a rebuilt program.
        EXPECT_EQ(&programs.get(v), &p);
        ids.insert(p.shader->id());
        // Only the programs that sample a texture, fog or point lights have those inputs.
        EXPECT_EQ(p.u.fogRange >= 0, v.fog);
        // A GL uniform location is negative when the program has no such active uniform.
        EXPECT_EQ(p.u.pointColour >= 0, v.pointLights > 0);
    }
    // Duplicate requests add no id, so this holds only if the variants share no program and the
    // requests reach each one.
    EXPECT_EQ(static_cast<int>(ids.size()), SurfaceVariant::count);
}

class SurfaceDrawTest : public SurfaceProgramsOffscreenTest {
protected:
    void SetUp() override {
        SurfaceProgramsOffscreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would dereference a null context.
        if (!context_) return;
        device_ = std::make_unique<RenderDevice>(*context_);
        device_->setTarget(device_->createTarget(imageSize));
        // The box reaches half a unit from its centre. That is why the tests sample a box placed
        // at z = 5 at z = 4.5, on its front face.
        box_ = device_->createMesh(meshes::box({1, 1, 1}));
        view_.clear = ClearMode::colour;
        view_.clearColour = {0, 0, 0, 1};
    }
    void TearDown() override {
        // The device was built on the context, so it goes first. TearDown also runs after a skip,
        // when both pointers are null and the resets do nothing.
        device_.reset();
        SurfaceProgramsOffscreenTest::TearDown();
    }
    DrawItem item(const glm::vec3& position, const glm::vec4& colour, Surface surface) const {
        DrawItem d;
        d.mesh = box_;
        d.model = glm::translate(glm::mat4(1), position);
        d.material.colour = colour;
        d.material.surface = surface;
        return d;
    }
    // The pixel where a point of the world shows in the view.
    glm::u8vec4 at(const Image& image, const glm::vec3& world) const {
        const glm::vec3 v = worldToViewportPoint(view_.cameraToWorld, view_.projection, 1.5f, world);
        // The viewport has y running up from 0 to 1 while image rows run down, hence the flip:
        // (0.5, 0.75) becomes column 48, row 16. The point has to be inside the view, as nothing
        // here clamps the result.
        return image.at(static_cast<int>(v.x * imageSize.x), static_cast<int>((1.0f - v.y) * imageSize.y));
    }
    Image draw(std::span<const DrawItem> items, const Environment& environment) {
        device_->drawView(view_, items, environment);
        return device_->readPixels();
    }

    std::unique_ptr<RenderDevice> device_;
    MeshId box_;
    View view_;
};

TEST_F(SurfaceDrawTest, anUntexturedItemAfterATexturedOneKeepsItsOwnColour) {
    const std::vector<std::uint8_t> green = {0, 255, 0, 255};
    DrawItem textured = item({-1.5f, 0, 5}, {1, 1, 1, 1}, Surface::unlit);
    textured.material.texture = device_->createTexture({1, 1}, green);
    // The red item has no texture of its own. If the green texel of the first item still applied,
    // it would cancel the red and the second pixel would come out black.
    const std::vector<DrawItem> items = {textured, item({1.5f, 0, 6}, {1, 0, 0, 1}, Surface::unlit)};
    const Image image = draw(items, {});
    EXPECT_EQ(at(image, {-1.5f, 0, 4.5f}), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(at(image, {1.5f, 0, 5.5f}), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(SurfaceDrawTest, anAlphaOnlyTextureSamplesAsWhiteWithItsAlpha) {
    // Black at half coverage: kept whole it would darken the red; alpha only, it lets half through.
    const std::vector<std::uint8_t> pixel = {0, 0, 0, 128};
    DrawItem glass = item({0, 0, 5}, {1, 0, 0, 1}, Surface::unlit);
    glass.material.transparent = true;
    glass.material.texture = device_->createTexture({1, 1}, pixel, {.alphaOnly = true});
    // Alpha 128 of 255 over the black clear leaves about 128 of the full red, with a little room
    // for rounding.
    const glm::u8vec4 p = at(draw(std::span(&glass, 1), {}), {0, 0, 4.5f});
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);

    // Refilled, it keeps only the alpha again.
    const std::vector<std::uint8_t> opaque = {0, 0, 0, 255};
    // The update does not repeat the alpha-only option, so the texture has to remember it from its
    // creation. The item keeps its handle, and the new alpha of 255 then gives plain red.
    ASSERT_TRUE(device_->updateTexture(glass.material.texture, {1, 1}, opaque));
    EXPECT_EQ(at(draw(std::span(&glass, 1), {}), {0, 0, 4.5f}), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(SurfaceDrawTest, eachProgramOfAViewTakesThatViewsFogAndLight) {
    // A lit box and an unlit one, both deep in the fog, and a lit one near: three programs.
    Environment environment;
    const std::vector<DrawItem> items = {item({-2, 0, 40}, {1, 0, 0, 1}, Surface::lit),
                                         item({2, 0, 40}, {1, 0, 0, 1}, Surface::unlit),
                                         item({0, -1, 4}, {1, 1, 1, 1}, Surface::lit)};
    // Both rounds use the same device and so the same programs. A value set for the first view and
    // not renewed in any one of them would show in the second.
    for (const glm::vec3 fog : {glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)}) {
        SCOPED_TRACE(fog.g);
        // Fog runs from 5 to 20: the boxes at z = 40 are beyond its end and take the pure fog
        // colour, while the near box's front at 3.5 is before its start and takes none.
        environment.fog = {true, fog, 5.0f, 20.0f};
        environment.ambientSky = environment.ambientGround = glm::vec3(fog.g > 0 ? 1.0f : 0.5f);
        const Image image = draw(items, environment);
        // Neither fog colour has red in it, so any red left in a far box shows that its fog was
        // missing or incomplete.
        const glm::u8vec4 want(0, static_cast<int>(fog.g * 255), static_cast<int>(fog.b * 255), 255);
        EXPECT_EQ(at(image, {-2, 0, 39.5f}), want);
        EXPECT_EQ(at(image, {2, 0, 39.5f}), want);
        // The near box's front faces the camera; its light is the ambient of this view.
        EXPECT_NEAR(at(image, {0, -1, 3.5f}).r, fog.g > 0 ? 255 : 128, 2);
    }
}

} // namespace
} // namespace engine
