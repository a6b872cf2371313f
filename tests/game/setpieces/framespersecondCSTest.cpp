#include "game/setpieces/framespersecondCS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "tests/game/setpieces/UtilitiesRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Window {
    const char* name;
    float timeScale;
    std::vector<float> frames; // real frame lengths, in seconds
    std::string shown;         // the read-out after them
};

class ReadOut : public ::testing::TestWithParam<Window> {};

// Frame lengths are powers of two so the half-second window closes exactly on the last frame.
TEST_P(ReadOut, ShowsTheMeanOfThePerFrameRatesOfEachHalfSecond) {
    const Window w = GetParam();
    utilitiestest::Rig rig;
    engine::GameObject& o = rig.e.scene().createObject("FPS");
    auto& text = o.addComponent<engine::TextMesh>();
    text.text = "-";
    o.addComponent<lanechase::framespersecondCS>();
    rig.frame(0); // creation, a frame without time
    rig.e.time().timeScale = w.timeScale;
    for (std::size_t i = 0; i + 1 < w.frames.size(); ++i) {
        rig.frame(w.frames[i]);
        EXPECT_EQ(text.text, "-") << w.name << ": the window is still open after frame " << i;
    }
    rig.frame(w.frames.back());
    EXPECT_EQ(text.text, w.shown) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    framespersecondCS, ReadOut,
    ::testing::Values(Window{"steady", 1, {0.125f, 0.125f, 0.125f, 0.125f}, "8"},
                      // (8 + 4 + 8) / 3, not the 6 frames a second of three frames in half a second.
                      Window{"uneven", 1, {0.125f, 0.25f, 0.125f}, "6.6666665"},
                      // Half speed: each game frame lasts half as long and counts half.
                      Window{"slowed", 0.5f, {0.25f, 0.25f, 0.25f, 0.25f}, "4"}));

TEST(framespersecondCSTest, StartsEveryWindowAfreshAndSurvivesAPause) {
    utilitiestest::Rig rig;
    engine::GameObject& o = rig.e.scene().createObject("FPS");
    auto& text = o.addComponent<engine::TextMesh>();
    o.addComponent<lanechase::framespersecondCS>();
    rig.frame(0);
    rig.frame(0.25f);
    rig.frame(0.25f);
    ASSERT_EQ(text.text, "4");
    rig.e.time().timeScale = 0; // paused: frames take no game time and give no rate
    rig.frame(0.25f);
    rig.e.time().timeScale = 1;
    rig.frame(0.5f);
    EXPECT_EQ(text.text, "2");
}

TEST(framespersecondCSTest, WithoutTextItReportsTheFault) {
    utilitiestest::Rig rig;
    rig.e.scene().createObject("FPS").addComponent<lanechase::framespersecondCS>();
    rig.frame(0.5f);
    EXPECT_TRUE(rig.e.log().contains("EXCEPTION: framespersecondCS"));
}

} // namespace
