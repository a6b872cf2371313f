/*
 * Draws small scenes through RenderDevice on an offscreen context and judges them by the pixels
 * read back. The fixture creates the context, the device, a render target and a shared box mesh; a
 * test then builds draw items, adjusts `view_` and usually calls `draw`, which renders one view
 * and returns the image. Changes to `view_` or to the device's settings last until the end of the
 * test, so the order of draws within a test matters. The camera looks along +Z with x to the right
 * and y up, while image rows count down from the top.
 */
#include "engine/render/FontAtlas.h"
#include "engine/render/GlContext.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/OffscreenContext.h"
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
namespace {

// The ratio 96 / 64 = 1.5 reappears as the literal aspect passed to worldToViewportPoint, so
// change both together.
constexpr glm::ivec2 imageSize{96, 64};

// Draws into a render target on an offscreen context; skipped where no context can be made.
class OffscreenRenderTest : public ::testing::Test {
protected:
    // The order follows the dependencies: the device needs the context, and the target and mesh
    // need the device. After a skip the test body does not run, but TearDown still does, with
    // `device_` and `context_` null.
    void SetUp() override {
        std::string whyNot;
        context_ = rendertest::offscreenContext(imageSize, whyNot);
        if (!context_) GTEST_SKIP() << whyNot;
        device_ = std::make_unique<RenderDevice>(*context_);
        target_ = device_->createTarget(imageSize);
        device_->setTarget(target_);
        box_ = device_->createMesh(meshes::box({1, 1, 1}));
        view_.clear = ClearMode::colour;
        view_.clearColour = {0, 0, 0, 1};
        // The angle is vertical: at depth 5 the view reaches 5 x tan 30° = 2.89 up and, times 1.5,
        // 4.33 sideways. The positions in the tests rely on this.
        view_.projection.fieldOfView = 60.0f;
    }
    void TearDown() override {
        // The device goes first because releasing its OpenGL objects needs a context that still
        // exists.
        device_.reset();
        context_.reset();
    }

    // Unlit is the default so that a test sees the colour it asked for, without any light set up.
    DrawItem item(MeshId mesh, const glm::vec3& position, const glm::vec4& colour,
                  Surface surface = Surface::unlit) {
        DrawItem d;
        d.mesh = mesh;
        d.model = glm::translate(glm::mat4(1), position);
        d.material.colour = colour;
        d.material.surface = surface;
        return d;
    }

    // Renders with the current `view_` and waits for the pixels, so a test can call it repeatedly
    // and compare the images.
    Image draw(std::span<const DrawItem> items, const Environment& environment = {}) {
        device_->drawView(view_, items, environment);
        return device_->readPixels();
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<RenderDevice> device_;
    TargetId target_;
    MeshId box_;
    View view_;
};

bool isRed(glm::u8vec4 p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}

// Counts pixels of the image in [x0, x1) x [y0, y1) (y from the top) that pass `test`.
template <typename Test> int count(const Image& image, int x0, int x1, int y0, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(image.at(x, y)) ? 1 : 0;
    return n;
}

TEST_F(OffscreenRenderTest, aBoxOnTheCamerasRightIsDrawnOnTheRightOfTheImage) {
    // The box covers x from 1 to 2, wholly right of the centre line, so a single red pixel on the
    // left is already an error.
    const DrawItem red = item(box_, {1.5f, 0, 5}, {1, 0, 0, 1});
    const Image image = draw(std::span(&red, 1));
    ASSERT_EQ(image.size, imageSize);
    const int w = image.size.x, h = image.size.y;
    EXPECT_GT(count(image, w / 2, w, 0, h, isRed), 50);
    EXPECT_EQ(count(image, 0, w / 2, 0, h, isRed), 0);
}

TEST_F(OffscreenRenderTest, theImageIsUprightAndTheViewportPlacesTheView) {
    // The box covers y from 0.7 to 1.7, wholly above the centre, and must land in the low row
    // numbers.
    const DrawItem red = item(box_, {0, 1.2f, 5}, {1, 0, 0, 1});
    const Image image = draw(std::span(&red, 1));
    const int w = image.size.x, h = image.size.y;
    EXPECT_GT(count(image, 0, w, 0, h / 2, isRed), 50);
    EXPECT_EQ(count(image, 0, w, h / 2, h, isRed), 0);

    // The same view squeezed into the right half leaves the left half as the clear colour.
    view_.clearColour = {0, 0, 1, 1};
    const DrawItem centred = item(box_, {0, 0, 5}, {1, 0, 0, 1});
    View greenView;
    greenView.clearColour = {0, 1, 0, 1};
    // Paints the whole target green first. If the next view's blue clear spilled out of its
    // viewport, the left half would no longer be green.
    device_->drawView(greenView, {}, {});
    // The viewport is x, y, width and height as fractions of the target.
    view_.viewport = {0.5f, 0, 0.5f, 1};
    const Image halves = draw(std::span(&centred, 1));
    const auto green = [](glm::u8vec4 p) { return p.g > 200 && p.r < 40 && p.b < 40; };
    EXPECT_EQ(count(halves, 0, w / 2, 0, h, green), w / 2 * h);
    EXPECT_GT(count(halves, w / 2, w, 0, h, isRed), 20);
}

TEST_F(OffscreenRenderTest, nearerOpaqueItemsHideFartherOnesWhateverTheListOrder) {
    const std::vector<DrawItem> items = {item(box_, {0, 0, 3}, {1, 0, 0, 1}),
                                         item(box_, {0, 0, 6}, {0, 1, 0, 1})};
    const Image image = draw(items);
    EXPECT_TRUE(isRed(image.at(imageSize.x / 2, imageSize.y / 2)));
    // The same two boxes with red first and then red last: if the later item simply won, one of
    // the two images would be green.
    const std::vector<DrawItem> reversed = {items[1], items[0]};
    EXPECT_TRUE(isRed(draw(reversed).at(imageSize.x / 2, imageSize.y / 2)));
}

// An overlay camera that draws nothing keeps its depth clear back; the views after it must still
// see the depth cleared, over each idle view's own part of the screen.
TEST_F(OffscreenRenderTest, idleDepthClearingViewsStillClearDepthForTheViewsAfterThem) {
    // `idleViewports` lists the parts of the screen covered by the empty views, one view per
    // entry.
    struct Case {
        const char* name;
        std::vector<glm::vec4> idleViewports;
    };
    const Case cases[] = {
        {"one idle view over the screen", {{0, 0, 1, 1}}},
        {"two idle views, each over half", {{0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}}},
    };
    // Both boxes reach across the whole width; the green one lies behind the red one.
    DrawItem nearRed = item(box_, {0, 0, 3}, {1, 0, 0, 1});
    // Scaling after the translation in the matrix product stretches the box about its own centre,
    // so it stays at depth 3.
    nearRed.model = glm::scale(nearRed.model, glm::vec3(8, 1, 1));
    DrawItem farGreen = item(box_, {0, 0, 6}, {0, 1, 0, 1});
    farGreen.model = glm::scale(farGreen.model, glm::vec3(16, 1, 1));
    for (const Case& c : cases) {
        // Starts the case afresh over the full screen, wiping the colour and depth left by the
        // previous case.
        view_.clear = ClearMode::colour;
        view_.viewport = {0, 0, 1, 1};
        device_->drawView(view_, std::span(&nearRed, 1), {});
        for (const glm::vec4& viewport : c.idleViewports) {
            View idle = view_;
            // Keeps the red picture but discards its depth, and submits no items that would force
            // the clear to happen at once.
            idle.clear = ClearMode::depthOnly;
            idle.viewport = viewport;
            device_->drawView(idle, {}, {});
        }
        View after = view_;
        // This view clears nothing itself. The green box lies behind the red one, so it can appear
        // only if the idle views' depth clears took effect.
        after.clear = ClearMode::none;
        device_->drawView(after, std::span(&farGreen, 1), {});
        const Image image = device_->readPixels();
        // One sample in each half, at x = 24 and x = 72, so losing either of the two half-screen
        // clears is noticed.
        for (int x : {imageSize.x / 4, imageSize.x * 3 / 4}) {
            const glm::u8vec4 p = image.at(x, imageSize.y / 2);
            EXPECT_GT(p.g, 200) << c.name << " at x " << x;
            EXPECT_LT(p.r, 40) << c.name << " at x " << x;
        }
    }
}

TEST_F(OffscreenRenderTest, transparentItemsBlendOverTheOpaqueSceneBehindThem) {
    DrawItem glass = item(box_, {0, 0, 3}, {0, 0, 1, 0.5f});
    glass.material.transparent = true;
    // Listed first, the glass is still drawn after the red box behind it.
    const std::vector<DrawItem> items = {glass, item(box_, {0, 0, 6}, {1, 0, 0, 1})};
    const glm::u8vec4 p = draw(items).at(imageSize.x / 2, imageSize.y / 2);
    // Half of the glass and half of the box behind: 0.5 x 255 is about 128 for both red and blue.
    EXPECT_NEAR(p.r, 128, 4);
    EXPECT_LT(p.g, 4);
    EXPECT_NEAR(p.b, 128, 4);
    // The target has to stay opaque. Blending alpha by the same factors as colour would leave 0.5
    // x 0.5 + 0.5 x 1 = 0.75, about 191.
    EXPECT_EQ(p.a, 255);
}

TEST_F(OffscreenRenderTest, thePixelLightLimitDecidesWhetherPointLightsCount) {
    const MeshId wall = device_->createMesh(meshes::quad(20, 20));
    const DrawItem lit = item(wall, {0, 0, 5}, {1, 1, 1, 1}, Surface::lit);
    Light lamp;
    lamp.kind = LightKind::point;
    // The lamp hangs 2 units in front of the wall, on the side its normal faces, and well within
    // its range of 10.
    lamp.position = {0, 0, 3};
    lamp.range = 10.0f;
    lamp.colour = {1, 0.5f, 0};
    Environment environment;
    // Sky and ground are equal so that the ambient part does not depend on the normal: 0.1 x 255
    // is about 26.
    environment.ambientSky = environment.ambientGround = glm::vec3(0.1f);
    environment.lights = std::span(&lamp, 1);
    const glm::ivec2 centre = imageSize / 2;

    // With a limit of 0 the lamp is left out and the ambient part alone remains.
    device_->setPixelLightLimit(0);
    const glm::u8vec4 dark = draw(std::span(&lit, 1), environment).at(centre.x, centre.y);
    device_->setPixelLightLimit(1);
    const glm::u8vec4 bright = draw(std::span(&lit, 1), environment).at(centre.x, centre.y);
    EXPECT_NEAR(dark.r, 26, 3);
    EXPECT_GT(bright.r, 200);
    EXPECT_GT(bright.g, 100);
    // The lamp has no blue, so blue stays near the ambient 26.
    EXPECT_LT(bright.b, 40);

    // A directional light ignores the limit and lights faces turned towards it only.
    Light sun;
    sun.direction = {0, 0, 1};
    sun.intensity = 0.5f;
    // The span refers to `sun` itself, so the change of direction further down reaches the next
    // draw without setting the lights again. `sun` has to outlive those draws.
    environment.lights = std::span(&sun, 1);
    device_->setPixelLightLimit(0);
    // The light travels along +Z straight onto the wall: ambient 0.1 plus 0.5 makes 0.6, and 0.6 x
    // 255 = 153.
    EXPECT_NEAR(draw(std::span(&lit, 1), environment).at(centre.x, centre.y).r, 153, 3);
    // Now the light comes from behind the wall and adds nothing, which leaves the ambient 26.
    sun.direction = {0, 0, -1};
    EXPECT_NEAR(draw(std::span(&lit, 1), environment).at(centre.x, centre.y).r, 26, 3);
}

TEST_F(OffscreenRenderTest, fogFadesFarItemsIntoTheFogColour) {
    Environment environment;
    // Fog starts at 10 and is complete at 20. The near box at about 5 is untouched, and the far
    // one at about 30 takes the fog colour entirely.
    environment.fog = {true, {0, 0, 1}, 10.0f, 20.0f};
    const std::vector<DrawItem> items = {item(box_, {-1.5f, 0, 5}, {1, 0, 0, 1}),
                                         item(box_, {4, 0, 30}, {1, 0, 0, 1})};
    const Image image = draw(items, environment);
    // Projects the middle of the box's front face, which lies half a unit nearer than its centre.
    // The far box is only about two pixels wide, so its position has to be computed.
    const glm::vec3 near =
        worldToViewportPoint(view_.cameraToWorld, view_.projection, 1.5f, {-1.5f, 0, 4.5f});
    const glm::vec3 far = worldToViewportPoint(view_.cameraToWorld, view_.projection, 1.5f, {4, 0, 29.5f});
    // Viewport y runs up from the bottom and image rows run down from the top, hence 1 - y.
    const auto pixel = [&](const glm::vec3& v) {
        return image.at(static_cast<int>(v.x * imageSize.x), static_cast<int>((1.0f - v.y) * imageSize.y));
    };
    EXPECT_TRUE(isRed(pixel(near)));
    const glm::u8vec4 fogged = pixel(far);
    EXPECT_LT(fogged.r, 10);
    // The background is cleared to black, so a sample that missed the far box would fail here.
    EXPECT_GT(fogged.b, 245);
}

TEST_F(OffscreenRenderTest, skyGradientRunsFromTheHorizonColourUpwards) {
    view_.clear = ClearMode::skyGradient;
    view_.skyBottom = {1, 1, 1};
    view_.skyTop = {0, 0, 1};
    // With no items, the image shows the sky alone.
    const Image image = draw({});
    const glm::u8vec4 below = image.at(imageSize.x / 2, imageSize.y - 2);
    const glm::u8vec4 top = image.at(imageSize.x / 2, 1);
    EXPECT_GT(below.r, 250);
    // Both sky colours have full blue, so the gradient shows as red falling towards the top.
    EXPECT_LT(top.r, below.r - 60);
    EXPECT_GT(top.b, 250);
}

TEST_F(OffscreenRenderTest, theSkyFillsWhatSolidItemsLeaveAndTransparentItemsBlendOverIt) {
    view_.clear = ClearMode::skyGradient;
    view_.skyBottom = {1, 1, 1};
    view_.skyTop = {0, 0, 1};
    // The reference for the pixels behind the glass and for those that no box touches.
    const Image skyOnly = draw({});
    // Boxes 5 ahead, up in the left and right quarters of the view.
    const int solidX = imageSize.x / 4, glassX = 3 * imageSize.x / 4, y = imageSize.y / 4;
    // Half of the view's reach at depth 5 is 4.33 / 2 = 2.17 sideways and 2.89 / 2 = 1.44 up,
    // which puts the box on the sampled quarter point.
    DrawItem glass = item(box_, {2.17f, 1.44f, 5}, {1, 0, 0, 0.5f});
    glass.material.transparent = true;
    const std::vector<DrawItem> items = {glass, item(box_, {-2.17f, 1.44f, 5}, {1, 0, 0, 1})};
    const Image image = draw(items);
    EXPECT_TRUE(isRed(image.at(solidX, y)));
    const glm::u8vec4 sky = skyOnly.at(glassX, y);
    const glm::u8vec4 p = image.at(glassX, y);
    ASSERT_LT(sky.r, 200); // the gradient, not the clear colour, is behind the glass
    // Red glass at half opacity averages the sky's red with 255 and halves the other channels.
    // Drawing the sky after the glass would break this mix.
    EXPECT_NEAR(p.r, (sky.r + 255) / 2, 4);
    EXPECT_NEAR(p.g, sky.g / 2, 4);
    EXPECT_NEAR(p.b, sky.b / 2, 4);
    // Away from the boxes the sky must match the reference exactly, both below and above.
    EXPECT_EQ(image.at(imageSize.x / 2, imageSize.y - 2), skyOnly.at(imageSize.x / 2, imageSize.y - 2));
    EXPECT_EQ(image.at(imageSize.x / 2, 1), skyOnly.at(imageSize.x / 2, 1));
}

TEST_F(OffscreenRenderTest, blobShadowsDarkenTheMiddleMoreThanTheRim) {
    const MeshId quad = device_->createMesh(meshes::quad(4, 4));
    DrawItem ground = item(quad, {0, 0, 5}, {1, 1, 1, 1});
    // The shadow shares the ground's plane and is listed first. It shows only if it is drawn after
    // the ground and passes the depth test there.
    DrawItem shadow = ground;
    shadow.material = Material::blobShadow(0.8f);
    const std::vector<DrawItem> items = {shadow, ground};
    const Image image = draw(items);
    const glm::u8vec4 middle = image.at(imageSize.x / 2, imageSize.y / 2);
    // x = 1.9 lies just inside the quad's edge at 2, where the shadow has almost faded out.
    const glm::vec3 rim = worldToViewportPoint(view_.cameraToWorld, view_.projection, 1.5f, {1.9f, 0, 5});
    const glm::u8vec4 edge = image.at(static_cast<int>(rim.x * imageSize.x), imageSize.y / 2);
    // Strength 0.8 in the middle leaves 0.2 of the white ground: 0.2 x 255 = 51.
    EXPECT_NEAR(middle.r, 51, 4);
    EXPECT_GT(edge.r, 240);
}

TEST_F(OffscreenRenderTest, textureAndTextDrawThroughTheAtlas) {
    const FontAtlas font;
    // As the game uploads it: one byte of coverage a pixel.
    const TextureId atlas =
        device_->createTexture(font.size(), font.pixels(), {.repeat = false, .alphaOnly = true});
    const TextLayout text =
        layoutText(font, "H", {1.0f, TextAnchor::middleCentre, TextAlignment::centre, 1.0f});
    DrawItem label = item(device_->createMesh(text.mesh), {0, 0, 3}, {1, 1, 0, 1});
    label.material.texture = atlas;
    label.material.transparent = true;
    const Image image = draw(std::span(&label, 1));
    const auto yellow = [](glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b < 40; };
    const int ink = count(image, 0, imageSize.x, 0, imageSize.y, yellow);
    EXPECT_GT(ink, 30);
    // The upper bound catches a glyph drawn as a large solid block, which the lower bound would
    // let through.
    EXPECT_LT(ink, imageSize.x * imageSize.y / 2);

    // Full coverage in place of the atlas fills the glyph's whole quad, the gaps of the H too.
    ASSERT_TRUE(device_->updateTexture(atlas, {1, 1}, std::vector<std::uint8_t>{255}));
    EXPECT_GT(count(draw(std::span(&label, 1)), 0, imageSize.x, 0, imageSize.y, yellow), ink * 5 / 4);

    // A colour texture replaces the drawing's colour.
    const std::vector<std::uint8_t> cyan = {0, 255, 255, 255};
    // Yellow (1, 1, 0) multiplied by cyan (0, 1, 1) leaves (0, 1, 0), so the sample must be pure
    // green.
    label.material.texture = device_->createTexture({1, 1}, cyan);
    const glm::u8vec4 p = draw(std::span(&label, 1)).at(imageSize.x / 2, imageSize.y / 2);
    EXPECT_LT(p.r, 10);
    EXPECT_GT(p.g, 245);
    EXPECT_LT(p.b, 10);
    // Neither is the size of its pixels.
    EXPECT_THROW(device_->createTexture({2, 2}, cyan), std::invalid_argument);
    EXPECT_THROW(device_->createTexture({2, 2}, std::vector<std::uint8_t>(3), {.alphaOnly = true}),
                 std::invalid_argument);
}

TEST_F(OffscreenRenderTest, staleHandlesAreSkippedAndMeshesCanBeRefilled) {
    const MeshId mesh = device_->createMesh(meshes::box({1, 1, 1}));
    DrawItem d = item(mesh, {1.5f, 0, 5}, {1, 0, 0, 1});
    EXPECT_GT(count(draw(std::span(&d, 1)), 0, imageSize.x, 0, imageSize.y, isRed), 50);
    // Refilled with a box moved to the left: the same handle now draws there.
    MeshData moved = meshes::box({1, 1, 1});
    for (glm::vec3& p : moved.positions) p.x -= 3.0f;
    // The positions were edited by hand, so the stored bounds still describe the old box until
    // this call.
    moved.recalculateBounds();
    // The item's own offset of 1.5 still applies, so the refilled box appears around x = 1.5 - 3 =
    // -1.5.
    ASSERT_TRUE(device_->updateMesh(mesh, moved));
    const Image left = draw(std::span(&d, 1));
    EXPECT_GT(count(left, 0, imageSize.x / 2, 0, imageSize.y, isRed), 50);
    device_->destroyMesh(mesh);
    EXPECT_FALSE(device_->contains(mesh));
    EXPECT_FALSE(device_->updateMesh(mesh, moved));
    // The item still carries the destroyed handle; drawing it leaves the image empty and raises no
    // error.
    EXPECT_EQ(count(draw(std::span(&d, 1)), 0, imageSize.x, 0, imageSize.y, isRed), 0);
    // One vertex with indices 0, 1 and 2 points outside the array, so creation is refused.
    EXPECT_THROW(device_->createMesh(MeshData{{glm::vec3(0)}, {}, {}, {}, {0, 1, 2}, {}}),
                 std::invalid_argument);
}

TEST_F(OffscreenRenderTest, captureRendersAtTheSuperSize) {
    const DrawItem red = item(box_, {1.5f, 1.0f, 5}, {1, 0, 0, 1});
    int frames = 0;
    // The callback must issue the drawing itself, because capture supplies a target of twice the
    // size for it to draw into.
    const Image big = device_->capture(2, [&] {
        ++frames;
        device_->drawView(view_, std::span(&red, 1), {});
    });
    EXPECT_EQ(frames, 1);
    ASSERT_EQ(big.size, imageSize * 2);
    // Capture has to restore the earlier target, or the ordinary draw that follows would go
    // elsewhere.
    EXPECT_EQ(device_->target(), target_);
    const Image normal = draw(std::span(&red, 1));
    const int bigRed = count(big, 0, big.size.x, 0, big.size.y, isRed);
    const int normalRed = count(normal, 0, normal.size.x, 0, normal.size.y, isRed);
    // Twice the size in both directions covers four times the pixels; the slack of 0.4 allows for
    // rounding along the box's edges.
    EXPECT_NEAR(static_cast<double>(bigRed) / normalRed, 4.0, 0.4);

    // Top right quarter holds the box.
    EXPECT_GT(count(big, big.size.x / 2, big.size.x, 0, big.size.y / 2, isRed), 100);
    EXPECT_EQ(count(big, 0, big.size.x, big.size.y / 2, big.size.y, isRed), 0);
}

} // namespace
} // namespace engine
