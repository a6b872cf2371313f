/*
 * Checks a pair of light fades started by one trigger call: one group goes down to dark and is
 * switched off, the other is switched on and rises to its authored intensity. Each light moves by
 * a share of its own recorded intensity per second, so a fade lasts about sixty frames for dim and
 * bright lights alike. The two fades are separate routines, and the tests follow them by counting
 * the routines still running. Later tests cover empty groups, overlapping triggers and a start by
 * a collider entering the volume.
 */
#include "game/setpieces/CsLightSwitch.h"
#include "game/setpieces/CsLightParameters.h"
#include "game/setpieces/CsTriggerController.h"
#include "tests/game/setpieces/CsZoneRig.h"

#include <gtest/gtest.h>

namespace {

using lanechase::CsLightParameters;
using lanechase::CsLightSwitch;

struct LightRig : zonetest::ZoneRig {
    engine::GameObject& trigger = volume("LightTrigger");
    CsLightSwitch& lightSwitch = trigger.addComponent<CsLightSwitch>();

    // A light of a fading group, recorded at its authored intensity.
    CsLightParameters& groupLight(std::string_view name, float intensity) {
        // The light must exist before the parameters are added, because they record its intensity
        // as they are created. Tests may therefore dim the light straight afterwards without
        // losing the authored value.
        engine::GameObject& o = object(name);
        light(o, intensity);
        return o.addComponent<CsLightParameters>();
    }
    // Runs frames until both fades have ended; the number of frames they took.
    int framesToFinish(int limit = 600) {
        int n = 0;
        // The limit of 600 frames, ten seconds, keeps a fade that never ends from hanging the
        // test; the frame count checks then fail instead.
        while (lightSwitch.runningRoutines() > 0 && n < limit) {
            e.frame(zonetest::kFrame);
            ++n;
        }
        return n;
    }
};

TEST(CsLightParameters, RecordsTheAuthoredIntensity) {
    LightRig rig;
    CsLightParameters& p = rig.groupLight("Lamp", 2.5f);
    EXPECT_FLOAT_EQ(p.intensity, 2.5f);
    // The record is a copy, so fading the light to 0 doesn't change the target that a later
    // fade-in needs.
    p.light()->intensity = 0;
    EXPECT_FLOAT_EQ(p.intensity, 2.5f);
}

struct FadeCase {
    float intensity;
};

class CsLightSwitchFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(CsLightSwitchFade, AFadeTakesAboutOneSecondWhateverTheIntensity) {
    const float authored = GetParam().intensity;
    LightRig rig;
    CsLightParameters& hall = rig.groupLight("HallLamp", authored);
    CsLightParameters& yard = rig.groupLight("YardLamp", authored);
    // The yard's lamp was faded out before: dark and off.
    yard.light()->intensity = 0;
    yard.light()->setEnabled(false);
    rig.lightSwitch.lightOFF = {&hall};
    rig.lightSwitch.lightON = {&yard};
    rig.frames(1);

    rig.lightSwitch.OnTriggerCall();
    // The light is switched on inside the call itself, before any frame has run, so it is already
    // enabled while its intensity is still 0.
    EXPECT_TRUE(yard.light()->enabled());
    rig.frames(30);
    // Thirty frames are half a second, so both lamps are near half. At an authored 4 that means 2,
    // give or take 0.2.
    EXPECT_NEAR(hall.light()->intensity, authored * 0.5f, authored * 0.05f);
    EXPECT_NEAR(yard.light()->intensity, authored * 0.5f, authored * 0.05f);
    const int frames = 30 + rig.framesToFinish();
    // A full fade is 60 steps of 1/60; the margin of three frames allows for rounding and for the
    // step that crosses the end.
    EXPECT_GE(frames, 57);
    EXPECT_LE(frames, 63);
    EXPECT_FALSE(hall.light()->enabled());
    EXPECT_LE(hall.light()->intensity, 0);
    EXPECT_TRUE(yard.light()->enabled());
    EXPECT_FLOAT_EQ(yard.light()->intensity, authored);
}

INSTANTIATE_TEST_SUITE_P(Intensities, CsLightSwitchFade,
                         ::testing::Values(FadeCase{0.5f}, FadeCase{1}, FadeCase{4}));

TEST(CsLightSwitch, EveryLightOfAGroupFadesByItsOwnIntensity) {
    LightRig rig;
    CsLightParameters& first = rig.groupLight("First", 1);
    CsLightParameters& bright = rig.groupLight("Bright", 3);
    rig.lightSwitch.lightOFF = {&first, &bright};
    rig.frames(1);
    rig.lightSwitch.OnTriggerCall();
    rig.frames(30);
    // Half of its own 3 is 1.5. If it faded at the rate of the first light, whose intensity is 1,
    // it would still be at about 2.5.
    EXPECT_NEAR(bright.light()->intensity, 1.5f, 0.15f);
    rig.framesToFinish();
    EXPECT_FALSE(first.light()->enabled());
    EXPECT_FALSE(bright.light()->enabled());
}

TEST(CsLightSwitch, EmptyGroupsEndAfterTheirFirstStep) {
    LightRig rig;
    rig.frames(1);
    rig.lightSwitch.OnTriggerCall();
    // Both routines start even with nothing to fade, and each ends in its first frame.
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 2);
    rig.frames(1);
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 0);
}

// The fade-in has no lights and ends at once. The fade-out must keep its own progress: after two
// frames it still runs, and it needs more than 50 others to finish.
TEST(CsLightSwitch, AnEmptyFadeInDoesNotCutTheFadeOutShort) {
    LightRig rig;
    CsLightParameters& hall = rig.groupLight("HallLamp", 2);
    rig.lightSwitch.lightOFF = {&hall};
    rig.frames(1);
    rig.lightSwitch.OnTriggerCall();
    rig.frames(2);
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 1);
    EXPECT_TRUE(hall.light()->enabled());
    EXPECT_GT(rig.framesToFinish(), 50);
    EXPECT_FALSE(hall.light()->enabled());
}

TEST(CsLightSwitch, ASecondTriggerDuringAFadeRunsASecondPairBesideTheFirst) {
    LightRig rig;
    CsLightParameters& hall = rig.groupLight("HallLamp", 1);
    CsLightParameters& yard = rig.groupLight("YardLamp", 1);
    yard.light()->intensity = 0;
    rig.lightSwitch.lightOFF = {&hall};
    rig.lightSwitch.lightON = {&yard};
    rig.frames(1);
    rig.lightSwitch.OnTriggerCall();
    rig.frames(10);
    rig.lightSwitch.OnTriggerCall();
    // Four routines are two per call, since a new trigger doesn't stop the earlier pair. Ten
    // frames alone cover about 1/6 of the fade; the remaining 5/6 at double speed takes about 25,
    // so the whole ends near frame 35, well under 45.
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 4);
    // Two pairs together fade twice as fast.
    const int frames = 10 + rig.framesToFinish();
    EXPECT_LT(frames, 45);
    EXPECT_FLOAT_EQ(yard.light()->intensity, 1);
    EXPECT_FALSE(hall.light()->enabled());
}

TEST(CsTriggerController, AnythingEnteringTheVolumeStartsTheFades) {
    LightRig rig;
    rig.trigger.addComponent<lanechase::CsTriggerController>();
    CsLightParameters& hall = rig.groupLight("HallLamp", 1);
    rig.lightSwitch.lightOFF = {&hall};
    engine::GameObject& rider = rig.probe();
    // Frames with the probe outside come first, to show that nothing fades before an entry.
    rig.frames(2);
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 0);
    rig.moveTo(rider, 0);
    rig.frames(1);
    // The call starts two routines, but the empty fade-in ends within this frame, so only the
    // fade-out is left.
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 1);
    EXPECT_LT(hall.light()->intensity, 1);
    // Staying inside is no new entry.
    rig.frames(5);
    EXPECT_EQ(rig.lightSwitch.runningRoutines(), 1);
}

} // namespace
