/*
 * Checks a zone that switches the camera's layer set when its trigger is called, first alone and
 * then together with a light switch on the same volume. The zone finds the scene's layers set by
 * itself during the first frame, so tests run a frame before they look at it or trigger it. In the
 * full case a probe enters the volume, the controller sends one call, and both the camera and the
 * lights react within that frame.
 */
#include "game/setpieces/CsLayerSwitch.h"
#include "game/setpieces/CsLayersSet.h"
#include "game/setpieces/CsLightParameters.h"
#include "game/setpieces/CsLightSwitch.h"
#include "game/setpieces/CsTriggerController.h"
#include "tests/game/setpieces/CsZoneRig.h"

#include <gtest/gtest.h>

namespace {

using lanechase::CsLayersSet;
using lanechase::CsLayerSwitch;
using lanechase::LayersSet;

// The layers set sits on a child of another root object, so a search of root objects alone would
// leave the pointer null.
TEST(CsLayerSwitch, FindsTheScenesLayersSetEvenBelowOtherObjects) {
    zonetest::ZoneRig rig;
    engine::GameObject& rigRoot = rig.object("CameraRig");
    engine::GameObject& cam = rigRoot.createChild("Main Camera");
    cam.addComponent<engine::Camera>();
    auto& layers = cam.addComponent<CsLayersSet>();
    engine::GameObject& trigger = rig.volume("Zone");
    auto& zone = trigger.addComponent<CsLayerSwitch>();
    rig.frames(1);
    EXPECT_EQ(zone.playerLayersSet, &layers);
}

TEST(CsLayerSwitch, WithoutALayersSetTheCallDoesNothing) {
    zonetest::ZoneRig rig;
    engine::GameObject& trigger = rig.volume("Zone");
    auto& zone = trigger.addComponent<CsLayerSwitch>();
    rig.frames(1);
    EXPECT_EQ(zone.playerLayersSet, nullptr);
    // The message still reaches one handler, so it is the handler that must cope with the null
    // layers set.
    EXPECT_EQ(trigger.sendMessage("OnTriggerCall"), 1);
}

TEST(CsTriggerController, EnteringAZoneSwitchesTheCameraAndFadesTheLightsTogether) {
    zonetest::ZoneRig rig;
    // One pixel light is what makes the apartments zone force the sun to per-vertex; with another
    // count the renderMode check below would fail.
    rig.quality().setLevel(zonetest::kOnePixelLight);
    engine::GameObject& cam = rig.object("Main Camera");
    auto& camera = cam.addComponent<engine::Camera>();
    auto& layers = cam.addComponent<CsLayersSet>();
    layers.currentSet = LayersSet::OUTSIDE_CUSTLE;
    layers.outsideCastleSet = 0b01;
    layers.apartmentsSet = 0b10;
    engine::GameObject& sunObject = rig.object("Sun");
    layers.sun = &rig.light(sunObject, 1);

    engine::GameObject& trigger = rig.volume("ApartmentsDoor");
    trigger.addComponent<lanechase::CsTriggerController>();
    trigger.addComponent<CsLayerSwitch>().layersON = LayersSet::APARTMENTS;
    auto& lights = trigger.addComponent<lanechase::CsLightSwitch>();
    engine::GameObject& lamp = rig.object("Lamp");
    rig.light(lamp, 1);
    lights.lightOFF = {&lamp.addComponent<lanechase::CsLightParameters>()};

    engine::GameObject& rider = rig.probe();
    // These frames run with the probe still outside, so the starting zone is applied first. The
    // asserts pin that state, and later differences can then come only from the entry.
    rig.frames(2);
    ASSERT_EQ(camera.cullingMask, 0b01);
    ASSERT_FLOAT_EQ(camera.farClip, 2000);
    rig.moveTo(rider, 0);
    rig.frames(1);
    EXPECT_EQ(layers.currentSet, LayersSet::APARTMENTS);
    EXPECT_EQ(camera.cullingMask, 0b10);
    EXPECT_FLOAT_EQ(camera.farClip, 200);
    EXPECT_EQ(layers.sun->renderMode, engine::LightRenderMode::ForceVertex);
    // The fade-in had no lights and ended after its first step; the fade-out runs on.
    EXPECT_EQ(lights.runningRoutines(), 1);
    // Already below 1 after a single frame, so the fade takes its first step in the frame of the
    // entry.
    EXPECT_LT(lights.lightOFF.front()->light()->intensity, 1);
}

} // namespace
