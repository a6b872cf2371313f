/*
 * Checks when a GUI button counts as clicked, by feeding pointer events to Input and running
 * frames in between. The tests place a ButtonPanel in a scene, give it rects and read its click
 * counters. Rects are measured from the top of the screen and Input's pointer from the bottom, so
 * the stroke and tap tests convert their points through fromTop, while the placement tests pass
 * raw pointer positions to check the flip itself.
 */
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "tests/engine/gui/GuiTestComponents.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Covers x from 100 to 300 and y from 100 to 200, so the strokes at y 99 and y 201 fall just
// outside.
constexpr Rect kButton{100, 100, 200, 100};

// A pointer stroke in top-left pixels: pressed at the first point, moved through the middle
// ones (a frame each), released at the last.
struct Stroke {
    std::string name;
    // Needs at least one point, since the first and last are read without a check. Two equal
    // points make a tap.
    std::vector<glm::vec2> points;
    int clicks;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by its name.
void PrintTo(const Stroke& s, std::ostream* os) {
    *os << s.name;
}

class ButtonStrokeTest : public ::testing::TestWithParam<Stroke> {};

TEST_P(ButtonStrokeTest, clicksOnlyWhenPressedAndReleasedInside) {
    GuiTestEngine t;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    panel.rects = {kButton};
    t.frame();

    const auto& points = GetParam().points;
    t.e.input().pointerDown(t.fromTop(points.front().x, points.front().y));
    t.frame();
    // Stops before the last point, which belongs to the release. With two points the loop does not
    // run at all.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        t.e.input().pointerMove(t.fromTop(points[i].x, points[i].y));
        t.frame();
    }
    t.e.input().pointerUp(t.fromTop(points.back().x, points.back().y));
    t.frame();
    // Read right after the frame that handles the release, because the click must carry that
    // frame's number. The three further frames show that it is not repeated.
    const std::int64_t releaseFrame = t.e.time().frameCount;
    for (int i = 0; i < 3; ++i) t.frame();

    EXPECT_EQ(panel.clicks[0], GetParam().clicks);
    EXPECT_EQ(panel.layoutClicks, 0);
    if (GetParam().clicks == 1) {
        ASSERT_EQ(panel.clickFrames.size(), 1u);
        EXPECT_EQ(panel.clickFrames[0], releaseFrame);
    }
}

// What counts is where the press and the release land, not the path between them: sliding off and
// back still clicks, while a press outside never does, even when released inside.
INSTANTIATE_TEST_SUITE_P(
    Strokes, ButtonStrokeTest,
    ::testing::Values(Stroke{"pressAndReleaseInside", {{200, 150}, {200, 150}}, 1},
                      Stroke{"moveWithinThenRelease", {{110, 110}, {250, 170}, {290, 190}}, 1},
                      Stroke{"slideOffAndReleaseOutside", {{200, 150}, {600, 150}, {600, 150}}, 0},
                      Stroke{"pressOutsideReleaseInside", {{600, 150}, {200, 150}, {200, 150}}, 0},
                      Stroke{"pressJustBelowTheRect", {{200, 201}, {200, 201}}, 0},
                      Stroke{"pressJustAboveTheRect", {{200, 99}, {200, 99}}, 0},
                      // A finger that slides off and comes back before lifting still means it.
                      Stroke{"slideOffAndBackThenRelease", {{200, 150}, {600, 150}, {200, 150}}, 1}),
    [](const auto& info) { return info.param.name; });

TEST(GuiButtonTest, aPressHeldOverManyFramesClicksOnlyOnRelease) {
    GuiTestEngine t;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    panel.rects = {kButton};
    t.frame();
    t.e.input().pointerDown(t.fromTop(150, 150));
    for (int i = 0; i < 10; ++i) t.frame();
    // Ten frames with the pointer held down inside the button must not count; the click comes with
    // the release.
    EXPECT_EQ(panel.clicks[0], 0);
    t.e.input().pointerUp(t.fromTop(150, 150));
    t.frame();
    EXPECT_EQ(panel.clicks[0], 1);
}

TEST(GuiButtonTest, aTapFedWithinOneFrameClicksOnTheNext) {
    GuiTestEngine t;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    panel.rects = {kButton};
    t.frame();
    // Both events arrive before a frame has run, so the press must not be lost although the
    // pointer is already up again. The frames that follow leave time for the click, and the count
    // of exactly 1 shows it is not doubled.
    t.e.input().pointerDown(t.fromTop(150, 150));
    t.e.input().pointerUp(t.fromTop(150, 150));
    t.frame();
    t.frame();
    t.frame();
    EXPECT_EQ(panel.clicks[0], 1);
}

TEST(GuiButtonTest, buttonsSideBySideEachGetTheirOwnClicks) {
    GuiTestEngine t;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    // The left rect ends at x 300, exactly where the right one begins, so the taps at 290 and 310
    // lie 10 pixels either side of the shared edge.
    panel.rects = {{100, 100, 200, 100}, {300, 100, 200, 100}};
    t.frame();
    // Gives the press and the release a frame each, so the GUI sees them one after the other.
    const auto tap = [&](glm::vec2 down, glm::vec2 up) {
        t.e.input().pointerDown(t.fromTop(down.x, down.y));
        t.frame();
        t.e.input().pointerUp(t.fromTop(up.x, up.y));
        t.frame();
    };
    tap({290, 150}, {290, 150}); // left one, near the shared edge
    tap({310, 150}, {310, 150}); // right one, near the shared edge
    tap({450, 120}, {450, 120});
    tap({200, 150}, {400, 150}); // pressed on the left, released on the right: neither
    // The left button has the tap at 290; the right one has those at 310 and 450.
    EXPECT_EQ(panel.clicks, (std::vector<int>{1, 2}));
    EXPECT_EQ(panel.layoutClicks, 0);
}

TEST(GuiButtonTest, aButtonCanBeClickedInTheFrameItFirstShows) {
    GuiTestEngine t;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    // Runs a frame with no buttons, so the button first appears in the same frame that sees the
    // press.
    t.frame();
    panel.rects = {kButton};
    t.e.input().pointerDown(t.fromTop(150, 150));
    t.frame();
    t.e.input().pointerUp(t.fromTop(150, 150));
    t.frame();
    EXPECT_EQ(panel.clicks[0], 1);
}

// The rects are top-left; Input's pointer is bottom-left, in the screen's current size.
struct Placement {
    std::string name;
    ScreenInfo screen;
    Rect rect;
    glm::vec2 pointer; // bottom-left pixels, as Input takes it
    bool clicks;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

class ButtonPlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(ButtonPlacementTest, theRectIsMeasuredFromTheTopOfTheScreen) {
    GuiTestEngine t;
    // Set before the first frame and before any pointer event, since the flip from bottom to top
    // depends on the screen's height.
    t.e.app().screen = GetParam().screen;
    auto& panel = t.e.scene().createObject("o").addComponent<ButtonPanel>();
    panel.rects = {GetParam().rect};
    t.frame();
    t.e.input().pointerDown(GetParam().pointer);
    t.frame();
    t.e.input().pointerUp(GetParam().pointer);
    t.frame();
    EXPECT_EQ(panel.clicks[0], GetParam().clicks ? 1 : 0);
}

// On a screen 1920 high, pointer y 1910 is 1920 - 1910 = 10 from the top, inside the top strip,
// while y 10 is 1910 from the top, inside the strip from 1820 to 1920. On the 960-high screen y
// 955 is 5 from the top; measured against 1920 it would be 965 and miss. In the corner case y 1850
// becomes 70, within 20 to 100.
INSTANTIATE_TEST_SUITE_P(
    Placements, ButtonPlacementTest,
    ::testing::Values(
        Placement{"topStripFromNearTheTop", {1080, 1920}, {0, 0, 1080, 100}, {540, 1910}, true},
        Placement{"topStripNotFromTheBottom", {1080, 1920}, {0, 0, 1080, 100}, {540, 10}, false},
        Placement{"bottomStripFromTheBottom", {1080, 1920}, {0, 1820, 1080, 100}, {540, 10}, true},
        Placement{"bottomStripNotFromTheTop", {1080, 1920}, {0, 1820, 1080, 100}, {540, 1910}, false},
        Placement{"smallScreenTop", {540, 960}, {0, 0, 540, 50}, {270, 955}, true},
        Placement{"smallScreenTopNotFromTheMiddle", {540, 960}, {0, 0, 540, 50}, {270, 500}, false},
        Placement{"cornerAtTheRight", {1080, 1920}, {980, 20, 80, 80}, {1000, 1850}, true}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace engine::testing
