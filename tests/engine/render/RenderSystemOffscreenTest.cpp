/*
 * Draws small scenes through a real RenderSystem into an offscreen frame and judges them by
 * reading pixels back. The fixture makes the context first, then the system that draws with it,
 * then a camera on a black background whose hook component counts its draws. A test places boxes,
 * lights or text, calls frame() to step the engine and fetch the picture, and counts pixels of a
 * colour in a range of columns. The system must let go of its resources while the context still
 * exists. The last test works without the fixture and checks the quality level a new system starts
 * at.
 */
#include "engine/render/GlContext.h"
#include "engine/render/LightSource.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RendererKind.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/OffscreenContext.h"
#include "tests/engine/render/RenderTestScene.h"

#include <stb_image.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rendertest {
namespace {

// Width and height differ, so mixed-up axes fail the size checks; the tests split the picture into
// halves at column 60.
constexpr glm::ivec2 kSize{120, 80};

// Counts its camera's draws and, while asked, takes the pixel lights away for them.
class DrawCounter : public engine::Component, public engine::CameraRenderHooks {
    ENGINE_COMPONENT(DrawCounter)
public:
    int before = 0, after = 0;
    bool darken = false;
    int savedLights = 0;
    void onPreRender(engine::Camera&) override {
        ++before;
        auto& quality = engine::renderScene(engine()).quality();
        // Saved on every draw, even when darken is off, because onPostRender writes it back in
        // both cases.
        savedLights = quality.pixelLightCount();
        if (darken) quality.setPixelLightCount(0);
    }
    void onPostRender(engine::Camera&) override {
        ++after;
        engine::renderScene(engine()).quality().setPixelLightCount(savedLights);
    }
};

// The RenderSystem drawing a scene into an offscreen frame; skipped where no context can be made.
class RenderSystemOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context_ = rendertest::offscreenContext(kSize, whyNot);
        // The skip returns from SetUp, so system_ and camera stay null. GoogleTest then leaves out
        // the test body but still calls TearDown, which is why that one checks system_.
        if (!context_) GTEST_SKIP() << whyNot;
        t.e.app().screen = {kSize.x, kSize.y, 160};
        // The engine takes ownership through the unique_ptr; system_ only borrows the object, to
        // read frames and to release it.
        system_ = &static_cast<engine::RenderSystem&>(t.e.addSystem(std::make_unique<engine::RenderSystem>(
            t.e, *context_, engine::RenderSystemOptions{.frameTarget = true})));
        camera = &t.camera("cam", {0, 0, -10});
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColour = {0, 0, 0, 1};
        counter = &camera->gameObject().addComponent<DrawCounter>();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so context_ would go before t and the engine
        // holding the system. Releasing here lets the system give up what it holds while the
        // context is still there.
        if (system_) system_->release();
        context_.reset();
    }

    // Unlit shading makes the drawn pixel the material's own colour without lights in the scene,
    // which the thresholds in red() and green() rely on.
    engine::GameObject& flat(const std::string& name, glm::vec3 position, glm::vec4 colour, int layer = 0) {
        engine::GameObject& o = t.box(name, position, glm::vec3(2), layer);
        auto& m = o.getComponent<engine::MeshRenderer>()->material;
        m.colour = colour;
        m.shading = engine::Shading::Unlit;
        return o;
    }
    engine::Image frame() {
        t.e.frame(1.0f / 60);
        return system_->readFrame();
    }
    // Scans all rows but only columns x0 up to, not including, x1. The test is a plain function
    // pointer, so a lambda passed here cannot capture.
    static int count(const engine::Image& image, int x0, int x1, bool (*test)(glm::u8vec4)) {
        int n = 0;
        for (int y = 0; y < image.size.y; ++y)
            for (int x = x0; x < x1; ++x) n += test(image.at(x, y)) ? 1 : 0;
        return n;
    }
    // Strict in the other two channels, so red blended halfway into blue fog, about (128, 0, 128),
    // is not counted.
    static bool red(glm::u8vec4 p) { return p.r > 200 && p.g < 40 && p.b < 40; }
    static bool green(glm::u8vec4 p) { return p.g > 200 && p.r < 40 && p.b < 40; }

    RenderTestScene t;
    std::unique_ptr<engine::GlContext> context_;
    engine::RenderSystem* system_ = nullptr;
    engine::Camera* camera = nullptr;
    DrawCounter* counter = nullptr;
};

TEST_F(RenderSystemOffscreenTest, camerasDrawTheirLayersInDepthOrderWhereTheScreenPutsThem) {
    flat("RightRed", {3, 0, 0}, {1, 0, 0, 1});
    flat("LeftGreen", {-3, 0, 0}, {0, 1, 0, 1}, 13);
    engine::Image image = frame();
    ASSERT_EQ(image.size, kSize);
    EXPECT_GT(count(image, kSize.x / 2, kSize.x, red), 100);
    EXPECT_EQ(count(image, 0, kSize.x / 2, red), 0);
    EXPECT_GT(count(image, 0, kSize.x / 2, green), 100);
    // One frame with one camera must run the hook pair exactly once.
    EXPECT_EQ(counter->before, 1);
    EXPECT_EQ(counter->after, 1);

    // Layer 13 left out; a second camera drawn after it (higher depth) over the right half shows it.
    camera->cullingMask = ~(1 << 13);
    // Standing at x = -3 puts LeftGreen straight ahead, so its picture lands in the middle of the
    // right half, around column 90. A camera that ignored its rect would draw it around column 60
    // instead.
    engine::Camera& second = t.camera("second", {-3, 0, -10});
    second.cullingMask = 1 << 13;
    second.depth = 1;
    second.rect = {0.5f, 0, 0.5f, 1};
    second.clearFlags = engine::CameraClearFlags::Depth;
    image = frame();
    EXPECT_EQ(count(image, 0, kSize.x / 2, green), 0);
    EXPECT_GT(count(image, kSize.x / 2, kSize.x, green), 50);
    // The second camera clears depth alone, so red pixels drawn by the first one remain around the
    // green box.
    EXPECT_GT(count(image, kSize.x / 2, kSize.x, red), 0);
    // Drawn first, the second camera's picture is wiped by the first one's clear.
    second.depth = -1;
    image = frame();
    EXPECT_EQ(count(image, 0, kSize.x, green), 0);
    const auto stats = system_->lastFrameStats();
    EXPECT_EQ(stats.views, 2);
}

TEST_F(RenderSystemOffscreenTest, pointLightsNeedPixelLightsOnTheCameraAndInTheQuality) {
    // The wall's front is at z = -0.5 and the lamp at z = -2, so the light is 1.5 away and well
    // within its range of 8.
    engine::GameObject& wall = t.box("Wall", {0, 0, 0}, {20, 20, 1});
    wall.getComponent<engine::MeshRenderer>()->material.colour = {1, 1, 1, 1};
    auto& settings = t.e.scene().createObject("Settings").addComponent<engine::RenderSettings>();
    // Equal sky and ground values give the same ambient light whichever way a face points, leaving
    // the lamp as the difference between readings.
    settings.ambientSky = settings.ambientGround = glm::vec3(0.1f);
    engine::GameObject& lamp = t.e.scene().createObject("Lamp");
    lamp.transform().setPosition({0, 0, -2});
    auto& light = lamp.addComponent<engine::LightSource>();
    light.kind = engine::LightType::Point;
    light.range = 8;
    light.intensity = 2;
    // Each call draws a new frame and reads the red channel of the centre pixel, so whatever is to
    // be measured must be set before the call.
    const auto brightness = [&] { return static_cast<int>(frame().at(kSize.x / 2, kSize.y / 2).r); };
    const int lit = brightness();
    camera->pixelLights = false;
    const int cameraWithout = brightness();
    camera->pixelLights = true;
    counter->darken = true;
    const int hookedWithout = brightness();
    counter->darken = false;
    // No level or count was set before this, so 4 is what the quality started with. The frame with
    // darken on drew with 0.
    EXPECT_EQ(engine::renderScene(t.e).quality().pixelLightCount(), 4) << "the hook put it back";
    // An automatic sun takes the only pixel light; forced to vertex lighting it leaves it to the lamp.
    engine::renderScene(t.e).quality().setPixelLightCount(1);
    engine::GameObject& sunObject = t.e.scene().createObject("Sun");
    sunObject.transform().setEulerAngles({0, 180, 0}); // shines towards the camera: the wall's front is unlit
    auto& sun = sunObject.addComponent<engine::LightSource>();
    // With one pixel light allowed and the sun holding it, the lamp adds nothing, and the sun
    // misses the front face. That leaves the ambient reading, equal to cameraWithout.
    const int sunTakesIt = brightness();
    sun.renderMode = engine::LightRenderMode::ForceVertex;
    const int lampGetsIt = brightness();
    EXPECT_GT(lit, cameraWithout + 60);
    EXPECT_NEAR(cameraWithout, hookedWithout, 2);
    EXPECT_NEAR(sunTakesIt, cameraWithout, 2);
    EXPECT_NEAR(lampGetsIt, lit, 2);
}

TEST_F(RenderSystemOffscreenTest, fogAndTextAndAScreenshotAtTwiceTheSize) {
    auto& settings = t.e.scene().createObject("Settings").addComponent<engine::RenderSettings>();
    settings.fog = true;
    settings.fogColour = {0, 0, 1};
    settings.fogStart = 20;
    settings.fogEnd = 40;
    flat("NearRed", {-3, 0, 0}, {1, 0, 0, 1});
    // The front face is at z = 29, which is 39 from the camera at z = -10 and just short of
    // fogEnd. NearRed's front is 9 away, before fogStart at 20, and keeps its colour.
    engine::GameObject& far = flat("FarRed", {9, 0, 30}, {1, 0, 0, 1});
    engine::GameObject& label = t.e.scene().createObject("Label");
    label.transform().setPosition({0, 2.5f, 0});
    auto& text = label.addComponent<engine::TextMesh>();
    text.text = "GO";
    text.anchor = engine::TextAnchor::middleCentre;
    text.colour = {0, 1, 0, 1};
    label.addComponent<engine::MeshRenderer>();
    engine::Image image = frame();
    EXPECT_GT(count(image, 0, kSize.x / 2, red), 50);
    EXPECT_EQ(count(image, kSize.x / 2, kSize.x, red), 0) << "the far box fades into the fog";
    EXPECT_GT(count(image, 0, kSize.x, [](glm::u8vec4 p) { return p.g > 150 && p.r < 60; }), 10);
    // Taking the material out of the fog brings the red back. The box is small at this distance,
    // hence the low threshold.
    far.getComponent<engine::MeshRenderer>()->material.fog = false;
    image = frame();
    EXPECT_GT(count(image, kSize.x / 2, kSize.x, red), 5);

    // The process id keeps test processes running side by side from writing the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lanechase-shot-" + std::to_string(::getpid()) + ".png");
    // This leaves a request that the next frame carries out, so frame() has to run before the file
    // is read; its own picture is not needed.
    t.e.app().captureScreenshot(file.string(), 2);
    frame();
    EXPECT_TRUE(t.e.app().pendingScreenshot().empty());
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels per pixel, while the channels variable receives the
    // count stored in the file.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    stbi_image_free(pixels);
    EXPECT_EQ(w, 2 * kSize.x);
    EXPECT_EQ(h, 2 * kSize.y);
    std::filesystem::remove(file);
}

// A software rasteriser starts at the project's level for it when the default is higher; a GPU,
// or a project that names no such level, keeps the default.
TEST(RenderSystemQualityTest, aSoftwareRasteriserStartsAtTheProjectsLevelForIt) {
    std::string whyNot;
    const std::unique_ptr<engine::GlContext> context = rendertest::offscreenContext(kSize, whyNot);
    if (!context) GTEST_SKIP() << whyNot;
    const bool software = engine::isSoftwareRenderer(context->renderer());
    struct Case {
        int defaultLevel, softwareLevel, want;
    };
    // With default 3 and software level 1, a software rasteriser starts at 1. A level of -1 names
    // none, so 3 stays. A default of 0 is already below 1 and is not raised.
    const Case cases[] = {
        {3, 1, software ? 1 : 3},
        {3, -1, 3},
        {0, 1, 0},
    };
    for (const Case& c : cases) {
        RenderTestScene t;
        for (const char* name : {"Fastest", "Simple", "Good", "Beautiful"})
            t.e.project().qualityLevels.push_back({.name = name});
        t.e.project().defaultQuality = c.defaultLevel;
        t.e.project().softwareQuality = c.softwareLevel;
        // The project's levels must be set before this, since the starting level is checked
        // without drawing a frame. The shared context outlives each system, which is released
        // before the next case.
        engine::RenderSystem system(t.e, *context, engine::RenderSystemOptions{.frameTarget = true});
        EXPECT_EQ(engine::renderScene(t.e).quality().level(), c.want)
            << "default " << c.defaultLevel << ", software " << c.softwareLevel;
        system.release();
    }
}

} // namespace
} // namespace rendertest
