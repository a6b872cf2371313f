/*
 * Checks a camera component that lowers shared quality settings just before its camera draws and
 * puts them back right after. The tests call the two render hooks directly and in pairs, since the
 * second restores what the first has saved. Each of three flags governs one setting: pixel lights,
 * shadow cascades or shadow distance.
 */
#include "game/setpieces/CsRendererLighter.h"
#include "tests/game/setpieces/CsZoneRig.h"

#include <gtest/gtest.h>

namespace {

using lanechase::CsRendererLighter;

// A set flag means that the setting is stripped for the draw; an unset one leaves it at the
// quality's value.
struct FlagCase {
    bool pixelLight, shadowCasc, shadowDist;
};

class CsRendererLighterFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(CsRendererLighterFlags, StripsFlaggedLightingForTheDrawAndRestoresItAfter) {
    const FlagCase c = GetParam();
    zonetest::ZoneRig rig;
    // This level gives four pixel lights and four cascades, so the stripped values 0 and 1 can't
    // be confused with the normal ones. The distance of 150 is set on top of the level and must
    // also come back.
    rig.quality().setLevel(3);
    rig.quality().setShadowDistance(150);
    engine::GameObject& cam = rig.object("MapCamera");
    auto& camera = cam.addComponent<engine::Camera>();
    auto& lighter = cam.addComponent<CsRendererLighter>();
    lighter.pixelLight = c.pixelLight;
    lighter.shadowCasc = c.shadowCasc;
    lighter.shadowDist = c.shadowDist;
    rig.frames(1);

    lighter.onPreRender(camera);
    EXPECT_EQ(rig.quality().pixelLightCount(), c.pixelLight ? 0 : 4);
    EXPECT_EQ(rig.quality().shadowCascades(), c.shadowCasc ? 1 : 4);
    EXPECT_FLOAT_EQ(rig.quality().shadowDistance(), c.shadowDist ? 0.0f : 150.0f);
    lighter.onPostRender(camera);
    EXPECT_EQ(rig.quality().pixelLightCount(), 4);
    EXPECT_EQ(rig.quality().shadowCascades(), 4);
    EXPECT_FLOAT_EQ(rig.quality().shadowDistance(), 150);
}

INSTANTIATE_TEST_SUITE_P(Flags, CsRendererLighterFlags,
                         ::testing::Values(FlagCase{true, true, true}, FlagCase{true, false, false},
                                           FlagCase{false, true, false}, FlagCase{false, false, true},
                                           FlagCase{false, false, false}));

TEST(CsRendererLighter, RestoresWhatTheQualityHeldAtThatDrawNotAtCreation) {
    zonetest::ZoneRig rig;
    engine::GameObject& cam = rig.object("MapCamera");
    auto& camera = cam.addComponent<engine::Camera>();
    auto& lighter = cam.addComponent<CsRendererLighter>();
    rig.frames(1);
    // The level drops after the component was created and has run a frame. Values saved at
    // creation would bring back the four pixel lights of the default level; saving inside
    // onPreRender gives the 1, 1 and 80 of level 1.
    rig.quality().setLevel(1);
    lighter.onPreRender(camera);
    lighter.onPostRender(camera);
    EXPECT_EQ(rig.quality().pixelLightCount(), 1);
    EXPECT_EQ(rig.quality().shadowCascades(), 1);
    EXPECT_FLOAT_EQ(rig.quality().shadowDistance(), 80);
}

} // namespace
