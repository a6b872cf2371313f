#include "engine/render/GlContext.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/OffscreenContext.h"
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
namespace {

constexpr glm::ivec2 imageSize{32, 32};

// Meshes go to the GPU in a packed vertex layout: what the shaders get must still be the CPU mesh's
// colours and normals. A quad filling the view is drawn and its middle pixel read back.
class GpuResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context_ = rendertest::offscreenContext(imageSize, whyNot);
        if (!context_) GTEST_SKIP() << whyNot;
        device_ = std::make_unique<RenderDevice>(*context_);
        device_->setTarget(device_->createTarget(imageSize));
        view_.clear = ClearMode::colour;
        view_.clearColour = {0, 0, 0, 1};
        view_.projection.fieldOfView = 60.0f;
    }
    void TearDown() override {
        device_.reset();
        context_.reset();
    }

    glm::u8vec4 middle(const MeshData& mesh, Surface surface, const Environment& environment = {}) {
        DrawItem d;
        d.mesh = device_->createMesh(mesh);
        d.model = glm::translate(glm::mat4(1), {0, 0, 1});
        d.material.surface = surface;
        device_->drawView(view_, std::span(&d, 1), environment);
        const glm::u8vec4 p = device_->readPixels().at(imageSize.x / 2, imageSize.y / 2);
        device_->destroyMesh(d.mesh);
        return p;
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<RenderDevice> device_;
    View view_;
};

int channel(float value) {
    return static_cast<int>(value * 255.0f + 0.5f);
}

TEST_F(GpuResourcesTest, vertexColoursArriveAsTheMeshHoldsThem) {
    for (const glm::vec4 colour : {glm::vec4(0.2f, 0.4f, 0.6f, 1), glm::vec4(1, 0.5f, 0, 1),
                                   glm::vec4(0.93f, 0.07f, 0.51f, 1), glm::vec4(0, 1, 1, 1)}) {
        SCOPED_TRACE(testing::Message() << colour.r << " " << colour.g << " " << colour.b);
        MeshData quad = meshes::quad(4, 4);
        quad.setColour(colour);
        const glm::u8vec4 p = middle(quad, Surface::unlit);
        EXPECT_NEAR(p.r, channel(colour.r), 1);
        EXPECT_NEAR(p.g, channel(colour.g), 1);
        EXPECT_NEAR(p.b, channel(colour.b), 1);
    }
}

TEST_F(GpuResourcesTest, normalsArriveWithTheirDirection) {
    // Only a light from the camera's side, slanted to the right, so every axis of a normal counts.
    const glm::vec3 toLight = glm::normalize(glm::vec3(0.6f, 0, -0.8f));
    const Light light{.direction = -toLight};
    Environment environment;
    environment.ambientSky = environment.ambientGround = glm::vec3(0);
    environment.lights = std::span(&light, 1);
    for (const glm::vec3 normal :
         {glm::vec3(0, 0, -1), glm::vec3(0.6f, 0, -0.8f), glm::vec3(-0.6f, 0, -0.8f),
          glm::vec3(0, 0.6f, -0.8f), glm::vec3(0.8f, -0.6f, 0), glm::vec3(0, 0, 1)}) {
        SCOPED_TRACE(testing::Message() << normal.x << " " << normal.y << " " << normal.z);
        MeshData quad = meshes::quad(4, 4);
        for (glm::vec3& n : quad.normals) n = normal;
        const glm::u8vec4 p = middle(quad, Surface::lit, environment);
        // The share of the light a face gets is the cosine between its normal and the light.
        EXPECT_NEAR(p.r, channel(std::max(glm::dot(normal, toLight), 0.0f)), 2);
    }
}

} // namespace
} // namespace engine
