/*
 * Presses Return and checks the screenshot request left with the application, whose file number
 * comes from the stored Screen counter. The tests look at the pending path and scale, the counter
 * and the log, not at an image file.
 */
#include "game/setpieces/ScreenCap.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <gtest/gtest.h>

namespace {

struct Shots : ::testing::Test {
    utilitiestest::Rig rig;
    void SetUp() override {
        rig.e.app().setDataDir("/tmp/lanechase-shots");
        rig.e.scene().createObject("ScreenCap").addComponent<lanechase::ScreenCap>();
        rig.frame();
    }
    // One press of Return, held for a frame and let go; returns the picture asked for.
    std::string pressReturn() {
        rig.e.input().keyDown(engine::Key::Return);
        rig.frame();
        std::string asked = rig.e.app().pendingScreenshot();
        // Cleared after copying, so that a later press that asks for nothing returns an empty
        // string and not this path.
        rig.e.app().clearPendingScreenshot();
        rig.e.input().keyUp(engine::Key::Return);
        rig.frame();
        return asked;
    }
};

TEST_F(Shots, EachPressSavesTheNextNumberedPictureInTheDataDirectoryAtFiveTimesTheSize) {
    EXPECT_EQ(pressReturn(), "/tmp/lanechase-shots/brisvale0.png");
    EXPECT_EQ(rig.e.store().getInt("Screen", -1), 1);
    // Done by hand because pressReturn clears the request, and the scale is to be read while it is
    // pending.
    rig.e.input().keyDown(engine::Key::Return);
    rig.frame();
    EXPECT_EQ(rig.e.app().pendingScreenshotScale(), 5);
    EXPECT_EQ(rig.e.app().pendingScreenshot(), "/tmp/lanechase-shots/brisvale1.png");
    EXPECT_EQ(rig.e.store().getInt("Screen", -1), 2);
}

TEST_F(Shots, HoldingTheKeyTakesOnePictureAndOtherKeysNone) {
    rig.e.input().keyDown(engine::Key::Space);
    rig.frame();
    EXPECT_TRUE(rig.e.app().pendingScreenshot().empty());
    rig.e.input().keyDown(engine::Key::Return);
    for (int i = 0; i < 5; ++i) rig.frame();
    EXPECT_EQ(rig.e.store().getInt("Screen", -1), 1);
}

TEST_F(Shots, NumberingGoesOnFromTheStoredCounter) {
    // Set after the component's first frame, so the test also shows that the counter is read at
    // the press and not kept from the start.
    rig.e.store().setInt("Screen", 41);
    EXPECT_EQ(pressReturn(), "/tmp/lanechase-shots/brisvale41.png");
    EXPECT_EQ(rig.e.store().getInt("Screen", -1), 42);
}

TEST_F(Shots, WithoutADataDirectoryNothingIsWrittenAndTheCounterStays) {
    rig.e.app().setDataDir("");
    EXPECT_EQ(pressReturn(), "");
    // The key is absent, not merely 0, so the refused press never wrote the counter.
    EXPECT_FALSE(rig.e.store().hasKey("Screen"));
    EXPECT_TRUE(rig.e.log().contains("no data directory"));
}

} // namespace
