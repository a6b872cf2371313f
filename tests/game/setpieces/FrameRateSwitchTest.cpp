/*
 * Checks that a component on a root object shows or hides a separate readout child according to
 * the stored ShowFrameRate value, and that F3 flips both. The tests run a frame after
 * placeReadout, so the component has acted on the setting before the readout is checked.
 */
#include "game/setpieces/FrameRateSwitch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <gtest/gtest.h>

namespace {

engine::GameObject& placeReadout(engine::Engine& e) {
    engine::GameObject& root = e.scene().createObject("FrameRate");
    engine::GameObject& readout = e.scene().createObject("Readout", &root);
    root.addComponent<lanechase::FrameRateSwitch>().readout = &readout;
    return readout;
}

TEST(FrameRateSwitchTest, TheReadOutIsHiddenUnlessTheSettingShowsIt) {
    utilitiestest::Rig off;
    engine::GameObject& hidden = placeReadout(off.e);
    off.frame();
    EXPECT_FALSE(hidden.activeSelf());

    utilitiestest::Rig on;
    on.e.store().setInt("ShowFrameRate", 1);
    engine::GameObject& shown = placeReadout(on.e);
    on.frame();
    EXPECT_TRUE(shown.activeSelf());
}

TEST(FrameRateSwitchTest, F3FlipsItAndTheChoiceIsKept) {
    utilitiestest::Rig rig;
    engine::GameObject& readout = placeReadout(rig.e);
    rig.frame();
    // The readout starts hidden, so three presses give 1, 0, 1. The frame after keyUp makes the
    // next keyDown a fresh press.
    for (bool expected : {true, false, true}) {
        rig.e.input().keyDown(engine::Key::F3);
        rig.frame();
        rig.e.input().keyUp(engine::Key::F3);
        rig.frame();
        EXPECT_EQ(readout.activeSelf(), expected);
        EXPECT_EQ(rig.e.store().getInt("ShowFrameRate", -1), expected ? 1 : 0);
    }
}

} // namespace
