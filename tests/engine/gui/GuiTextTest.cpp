/*
 * Checks GUI drawing without a window, through the vertex count and bounds that a GUI frame leaves
 * behind. Drawing lambdas go to drawn(), which plays each in a fresh engine, so two summaries can
 * be compared without one affecting the other. Bounds use the same top-left coordinates as the
 * rects given to the widgets, so edges compare directly. Glyph positions are checked with
 * tolerances, since they depend on the font.
 */
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "tests/engine/gui/GuiTestComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace engine::testing {
namespace {

constexpr Rect kArea{100, 100, 400, 200};

// Draws with `paint` for one frame and returns what the GUI frame held.
GuiDrawSummary drawn(std::function<void(Gui&)> paint, bool repaintOnly = false) {
    GuiTestEngine t;
    auto& painter = t.e.scene().createObject("o").addComponent<Painter>();
    painter.paint = std::move(paint);
    painter.repaintOnly = repaintOnly;
    t.frame();
    t.frame();
    return guiSystem(t.e).lastDrawSummary();
}

// Allows half a unit of rounding on each edge. It does not tell whether something was drawn, so a
// vertex count is needed beside it where that matters.
void expectInside(const Rect& inner, const Rect& outer) {
    EXPECT_GE(inner.x, outer.x - 0.5f);
    EXPECT_GE(inner.y, outer.y - 0.5f);
    EXPECT_LE(inner.x + inner.width, outer.x + outer.width + 0.5f);
    EXPECT_LE(inner.y + inner.height, outer.y + outer.height + 0.5f);
}

std::string longText() {
    std::string text;
    // Forty paragraphs of fifty words, with a newline after word49, word99 and so on. At font size
    // 24 the unwrapped lines alone need around 960 units of height, so both variants overflow the
    // 200 of kArea.
    for (int i = 0; i < 2000; ++i) text += "word" + std::to_string(i) + (i % 50 == 49 ? "\n" : " ");
    return text;
}

TEST(GuiTextTest, nothingDrawnDrawsNothing) {
    // Painter skips an empty function, so this is a frame with no widget call at all, while the
    // next line calls a widget that has nothing to show.
    EXPECT_EQ(drawn({}).vertices, 0);
    EXPECT_EQ(drawn([](Gui& g) { g.label(kArea, ""); }).vertices, 0);
}

TEST(GuiTextTest, anEmptyBoxFillsExactlyItsRect) {
    const GuiDrawSummary s = drawn([](Gui& g) { g.box(kArea); });
    EXPECT_GT(s.vertices, 0);
    EXPECT_FLOAT_EQ(s.bounds.x, kArea.x);
    EXPECT_FLOAT_EQ(s.bounds.y, kArea.y);
    EXPECT_FLOAT_EQ(s.bounds.width, kArea.width);
    EXPECT_FLOAT_EQ(s.bounds.height, kArea.height);
}

TEST(GuiTextTest, widgetsCalledInBothPassesDrawOnce) {
    const auto paint = [](Gui& g) {
        g.box(kArea, "title");
        g.label({100, 400, 300, 40}, "text");
        g.button({100, 500, 300, 80}, "go");
    };
    // Painter runs the same code in Layout and Repaint, then in Repaint alone. Equal counts mean
    // the Layout pass adds no vertices; if it did, the first count would be higher.
    const GuiDrawSummary both = drawn(paint);
    const GuiDrawSummary repaintOnly = drawn(paint, true);
    EXPECT_GT(both.vertices, 0);
    EXPECT_EQ(both.vertices, repaintOnly.vertices);
}

TEST(GuiTextTest, widgetsDrawNothingOutsideTheGuiPasses) {
    GuiTestEngine t;
    t.frame();
    // These calls fall between two frames. The frame that follows must come out empty, so they may
    // not be queued for it.
    gui(t.e).box(kArea, "title");
    EXPECT_FALSE(gui(t.e).button(kArea, "go"));
    t.frame();
    EXPECT_EQ(guiSystem(t.e).lastDrawSummary().vertices, 0);
}

TEST(GuiTextTest, longTextStaysInsideItsRect) {
    const std::string text = longText();
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapped" : "one line per paragraph");
        const GuiDrawSummary s = drawn([&](Gui& g) { g.label(kArea, text, {.fontSize = 24, .wrap = wrap}); });
        EXPECT_GT(s.vertices, 0);
        expectInside(s.bounds, kArea);
    }
}

TEST(GuiTextTest, wrappingBreaksLongTextIntoLines) {
    const std::string text = "several words that cannot fit on one line of this narrow label";
    const Rect narrow{100, 100, 200, 400};
    const GuiDrawSummary wrapped = drawn([&](Gui& g) { g.label(narrow, text, {.fontSize = 20}); });
    const GuiDrawSummary single =
        drawn([&](Gui& g) { g.label(narrow, text, {.fontSize = 20, .wrap = false}); });
    EXPECT_GT(wrapped.bounds.height, 2 * 20.0f); // three lines at least
    EXPECT_LE(single.bounds.height, 20.0f);
    EXPECT_NEAR(single.bounds.width, narrow.width, 20.0f); // cut at the right edge
}

TEST(GuiTextTest, oddTextAndRectsDoNotBreakAnything) {
    const std::string noSpaces(20000, 'x');
    const std::string blankLines = "\n\n\n\n";
    const std::string unicode = "caf\xc3\xa9 \xe2\x82\xac 12 \xf0\x9f\x98\x80 end";
    const GuiDrawSummary s = drawn([&](Gui& g) {
        g.label(kArea, noSpaces);
        g.label(kArea, blankLines, {.align = Align::bottomRight});
        g.label(kArea, unicode, {.fontSize = 400, .align = Align::centre});
        g.box(kArea, noSpaces);
        g.label(kArea, "hidden", {.fontSize = 0});
        g.label({100, 100, 0, 50}, "no width");
        g.box({100, 100, -50, -50}, "backwards");
        EXPECT_FALSE(g.button({100, 100, 0, 0}, "no size"));
        g.label({-500, -500, 100, 100}, "off screen");
        g.box({5000, 5000, 100, 100}, "off screen");
    });
    EXPECT_GT(s.vertices, 0);
    // The limits take in the two off-screen widgets as well: the far edge is -500 + 5600 = 5100,
    // where the box at 5000 with size 100 ends.
    expectInside(s.bounds, {-500, -500, 5600, 5600});
}

// Where a short text sits in a tall, wide rect, by alignment: the glyphs' box against the rect's
// left, centre or right and top, middle or bottom, within a few pixels of glyph bearings.
struct Placing {
    Align align;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 top, 1 middle, 2 bottom
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, in place
// of dumping the struct's bytes.
void PrintTo(const Placing& p, std::ostream* os) {
    *os << "align " << static_cast<int>(p.align);
}

class TextAlignTest : public ::testing::TestWithParam<Placing> {};

TEST_P(TextAlignTest, textSitsWhereTheAlignmentSays) {
    const float size = 20;
    const GuiDrawSummary s =
        drawn([&](Gui& g) { g.label(kArea, "HH", {.fontSize = size, .align = GetParam().align}); });
    ASSERT_GT(s.vertices, 0);
    const float left = s.bounds.x, right = s.bounds.x + s.bounds.width;
    const float top = s.bounds.y, bottom = s.bounds.y + s.bounds.height;
    // kArea runs from x 100 to 500 and from y 100 to 300. The columns therefore aim at x 100, 300
    // and 500, and the rows at y 100 to 120, a middle of 200, and y 280 to 300.
    switch (GetParam().column) {
    case 0:
        EXPECT_NEAR(left, kArea.x, 4);
        break;
    case 1:
        EXPECT_NEAR((left + right) / 2, kArea.x + kArea.width / 2, 3);
        break;
    default:
        EXPECT_NEAR(right, kArea.x + kArea.width, 4);
    }
    switch (GetParam().row) {
    case 0:
        EXPECT_GE(top, kArea.y);
        EXPECT_LE(bottom, kArea.y + size);
        break;
    case 1:
        EXPECT_NEAR((top + bottom) / 2, kArea.y + kArea.height / 2, 5);
        break;
    default:
        EXPECT_GE(top, kArea.y + kArea.height - size);
        EXPECT_LE(bottom, kArea.y + kArea.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(Placing{Align::topLeft, 0, 0}, Placing{Align::top, 1, 0},
                                           Placing{Align::topRight, 2, 0}, Placing{Align::left, 0, 1},
                                           Placing{Align::centre, 1, 1}, Placing{Align::right, 2, 1},
                                           Placing{Align::bottomLeft, 0, 2}, Placing{Align::bottom, 1, 2},
                                           Placing{Align::bottomRight, 2, 2}));

TEST(GuiTextTest, aButtonCentresItsTextByDefault) {
    const Rect r{100, 100, 400, 100};
    // The zero alpha is there to leave only the text in the summary. A face that counted would
    // give bounds with the same centre as r, and the centre checks would pass wherever the text
    // sat.
    const GuiStyle clear{.background = glm::vec4(0)};
    const GuiDrawSummary face = drawn([&](Gui& g) { g.button(r, ""); });
    const GuiDrawSummary text = drawn([&](Gui& g) { g.button(r, "OK", clear); });
    expectInside(face.bounds, r);
    ASSERT_GT(text.vertices, 0);
    EXPECT_NEAR(text.bounds.x + text.bounds.width / 2, r.x + r.width / 2, 3);
    EXPECT_NEAR(text.bounds.y + text.bounds.height / 2, r.y + r.height / 2, 5);
}

TEST(GuiTextTest, aMissingFontFallsBackToTheBuiltInOneAndSaysSo) {
    GuiTestEngine t;
    // Capture is on before the system exists, so a message logged as early as its constructor is
    // caught.
    t.e.log().setCapture(true);
    t.e.addSystem(std::make_unique<GuiSystem>(t.e, "/nonexistent/font.ttf"));
    auto& painter = t.e.scene().createObject("o").addComponent<Painter>();
    painter.paint = [](Gui& g) { g.label(kArea, "still readable"); };
    t.frame();
    EXPECT_TRUE(t.e.log().contains("/nonexistent/font.ttf"));
    EXPECT_GT(guiSystem(t.e).lastDrawSummary().vertices, 0);
    expectInside(guiSystem(t.e).lastDrawSummary().bounds, kArea);
}

} // namespace
} // namespace engine::testing
