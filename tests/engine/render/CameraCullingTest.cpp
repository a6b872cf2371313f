/*
 * Asks the test scene which objects a camera would draw and compares their names with an expected
 * list, written in alphabetical order. The fixture places five boxes ahead of the camera on layers
 * 0, 8 and 13. Within a test the settings are changed step by step and queried again, so later
 * expectations build on the earlier changes.
 */
#include "engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestScene.h"

#include <gtest/gtest.h>

namespace rendertest {
namespace {

using Names = std::vector<std::string>;

class CameraCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = &t.camera("cam", {0, 2, 0});
        // Beyond the furthest box at 200, so no box is lost to distance until a test lowers a
        // limit.
        camera->farClip = 500;
        t.box("NearDefault", {0, 2, 10}, glm::vec3(1), 0);
        t.box("FarDefault", {0, 2, 200}, glm::vec3(1), 0);
        t.box("NearScenery", {2, 2, 20}, glm::vec3(1), 13);
        t.box("FarScenery", {-2, 2, 150}, glm::vec3(1), 13);
        t.box("Hud", {0, 2, 5}, glm::vec3(1), 8);
    }
    RenderTestScene t;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraCullingTest, theCullingMaskPicksTheLayers) {
    EXPECT_EQ(t.visibleNames(*camera),
              (Names{"FarDefault", "FarScenery", "Hud", "NearDefault", "NearScenery"}));
    // Bit n of the mask stands for layer n, so this keeps only the box on layer 8.
    camera->cullingMask = 1 << 8;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"Hud"}));
    camera->cullingMask = (1 << 0) | (1 << 13);
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "FarScenery", "NearDefault", "NearScenery"}));
    camera->cullingMask = 0;
    EXPECT_TRUE(t.visibleNames(*camera).empty());
}

TEST_F(CameraCullingTest, layerDistancesCutTheirLayerAndZeroMeansTheFarClip) {
    // FarScenery at 150 drops out while NearScenery at 20 stays. FarDefault at 200 is still drawn,
    // because its own layer's distance is left at zero.
    camera->layerCullDistances[13] = 60;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "Hud", "NearDefault", "NearScenery"}));
    // Now FarDefault goes as well: the far clip binds the layers that have no distance of their
    // own.
    camera->farClip = 100;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"Hud", "NearDefault", "NearScenery"}));
    // A layer distance beyond the far clip still ends at the far clip.
    camera->layerCullDistances[13] = 400;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"Hud", "NearDefault", "NearScenery"}));
    // The distance is to the nearest point of the bounds: a long object reaching into range is drawn.
    camera->farClip = 500;
    camera->layerCullDistances[13] = 100;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "Hud", "NearDefault", "NearScenery"}));
    // Stretched to 120 along z about its centre at 150, the box spans 90 to 210, so its nearest
    // point is inside the limit of 100.
    t.e.scene().find("FarScenery")->transform().setLocalScale({1, 1, 120});
    EXPECT_EQ(t.visibleNames(*camera),
              (Names{"FarDefault", "FarScenery", "Hud", "NearDefault", "NearScenery"}));
}

TEST_F(CameraCullingTest, onlyWhatIsInsideTheViewIsDrawn) {
    t.box("Behind", {0, 2, -10});
    t.box("FarLeft", {-200, 2, 20});
    // A 60 degree lens on a 1080 x 1920 screen sees 6.5 to each side at 20 ahead.
    t.box("JustInside", {6.2f, 2, 20});
    // The limit of 6.5 comes from 20 * tan(30) = 11.5 upwards, times the aspect 1080 / 1920.
    t.box("JustOutside", {7.2f, 2, 20});
    EXPECT_EQ(t.visibleNames(*camera),
              (Names{"FarDefault", "FarScenery", "Hud", "JustInside", "NearDefault", "NearScenery"}));
    // After a half turn the boxes at positive z are all behind the camera, and only the one at z =
    // -10 is ahead.
    camera->transform().setEulerAngles({0, 180, 0});
    EXPECT_EQ(t.visibleNames(*camera), (Names{"Behind"}));
}

TEST_F(CameraCullingTest, hiddenRenderersAndInactiveObjectsAreNotDrawn) {
    // Two separate switches are covered: the renderer component of one object, and the whole
    // object for the other.
    t.e.scene().find("NearDefault")->getComponent<engine::MeshRenderer>()->setEnabled(false);
    t.e.scene().find("Hud")->setActive(false);
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "FarScenery", "NearScenery"}));
    t.e.scene().find("NearDefault")->getComponent<engine::MeshRenderer>()->setEnabled(true);
    // This relies on find() returning inactive objects too.
    t.e.scene().find("Hud")->setActive(true);
    EXPECT_EQ(t.visibleNames(*camera).size(), 5u);
    // Destroyed ones leave the lists with the end of the frame.
    t.e.scene().destroy(*t.e.scene().find("FarDefault"));
    t.e.frame(1.0f / 60);
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarScenery", "Hud", "NearDefault", "NearScenery"}));
}

TEST_F(CameraCullingTest, blobShadowsFollowTheShadowDistanceAndTheCamerasSwitch) {
    for (float z : {10.0f, 60.0f}) {
        engine::GameObject& shadow = t.box("Shadow" + std::to_string(static_cast<int>(z)), {0, 0, z});
        shadow.getComponent<engine::MeshRenderer>()->material.shading = engine::Shading::BlobShadow;
    }
    // Keeps layer 0 only, so the scenery and the Hud box stay out of the lists below.
    camera->cullingMask = 1;
    engine::QualitySettings& quality = engine::renderScene(t.e).quality();
    // 40 lies between the shadows at 10 and 60. FarDefault at 200 stays visible, so this distance
    // limits blob shadows and not ordinary boxes.
    quality.setShadowDistance(40);
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "NearDefault", "Shadow10"}));
    quality.setShadowDistance(100);
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "NearDefault", "Shadow10", "Shadow60"}));
    camera->shadows = false;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "NearDefault"}));
    camera->shadows = true;
    // Zero here means no shadows at all, unlike a zero layer distance, which falls back to the far
    // clip.
    quality.setShadowDistance(0);
    EXPECT_EQ(t.visibleNames(*camera), (Names{"FarDefault", "NearDefault"}));
}

TEST_F(CameraCullingTest, aCopiedObjectIsDrawnOnItsOwn) {
    const engine::GameObject& original = *t.e.scene().find("NearDefault");
    engine::GameObject& copy = t.e.scene().instantiate(original, {5, 2, 30}, glm::quat(1, 0, 0, 0));
    copy.setName("Copy");
    camera->cullingMask = 1;
    EXPECT_EQ(t.visibleNames(*camera), (Names{"Copy", "FarDefault", "NearDefault"}));
    const auto* copied = copy.getComponent<engine::MeshRenderer>();
    ASSERT_NE(copied->source(), nullptr);
    // The copied renderer must take its mesh from the filter on the copy, not from the one on the
    // original. The cast makes both sides pointers to the same base type.
    EXPECT_EQ(copied->source(),
              static_cast<const engine::MeshSource*>(copy.getComponent<engine::MeshFilter>()));
    // The bounds follow the copy's position at z = 30, not the original's at 10.
    EXPECT_NEAR(copied->bounds().center().z, 30, 1e-4);
    // Both draw one shared mesh.
    EXPECT_EQ(copied->source()->meshData(),
              original.getComponent<engine::MeshRenderer>()->source()->meshData());
}

} // namespace
} // namespace rendertest
