/*
 * Tests the replay script from its text to its effect on the engine's input. The parser turns
 * lines into events ordered by frame, and the player then applies those due on a given frame. It
 * must be applied before the engine runs that frame, since the frame reads the input and then
 * moves it on. Bad text and impossible taps both end in a ContentError that says where the trouble
 * is.
 */
#include "app/Replay.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using lanechase::ReplayEvent;
using lanechase::ReplayPlayer;

namespace {

// The script is out of order on purpose. After sorting, the event of frame n is at index n - 1, so
// the move of frame 6 is events[5].
TEST(ReplayTest, ParsesEveryEventKindAndSortsByFrame) {
    const auto events = lanechase::parseReplayText(R"(# a comment
5 down 100 200
6 move 110.5 200   # trailing comment
7 up 120 200
1 key escape
2 keydown left
3 keyup left
4 tilt -0.5
8 pause
9 resume
10 tap HUDMainGroup/HUD Group/Pause Button
11 swipe up
12 quit
)",
                                                   "r.txt");
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[0].type, ReplayEvent::Type::Key);
    EXPECT_EQ(events[0].key, engine::Key::Escape);
    EXPECT_EQ(events[3].type, ReplayEvent::Type::Tilt);
    EXPECT_FLOAT_EQ(events[3].tilt, -0.5f);
    EXPECT_EQ(events[5].point, glm::vec2(110.5f, 200));
    // The path runs to the end of the line, so spaces within object names are kept.
    EXPECT_EQ(events[9].path, "HUDMainGroup/HUD Group/Pause Button");
    EXPECT_EQ(events[10].swipe, glm::vec2(0, 1));
}

TEST(ReplayTest, BadLinesNameTheLine) {
    const char* bad[] = {"x down 1 2",       "3 down 1", "3 jump",  "3 key f13",
                         "3 swipe sideways", "3 tap",    "3 tilt q"};
    for (const char* line : bad) {
        try {
            lanechase::parseReplayText(std::string("\n") + line + "\n", "r.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("r.txt: line 2"), std::string::npos) << e.what();
        }
    }
}

TEST(ReplayTest, KeyIsHeldForOneFrameAndSwipeStrokesOverThreeFrames) {
    engine::Engine e;
    e.log().setSink(nullptr);
    // The centre of this screen is (500, 1000) and a fifth of its width is 200, so the swipe ends
    // at x = 700 with its middle at 600.
    e.app().screen = {1000, 2000, 160};
    ReplayPlayer player(lanechase::parseReplayText("0 key space\n2 swipe right\n", "r"), "r", nullptr);
    std::vector<glm::vec2> seen;
    std::vector<bool> held, spaceDown;
    for (long f = 0; f < 6; ++f) {
        player.apply(f, e, nullptr);
        // The state is sampled between apply and the frame, which is what game code would see
        // during that frame.
        spaceDown.push_back(e.input().getKey(engine::Key::Space));
        held.push_back(e.input().pointerHeld());
        seen.push_back(e.input().pointerPosition());
        e.frame(1.0f / 60);
    }
    EXPECT_EQ(spaceDown, (std::vector<bool>{true, false, false, false, false, false}));
    // The pointer goes down on frame 2, moves on frame 3 and is released on frame 4, already at
    // the end point.
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(seen[2], glm::vec2(500, 1000));
    EXPECT_EQ(seen[3], glm::vec2(600, 1000));
    EXPECT_EQ(seen[4], glm::vec2(700, 1000)) << "a fifth of the width from the centre";
    EXPECT_TRUE(player.finished());
}

TEST(ReplayTest, TapOfAnObjectNoCameraSeesIsAnError) {
    engine::Engine e;
    e.log().setSink(nullptr);
    e.scene().createObject("Button");
    // The object exists, but the locator finds no screen point for it, so there is nowhere to tap.
    ReplayPlayer player(lanechase::parseReplayText("0 tap Button\n", "r"), "r",
                        [](engine::GameObject&) { return std::optional<glm::vec2>{}; });
    EXPECT_THROW(player.apply(0, e, nullptr), engine::ContentError);
    // Here the path itself matches no object, and the message has to name it.
    ReplayPlayer missing(lanechase::parseReplayText("0 tap Nothing/Here\n", "r"), "r", nullptr);
    try {
        missing.apply(0, e, nullptr);
        ADD_FAILURE();
    } catch (const engine::ContentError& err) {
        EXPECT_NE(std::string(err.what()).find("Nothing/Here"), std::string::npos);
    }
}

} // namespace
