/*
 * Checks what render components answer without any graphics context: flags, materials, bounds,
 * text layout, quality levels and the fields a scene file can set. Components are placed in a
 * headless engine, changed through their fields or setters, and asked again, and the RenderScene
 * is asked which renderers it lists. Mesh shapes take effect when the filter is rebuilt, while
 * text bounds follow the fields directly. Two tests reach further: one casts physics rays against
 * a collider filled from a drawn road, the other loads a scene from a temporary file.
 */
#include "engine/core/FieldJson.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LightSource.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestScene.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rendertest {
namespace {

namespace fs = std::filesystem;
using engine::Bounds;

// Compares axis by axis with non-fatal checks, so one failure still reports the other axes.
// Callers pass a wider tolerance for generated meshes.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MeshRendererTest, keepsItsFlagsAndMaterialHeadless) {
    RenderTestScene t;
    engine::GameObject& o = t.box("Crate", {0, 0, 0});
    auto& renderer = *o.getComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer.enabled());
    renderer.setEnabled(false);
    EXPECT_FALSE(renderer.enabled());
    // Disabling takes the renderer off the scene's list, and enabling it again puts it back once,
    // not twice.
    EXPECT_TRUE(engine::renderScene(t.e).renderers().empty());
    renderer.setEnabled(true);
    EXPECT_EQ(engine::renderScene(t.e).renderers().size(), 1u);
    EXPECT_EQ(renderer.mainTexture(), "");
    renderer.setMainTexture("Costume2");
    EXPECT_EQ(renderer.mainTexture(), "Costume2");
    // The setter and the material share one value, so code may use either.
    EXPECT_EQ(renderer.material.texture, "Costume2");
    renderer.material.shading = engine::Shading::Unlit;
    engine::FieldList fields;
    renderer.reflect(fields);
    engine::FieldList material;
    // The material is a nested struct: its field carries a pointer to the struct and a function
    // that lists the inner fields into a second FieldList. Reading those gives the values set
    // above, with the enum written by name.
    fields.find("material")->structFields(fields.find("material")->ptr, material);
    EXPECT_EQ(engine::fieldToJson(*material.find("shading")), "Unlit");
    EXPECT_EQ(engine::fieldToJson(*material.find("texture")), "Costume2");
}

TEST(MeshRendererTest, worldBoundsFollowTheObjectAndItsParents) {
    RenderTestScene t;
    engine::GameObject& parent = t.e.scene().createObject("Parent");
    engine::GameObject& o = t.box("Crate", {0, 0, 0}, {2, 1, 4});
    o.transform().setParent(&parent.transform());
    const auto& renderer = *o.getComponent<engine::MeshRenderer>();
    expectNear(renderer.bounds().min, {-1, -0.5f, -2});
    expectNear(renderer.bounds().max, {1, 0.5f, 2});
    parent.transform().setPosition({10, 0, 0});
    // A quarter turn about y swaps the x and z extents: size (2, 1, 4) becomes 4 along x and 2
    // along z. Around the parent's x = 10 that gives 8 to 12, and -1 to 1 in z.
    o.transform().setLocalEulerAngles({0, 90, 0});
    expectNear(renderer.bounds().min, {8, -0.5f, -1});
    expectNear(renderer.bounds().max, {12, 0.5f, 1});
    parent.transform().setLocalScale({2, 2, 2});
    // The parent's scale doubles the turned size (4, 1, 2) to (8, 2, 4).
    expectNear(renderer.bounds().size(), {8, 2, 4});
}

TEST(MeshFilterTest, everyKindBuildsBoundsHeadless) {
    RenderTestScene t;
    engine::GameObject& o = t.e.scene().createObject("o");
    // One filter serves all the cases, so each rebuild must also replace the bounds of the shape
    // before it.
    auto& filter = o.addComponent<engine::MeshFilter>();
    struct Case {
        engine::MeshShape shape;
        Bounds expected;
    };
    engine::MeshShape box, cylinder, sphere, plane, quad, road;
    box.size = {2, 3, 4};
    cylinder.kind = engine::MeshKind::Cylinder;
    cylinder.radius = 1;
    cylinder.height = 5;
    sphere.kind = engine::MeshKind::Sphere;
    sphere.radius = 2;
    plane.kind = engine::MeshKind::Plane;
    // A plane is flat, so its y size of 1 does not show in the expected bounds, which stay at y =
    // 0.
    plane.size = {10, 1, 20};
    quad.kind = engine::MeshKind::Quad;
    quad.size = {3, 2, 0};
    road.kind = engine::MeshKind::Road;
    // The road starts and ends exactly at its points and reaches halfWidth to each side, giving x
    // from -4 to 4 and z from 0 to 100.
    road.points = {{0, 0, 0}, {0, 0, 100}};
    road.halfWidth = 4;
    const std::vector<Case> cases = {
        {box, {{-1, -1.5f, -2}, {1, 1.5f, 2}}}, {cylinder, {{-1, -2.5f, -1}, {1, 2.5f, 1}}},
        {sphere, {{-2, -2, -2}, {2, 2, 2}}},    {plane, {{-5, 0, -10}, {5, 0, 10}}},
        {quad, {{-1.5f, -1, 0}, {1.5f, 1, 0}}}, {road, {{-4, 0, 0}, {4, 0, 100}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::enumName(c.shape.kind)));
        filter.mesh = c.shape;
        filter.rebuild();
        // Fatal, because the next line dereferences the mesh data.
        ASSERT_NE(filter.meshData(), nullptr);
        EXPECT_FALSE(filter.meshData()->empty());
        expectNear(filter.localBounds().min, c.expected.min, 1e-3f);
        expectNear(filter.localBounds().max, c.expected.max, 1e-3f);
    }
}

TEST(MeshFilterTest, aMeshColliderWithoutVerticesTakesTheDrawnRoad) {
    RenderTestScene t;
    engine::GameObject& ground = t.e.scene().createObject("Road");
    ground.setLayer(9);
    // The collider gets no vertices here; rebuilding the filter on the same object fills them in,
    // one for each drawn position.
    auto& collider = ground.addComponent<engine::MeshCollider>();
    auto& filter = ground.addComponent<engine::MeshFilter>();
    filter.mesh.kind = engine::MeshKind::Road;
    // The second stretch leans towards +x, from (0, 50) to (20, 100) in x and z. At z = 100 the
    // road lies around x = 20, with x = 0 far outside its half width of 4.5.
    filter.mesh.points = {{0, 0, 0}, {0, 0, 50}, {20, 0, 100}};
    filter.mesh.halfWidth = 4.5f;
    filter.rebuild();
    EXPECT_EQ(collider.vertices.size(), filter.meshData()->positions.size());
    engine::RaycastHit hit;
    // On the bend the ground is where the road is drawn, and not beside it.
    ASSERT_TRUE(t.e.physics().raycast({20, 10, 100}, {0, -1, 0}, hit, 100, 1u << 9));
    EXPECT_EQ(hit.gameObject(), &ground);
    // The mask 1 << 9 limits the ray to the road's layer, so a miss means there is no road under
    // this point.
    EXPECT_FALSE(t.e.physics().raycast({0, 10, 100}, {0, -1, 0}, hit, 100, 1u << 9));
    // A collider with vertices of its own keeps them.
    engine::GameObject& other = t.e.scene().createObject("Other");
    auto& own = other.addComponent<engine::MeshCollider>();
    own.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    own.triangles = {0, 1, 2};
    other.addComponent<engine::MeshFilter>();
    EXPECT_EQ(own.vertices.size(), 3u);
}

TEST(TextMeshTest, boundsFollowTheTextAndItsStyleHeadless) {
    RenderTestScene t;
    engine::GameObject& o = t.e.scene().createObject("Score");
    auto& text = o.addComponent<engine::TextMesh>();
    o.addComponent<engine::MeshRenderer>();
    // Without text there is no block to measure, and the bounds are empty rather than a point at
    // the origin.
    EXPECT_TRUE(text.localBounds().isEmpty());
    text.text = "12";
    const Bounds two = text.localBounds();
    ASSERT_FALSE(two.isEmpty());
    text.text = "1234";
    const Bounds four = text.localBounds();
    // Glyph widths and spacing need not double exactly, so the width may differ by a quarter of
    // the two-digit one. The height must match, as both texts are one line.
    EXPECT_NEAR(four.size().x, 2 * two.size().x, 0.25f * two.size().x);
    EXPECT_NEAR(four.size().y, two.size().y, 1e-4f);
    // Upper left anchoring puts the block right of and below the origin.
    EXPECT_NEAR(four.min.x, 0, 1e-4f);
    EXPECT_NEAR(four.max.y, 0, 1e-4f);
    text.anchor = engine::TextAnchor::middleCentre;
    const Bounds centred = text.localBounds();
    EXPECT_NEAR(centred.center().x, 0, 1e-4f);
    EXPECT_NEAR(centred.center().y, 0, 1e-4f);
    // Character size and font size both scale it.
    text.characterSize = 2;
    EXPECT_NEAR(text.localBounds().size().x, 2 * four.size().x, 1e-3f);
    // This halves the width that characterSize = 2 had doubled, so the text is back at the size
    // measured in four and centred.
    text.fontSize = 5;
    EXPECT_NEAR(text.localBounds().size().x, four.size().x, 1e-3f);
    text.text = "1234\n56";
    EXPECT_EQ(text.lineCount(), 2);
    // The two scale changes cancel out, so the one-line height in centred is still a fair measure
    // for two lines.
    EXPECT_GT(text.localBounds().size().y, 1.9f * centred.size().y);
    // The renderer draws it and answers its bounds in the world.
    o.transform().setPosition({0, 10, 0});
    const auto& renderer = *o.getComponent<engine::MeshRenderer>();
    // There is no MeshFilter on this object; the renderer finds the text as its mesh source.
    EXPECT_EQ(renderer.source(), static_cast<const engine::MeshSource*>(&text));
    EXPECT_NEAR(renderer.bounds().center().y, 10, 0.3f);
    EXPECT_NEAR(text.bounds().center().y, 10, 1e-3f);
}

// Makes a directory for this process and deletes it with all its contents on leaving the scope,
// also when a fatal check ends the test early.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("lanechase-render-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(RenderComponentsTest, sceneFilesSetEveryField) {
    RenderTestScene t;
    // Registration comes before loading, because the scene file names its components by type.
    engine::registerRenderComponents(t.e.registry());
    t.e.project().tags.push_back("MainCamera");
    TempDir dir;
    const fs::path file = dir.path / "scene.json";
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before loadScene opens it.
    std::ofstream(file) << R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "projection": "Orthographic",
        "orthographicSize": 7, "farClip": 250, "depth": 2, "clearFlags": "Depth", "cullingMask": 256,
        "rect": [0, 0.5, 1, 0.5], "pixelLights": false, "shadows": false}]},
      {"name": "Sun", "components": [{"type": "LightSource", "kind": "Point", "range": 30, "renderMode": "ForceVertex"}]},
      {"name": "Sky", "components": [{"type": "RenderSettings", "fog": true, "fogEnd": 90}]},
      {"name": "Label", "components": [{"type": "TextMesh", "text": "GO", "anchor": "LowerRight",
        "alignment": "Centre"}, {"type": "MeshRenderer", "enabled": false, "material": {"shading": "Transparent",
        "colour": [1, 0, 0, 0.5], "texture": "Stripes", "fog": false}}]},
      {"name": "Pillar", "components": [{"type": "MeshFilter", "mesh": {"kind": "Cylinder", "radius": 2,
        "height": 6, "segments": 8}}, {"type": "MeshRenderer"}]}]})";
    engine::SceneFile(t.e).loadScene(file);

    const auto* camera = t.e.scene().find("Cam")->getComponent<engine::Camera>();
    EXPECT_EQ(camera->projection, engine::CameraProjection::Orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
    // The mask 256 is 1 << 8, so layer 8 is drawn and layer 0 is not.
    EXPECT_TRUE(camera->drawsLayer(8));
    EXPECT_FALSE(camera->drawsLayer(0));
    EXPECT_FALSE(camera->pixelLights);
    // The camera is found as the main one by the tag given in the file.
    EXPECT_EQ(engine::Camera::main(t.e), camera);
    const auto* light = t.e.scene().find("Sun")->getComponent<engine::LightSource>();
    EXPECT_EQ(light->kind, engine::LightType::Point);
    EXPECT_EQ(light->renderMode, engine::LightRenderMode::ForceVertex);
    ASSERT_NE(engine::renderScene(t.e).settings(), nullptr);
    EXPECT_FLOAT_EQ(engine::renderScene(t.e).settings()->fogEnd, 90);
    const auto* label = t.e.scene().find("Label")->getComponent<engine::MeshRenderer>();
    EXPECT_FALSE(label->enabled());
    EXPECT_EQ(label->material.shading, engine::Shading::Transparent);
    EXPECT_EQ(label->mainTexture(), "Stripes");
    EXPECT_EQ(t.e.scene().find("Label")->getComponent<engine::TextMesh>()->anchor,
              engine::TextAnchor::lowerRight);
    const auto* pillar = t.e.scene().find("Pillar")->getComponent<engine::MeshRenderer>();
    // Radius 2 gives a width of 4. Eight segments still reach the full radius along both x and z.
    expectNear(pillar->bounds().size(), {4, 6, 4}, 0.01f);
    // Only the enabled renderer is listed for drawing.
    EXPECT_EQ(engine::renderScene(t.e).renderers().size(), 1u);
}

TEST(QualitySettingsTest, levelsComeFromTheProjectAndValuesMayBeChangedOnTheirOwn) {
    std::vector<engine::QualityLevel> levels = {
        {"Fastest", 0, 0, 0}, {"Simple", 1, 40, 1}, {"Good", 2, 80, 2}};
    engine::QualitySettings q(levels, 1);
    EXPECT_EQ(q.level(), 1);
    EXPECT_EQ(q.levelName(), "Simple");
    EXPECT_EQ(q.pixelLightCount(), 1);
    q.increaseLevel();
    EXPECT_EQ(q.levelName(), "Good");
    EXPECT_FLOAT_EQ(q.shadowDistance(), 80);
    // Already at the last of three levels, so this changes nothing.
    q.increaseLevel();
    EXPECT_EQ(q.level(), 2);
    // Changes one value and leaves the level and its other values alone, as the two shadow
    // cascades show.
    q.setPixelLightCount(0);
    EXPECT_EQ(q.pixelLightCount(), 0);
    EXPECT_EQ(q.shadowCascades(), 2);
    // Out-of-range levels are clamped: -5 becomes 0, and decreasing from 0 stays there.
    q.setLevel(-5);
    EXPECT_EQ(q.levelName(), "Fastest");
    q.decreaseLevel();
    EXPECT_EQ(q.level(), 0);
    // Choosing a level loads its own values again, so the pixel light count of 0 set earlier does
    // not survive.
    q.setLevel(2);
    EXPECT_EQ(q.pixelLightCount(), 2);

    RenderTestScene t;
    // The project is filled in before the scene's quality is first asked for, which then starts at
    // level 2. Settings built without levels still have one, named Default.
    t.e.project().qualityLevels = levels;
    t.e.project().defaultQuality = 2;
    EXPECT_EQ(engine::renderScene(t.e).quality().levelName(), "Good");
    EXPECT_EQ(engine::QualitySettings().levelName(), "Default");
}

} // namespace
} // namespace rendertest
