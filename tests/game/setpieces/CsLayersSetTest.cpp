/*
 * Checks how a zone number is turned into camera settings: a culling mask, a far clip distance
 * and, in two zones, a per-vertex sun when the quality level allows exactly one pixel light. It
 * also covers what the component does on start and the keys it answers: quality up and down, the
 * occlusion effect, the overlay and quitting. Start happens in the first frame, so fields that
 * start reads are set before that frame, while direct zone switches come after it. Camera, sun and
 * quality settings are shared through one rig per test.
 */
#include "game/setpieces/CsLayersSet.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/render/AmbientOcclusion.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/setpieces/CsZoneRig.h"

#include <gtest/gtest.h>

namespace {

using engine::LightRenderMode;
using lanechase::CsLayersSet;
using lanechase::LayersSet;

// The members are initialised in the order they are declared, and each uses the ones above it, so
// the camera object must stay before its components and the sun's object before its light.
struct CameraRig : zonetest::ZoneRig {
    engine::GameObject& cam = object("Main Camera");
    engine::Camera& camera = cam.addComponent<engine::Camera>();
    engine::GameObject& sunObject = object("Sun");
    engine::LightSource& sun = light(sunObject, 1);
    CsLayersSet& layers = cam.addComponent<CsLayersSet>();

    CameraRig() {
        // Each zone gets a bit of its own, so a mask taken from the wrong zone can't match by
        // chance.
        layers.outsideCastleSet = 1 << 0;
        layers.insideCustleFirstPartSet = 1 << 1;
        layers.insideCustleSecondPartSet = 1 << 2;
        layers.custleRoofSet = 1 << 3;
        layers.apartmentsSet = 1 << 4;
        layers.afterBrigeSet = 1 << 5;
        layers.towersSet = 1 << 6;
        layers.sun = &sun;
    }
};

struct ZoneCase {
    int zone;
    int mask;
    float farClip;
};

class CsLayersSetZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CsLayersSetZones, SetsTheZonesMaskAndFarClip) {
    const ZoneCase c = GetParam();
    CameraRig rig;
    rig.frames(1);
    // ForcePixel is a marker: neither branch of the zone switch writes it, so finding it
    // afterwards proves that the sun was left alone.
    rig.sun.renderMode = LightRenderMode::ForcePixel;
    rig.layers.SetLayersSet(static_cast<LayersSet>(c.zone));
    EXPECT_EQ(static_cast<int>(rig.layers.currentSet), c.zone);
    EXPECT_EQ(rig.camera.cullingMask, c.mask);
    EXPECT_FLOAT_EQ(rig.camera.farClip, c.farClip);
    // The default quality allows four pixel lights: every zone leaves the sun automatic or as it was.
    const bool scarceZone = c.zone == 4 || c.zone == 6;
    // Zones 4 and 6 touch the sun only when pixel lights are scarce, so the marker survives there.
    // The other five set it to Auto whatever it was before.
    EXPECT_EQ(rig.sun.renderMode, scarceZone ? LightRenderMode::ForcePixel : LightRenderMode::Auto);
}

INSTANTIATE_TEST_SUITE_P(EveryZone, CsLayersSetZones,
                         ::testing::Values(ZoneCase{0, 1 << 0, 2000}, ZoneCase{1, 1 << 1, 500},
                                           ZoneCase{2, 1 << 2, 500}, ZoneCase{3, 1 << 3, 2000},
                                           ZoneCase{4, 1 << 4, 200}, ZoneCase{5, 1 << 5, 2000},
                                           ZoneCase{6, 1 << 6, 200}));

struct ScarceCase {
    int zone;
    int qualityLevel;
    LightRenderMode expected; // the sun had been made automatic by zone 0 before
};

class CsLayersSetScarceLights : public ::testing::TestWithParam<ScarceCase> {};

TEST_P(CsLayersSetScarceLights, ForcesTheSunPerVertexOnlyWithExactlyOnePixelLight) {
    const ScarceCase c = GetParam();
    CameraRig rig;
    rig.frames(1);
    rig.layers.SetLayersSet(LayersSet::OUTSIDE_CUSTLE);
    ASSERT_EQ(rig.sun.renderMode, LightRenderMode::Auto);
    // The quality changes after the zone 0 switch, and the sun's mode is decided by the count in
    // force when SetLayersSet runs. The list includes a level with no pixel lights, which gives
    // Auto: the rule is exactly one, not one or fewer.
    rig.quality().setLevel(c.qualityLevel);
    rig.layers.SetLayersSet(static_cast<LayersSet>(c.zone));
    EXPECT_EQ(rig.sun.renderMode, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ApartmentsAndTowers, CsLayersSetScarceLights,
    ::testing::Values(ScarceCase{4, zonetest::kOnePixelLight, LightRenderMode::ForceVertex},
                      ScarceCase{6, zonetest::kOnePixelLight, LightRenderMode::ForceVertex},
                      ScarceCase{4, zonetest::kTwoPixelLights, LightRenderMode::Auto},
                      ScarceCase{6, zonetest::kTwoPixelLights, LightRenderMode::Auto},
                      ScarceCase{4, zonetest::kNoPixelLights, LightRenderMode::Auto}));

TEST(CsLayersSet, LeavingTheApartmentsMakesTheSunAutomaticAgain) {
    CameraRig rig;
    rig.frames(1);
    rig.quality().setLevel(zonetest::kOnePixelLight);
    rig.layers.SetLayersSet(LayersSet::APARTMENTS);
    ASSERT_EQ(rig.sun.renderMode, LightRenderMode::ForceVertex);
    rig.layers.SetLayersSet(LayersSet::AFTER_BRIGE);
    EXPECT_EQ(rig.sun.renderMode, LightRenderMode::Auto);
}

// The number is stored before it is matched to a zone. Values outside 0 to 6 therefore change
// currentSet, while the camera and the sun keep what TOWERS gave them: mask 1 << 6, far clip 200
// and a per-vertex sun.
TEST(CsLayersSet, AZoneOfSevenIsStoredAndChangesNothingElse) {
    CameraRig rig;
    rig.frames(1);
    rig.quality().setLevel(zonetest::kOnePixelLight);
    rig.layers.SetLayersSet(LayersSet::TOWERS);
    rig.layers.SetLayersSet(static_cast<LayersSet>(7));
    EXPECT_EQ(static_cast<int>(rig.layers.currentSet), 7);
    EXPECT_EQ(rig.camera.cullingMask, 1 << 6);
    EXPECT_FLOAT_EQ(rig.camera.farClip, 200);
    EXPECT_EQ(rig.sun.renderMode, LightRenderMode::ForceVertex);
    rig.layers.SetLayersSet(static_cast<LayersSet>(-1));
    EXPECT_EQ(static_cast<int>(rig.layers.currentSet), -1);
    EXPECT_EQ(rig.camera.cullingMask, 1 << 6);
}

TEST(CsLayersSet, StartSwitchesToItsZoneEnablesTheTerrainAndFindsTheEffect) {
    CameraRig rig;
    auto& ssao = rig.cam.addComponent<engine::AmbientOcclusion>();
    engine::GameObject& terrain = rig.object("Terrain");
    auto& ground = terrain.addComponent<engine::MeshRenderer>();
    ground.setEnabled(false);
    rig.layers.terrainToActivate = &ground;
    // Set directly, without SetLayersSet, so the mask and far clip can only come from start
    // applying the stored zone.
    rig.layers.currentSet = LayersSet::CUSTLE_ROOF;
    rig.frames(1);
    EXPECT_TRUE(ground.enabled());
    EXPECT_EQ(rig.camera.cullingMask, 1 << 3);
    EXPECT_FLOAT_EQ(rig.camera.farClip, 2000);
    EXPECT_EQ(rig.layers.ssao, &ssao);
}

// Layer 14 appears twice and ends at 120, the later entry. Layers 32 and -1 lie outside the
// camera's array and must be skipped, not written.
TEST(CsLayersSet, StartHandsThePerLayerDistancesToTheCameraTheLaterEntryWinning) {
    CameraRig rig;
    rig.layers.layersSettings = {{"castle", 14, 300},
                                 {"towers", 3, 80},
                                 {"castle again", 14, 120},
                                 {"nowhere", 32, 50},
                                 {"below", -1, 50}};
    // The fill with 9 shows that start replaces the whole array: layers without an entry come out
    // as 0 and don't keep their old value.
    rig.camera.layerCullDistances.fill(9);
    rig.frames(1);
    for (int layer = 0; layer < engine::Camera::layerCount; ++layer) {
        const float expected = layer == 14 ? 120.0f : layer == 3 ? 80.0f : 0.0f;
        EXPECT_FLOAT_EQ(rig.camera.layerCullDistances[static_cast<std::size_t>(layer)], expected) << layer;
    }
}

TEST(CsLayersSet, TheOverlayShowsForItsTimeAndEachKeyBringsItBack) {
    CameraRig rig;
    rig.layers.TimeToShowGUI = 1;
    rig.frames(1);
    EXPECT_TRUE(rig.layers.showGUI);
    // Seventy frames of 1/60 s are about 1.17 s, past the one second allowed.
    rig.frames(70);
    EXPECT_FALSE(rig.layers.showGUI);
    rig.e.input().keyDown(engine::Key::PageDown);
    rig.frames(1);
    rig.e.input().keyUp(engine::Key::PageDown);
    EXPECT_TRUE(rig.layers.showGUI);
    // The key restarts the full second: 41 frames after it, about 0.68 s, the overlay still shows,
    // and 30 more take it past the limit. The routine count of 0 at the end shows that no timer is
    // left running.
    rig.frames(40);
    EXPECT_TRUE(rig.layers.showGUI);
    rig.frames(30);
    EXPECT_FALSE(rig.layers.showGUI);
    EXPECT_EQ(rig.layers.runningRoutines(), 0);
}

TEST(CsLayersSet, PageKeysStepTheQualityLevelWithinItsRange) {
    CameraRig rig;
    rig.frames(1);
    const int top = rig.quality().levelCount() - 1;
    ASSERT_EQ(rig.quality().level(), top);
    // The frame after keyUp lets the input system see the key released, so the next call counts as
    // a new press and not as a held key.
    auto press = [&rig](engine::Key k) {
        rig.e.input().keyDown(k);
        rig.frames(1);
        rig.e.input().keyUp(k);
        rig.frames(1);
    };
    press(engine::Key::PageUp);
    EXPECT_EQ(rig.quality().level(), top);
    press(engine::Key::PageDown);
    EXPECT_EQ(rig.quality().level(), top - 1);
    EXPECT_EQ(rig.quality().pixelLightCount(), 2);
    // Two presses more than the top level number are enough to run past the bottom, so the level
    // must stop at 0 and not go negative.
    for (int i = 0; i < top + 2; ++i) press(engine::Key::PageDown);
    EXPECT_EQ(rig.quality().level(), 0);
    press(engine::Key::PageUp);
    EXPECT_EQ(rig.quality().level(), 1);
    EXPECT_EQ(rig.quality().pixelLightCount(), 1);
}

// The effect is found during the first frame, so it is added before that. Each press of C flips
// its enabled state: off, then on again.
TEST(CsLayersSet, CFlipsTheEffectAndEscapeQuits) {
    CameraRig rig;
    auto& ssao = rig.cam.addComponent<engine::AmbientOcclusion>();
    rig.frames(1);
    rig.e.input().keyDown(engine::Key::C);
    rig.frames(1);
    rig.e.input().keyUp(engine::Key::C);
    EXPECT_FALSE(ssao.enabled());
    rig.e.input().keyDown(engine::Key::C);
    rig.frames(1);
    EXPECT_TRUE(ssao.enabled());
    EXPECT_FALSE(rig.e.app().quitRequested());
    rig.e.input().keyDown(engine::Key::Escape);
    rig.frames(1);
    EXPECT_TRUE(rig.e.app().quitRequested());
}

TEST(CsLayersSet, EscapeIsLeftToTheMenusOfAScene) {
    CameraRig rig;
    // An object of this name in the scene is enough to stop Escape from quitting; it needs no
    // component. Without it the same key ends the application, as the test above shows.
    rig.e.scene().createObject("MenuGroup");
    rig.frames(1);
    rig.e.input().keyDown(engine::Key::Escape);
    rig.frames(1);
    EXPECT_FALSE(rig.e.app().quitRequested()) << "the back key pauses a run; it must not end the game";
}

TEST(CsLayersSet, CWithoutAnEffectStillBringsTheOverlayBack) {
    CameraRig rig;
    rig.layers.TimeToShowGUI = 0.5f;
    // Forty frames are about 0.67 s, past the half second, so the overlay is hidden before the key
    // is pressed.
    rig.frames(40);
    ASSERT_FALSE(rig.layers.showGUI);
    rig.e.input().keyDown(engine::Key::C);
    rig.frames(1);
    EXPECT_EQ(rig.layers.ssao, nullptr);
    EXPECT_TRUE(rig.layers.showGUI);
}

} // namespace
