/*
 * Checks the glyph atlas and the text meshes laid out from it. The atlas tests compare baked
 * coverage, metrics and kerning with the font, and the layout tests turn short strings into quads
 * and compare their positions, uvs and block bounds with the atlas's own metrics. Expected values
 * are mostly derived from those metrics, so they follow the font in use. Many checks rely on four
 * vertices per visible glyph, stored in text order.
 */
#include "engine/render/TextLayout.h"
#include "engine/render/FontAtlas.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stb_truetype.h>
#include <string>

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Built with the default font. The test framework makes a new fixture for each test, so each
    // one starts with its own atlas.
    FontAtlas font;
};

// x range of the quads from vertex `first` (4 per glyph) for `glyphs` glyphs.
std::pair<float, float> inkRange(const MeshData& mesh, std::size_t firstGlyph, std::size_t glyphs) {
    // The limits start inverted so that the first vertex replaces both. Glyph 6 alone reads
    // vertices 24 to 27, and a count of zero would return the inverted limits unchanged.
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t v = firstGlyph * 4; v < (firstGlyph + glyphs) * 4; ++v) {
        lo = std::min(lo, mesh.positions[v].x);
        hi = std::max(hi, mesh.positions[v].x);
    }
    return {lo, hi};
}

TEST(FontAtlasTest, aMissingFontFileIsAnErrorNamingThePath) {
    const std::string path = "/nonexistent/fonts/Nothing-Bold.ttf";
    try {
        FontAtlas atlas(path);
        // Reached only if the constructor did not throw. It records the failure and returns, so
        // the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST_F(TextLayoutTest, atlasHoldsCoverageWhereTheGlyphsPoint) {
    ASSERT_GT(font.size().x, 0);
    // One coverage value per atlas pixel, with no colour channels, which is what lets the lookup
    // below use y * width + x.
    ASSERT_EQ(font.pixels().size(), static_cast<std::size_t>(font.size().x * font.size().y));
    for (char32_t c : {U'A', U'g', U'7', U'\u00e9', U'\u20ac'}) {
        ASSERT_TRUE(font.hasGlyph(c));
        const Glyph& g = font.glyph(c);
        const glm::vec2 mid = (g.uvBottomLeft + g.uvTopRight) * 0.5f;
        int covered = 0;
        // A small cross around the glyph's middle row: some of it is ink.
        for (int dx = -8; dx <= 8; ++dx) {
            // Takes 17 samples along the middle row, from about 3% to 97% of the glyph's width.
            // They stay inside its rectangle and cannot pick up ink from a neighbour in the atlas.
            const int x = static_cast<int>((g.uvBottomLeft.x + (g.uvTopRight.x - g.uvBottomLeft.x) *
                                                                   (0.5f + static_cast<float>(dx) / 17.0f)) *
                                           static_cast<float>(font.size().x));
            const int y = static_cast<int>(mid.y * static_cast<float>(font.size().y));
            covered += font.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(font.size().x) +
                                     static_cast<std::size_t>(x)] > 128;
        }
        EXPECT_GT(covered, 0) << "glyph " << static_cast<int>(c);
        EXPECT_GT(g.advance, 0.2f);
        EXPECT_LT(g.uvTopRight.y, g.uvBottomLeft.y); // the top of the glyph is the earlier atlas row
    }
    EXPECT_GT(font.ascent(), 0.5f);
    EXPECT_LT(font.descent(), 0.0f);
    EXPECT_FALSE(font.hasGlyph(U'\u4e2d'));
    // A character that was not baked is answered with the question mark's glyph, so callers get
    // something to draw without asking hasGlyph first.
    EXPECT_EQ(font.glyph(U'\u4e2d').codepoint, U'?');
}

// The atlas keeps no font file: the kerning it read out while baking must be the font's own.
TEST_F(TextLayoutTest, kerningIsTheFontsForEveryPairOfBakedGlyphs) {
    std::ifstream in(FontAtlas::defaultFontPath, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // The font info points into the file's bytes rather than copying them, so the vector has to
    // outlive each use of it.
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)));
    // Turns font units into fractions of an em, the unit in which the atlas reports its kerning.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    const std::u32string sample = U"AVTWYLPaeoy.,r7\u00e9\u00c5\u201c\u2014 ?";
    int kerned = 0;
    // Kerning depends on order, so A before V and V before A are both tried: 21 characters give
    // 441 pairs.
    for (char32_t l : sample)
        for (char32_t r : sample) {
            const Glyph &a = font.glyph(l), &b = font.glyph(r);
            const float expected =
                static_cast<float>(stbtt_GetGlyphKernAdvance(&info, a.fontIndex, b.fontIndex)) * emScale;
            EXPECT_FLOAT_EQ(font.kerning(a, b), expected)
                << static_cast<int>(l) << " " << static_cast<int>(r);
            // Counts the pairs with a real adjustment. Without this count, an atlas and a font
            // that both reported zero everywhere would pass.
            kerned += expected != 0.0f;
        }
    EXPECT_GT(kerned, 5); // the sample holds pairs the font does move
}

TEST_F(TextLayoutTest, anchorPutsTheChosenPointOfTheBlockOnTheOrigin) {
    const struct {
        TextAnchor anchor;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 upper, 1 middle, 2 lower
    } cases[] = {
        {TextAnchor::upperLeft, 0, 0},  {TextAnchor::upperCentre, 1, 0},  {TextAnchor::upperRight, 2, 0},
        {TextAnchor::middleLeft, 0, 1}, {TextAnchor::middleCentre, 1, 1}, {TextAnchor::middleRight, 2, 1},
        {TextAnchor::lowerLeft, 0, 2},  {TextAnchor::lowerCentre, 1, 2},  {TextAnchor::lowerRight, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayout t = layoutText(font, "Score\n12345", {2.0f, c.anchor, TextAlignment::left, 1.0f});
        const Bounds& b = t.bounds;
        ASSERT_GT(b.size().x, 1.0f);
        ASSERT_GT(b.size().y, 1.0f);
        // Picks the coordinate of the block that the anchor should have moved to zero. As y points
        // up, the upper row is the maximum: for lowerRight, both max.x and min.y must be 0.
        const float x = c.column == 0 ? b.min.x : c.column == 1 ? b.center().x : b.max.x;
        const float y = c.row == 0 ? b.max.y : c.row == 1 ? b.center().y : b.min.y;
        EXPECT_NEAR(x, 0.0f, 1e-4f);
        EXPECT_NEAR(y, 0.0f, 1e-4f);
        // The ink stays inside the block, give or take a glyph's overhang.
        EXPECT_TRUE(b.contains(t.mesh.bounds.min, 0.15f));
        EXPECT_TRUE(b.contains(t.mesh.bounds.max, 0.15f));
    }
}

TEST_F(TextLayoutTest, alignmentPlacesTheShorterLineInTheBlock) {
    // "WWWWWW" then "W": the second line is one glyph (the last quad).
    const std::string text = "WWWWWW\nW";
    const float width = font.glyph(U'W').advance;
    for (TextAlignment alignment : {TextAlignment::left, TextAlignment::centre, TextAlignment::right}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        const TextLayout t = layoutText(font, text, {1.0f, TextAnchor::upperLeft, alignment, 1.0f});
        // Six glyphs and one more make 28 vertices; the line break adds none, so the lone W is
        // glyph 6.
        ASSERT_EQ(t.mesh.vertexCount(), 7u * 4);
        ASSERT_EQ(t.lineCount, 2);
        const auto [lo, hi] = inkRange(t.mesh, 6, 1);
        const float middle = (lo + hi) * 0.5f;
        const float block = t.bounds.size().x;
        // The upper left anchor puts the block's left edge at x = 0, so sizes can be used as
        // positions. If the block is six advances wide, the W's middle belongs at 0.5, 3 or 5.5
        // advances.
        const float expected = alignment == TextAlignment::left     ? width * 0.5f
                               : alignment == TextAlignment::centre ? block * 0.5f
                                                                    : block - width * 0.5f;
        // The tolerance is needed because the middle of the ink need not be the middle of the
        // advance.
        EXPECT_NEAR(middle, expected, 0.06f);
    }
}

TEST_F(TextLayoutTest, moreLinesAndWiderSpacingAreTaller) {
    const TextStyle style{1.0f, TextAnchor::upperLeft, TextAlignment::left, 1.0f};
    const float one = layoutText(font, "Go", style).bounds.size().y;
    const float two = layoutText(font, "Go\nGo", style).bounds.size().y;
    TextStyle spaced = style;
    spaced.lineSpacing = 2.0f;
    const float twoSpaced = layoutText(font, "Go\nGo", spaced).bounds.size().y;
    // The descent is negative, so subtracting it adds the part below the baseline.
    EXPECT_NEAR(one, font.ascent() - font.descent(), 1e-5f);
    EXPECT_NEAR(two - one, font.lineHeight(), 1e-5f);
    // Spacing stretches the step between lines and leaves the first line's own height alone, so
    // doubling it adds two line heights here, not a doubled block.
    EXPECT_NEAR(twoSpaced - one, 2.0f * font.lineHeight(), 1e-5f);
    // The second line's glyphs sit one line lower.
    const TextLayout t = layoutText(font, "o\no", style);
    // Vertices 0 and 4 are the same corner of the same letter on the two lines, so their
    // difference is purely the line step.
    EXPECT_NEAR(t.mesh.positions[0].y - t.mesh.positions[4].y, font.lineHeight(), 1e-5f);
}

TEST_F(TextLayoutTest, characterSizeScalesEverything) {
    // The anchor holds the block's middle at the origin for both sizes, so each position can be
    // compared by plain scaling: x = 0.4 in the small text must be 1.0 in the big one.
    const TextLayout small =
        layoutText(font, "Lane 3", {1.0f, TextAnchor::middleCentre, TextAlignment::left, 1.0f});
    const TextLayout big =
        layoutText(font, "Lane 3", {2.5f, TextAnchor::middleCentre, TextAlignment::left, 1.0f});
    ASSERT_EQ(small.mesh.vertexCount(), big.mesh.vertexCount());
    for (std::size_t i = 0; i < small.mesh.vertexCount(); ++i) {
        EXPECT_NEAR(big.mesh.positions[i].x, small.mesh.positions[i].x * 2.5f, 1e-4f);
        EXPECT_NEAR(big.mesh.positions[i].y, small.mesh.positions[i].y * 2.5f, 1e-4f);
        EXPECT_EQ(big.mesh.uvs[i], small.mesh.uvs[i]);
    }
    EXPECT_NEAR(big.bounds.size().x, small.bounds.size().x * 2.5f, 1e-4f);
}

TEST_F(TextLayoutTest, emptyTextAndSpacesGiveNoQuads) {
    const TextStyle style{1.0f, TextAnchor::upperLeft, TextAlignment::left, 1.0f};
    const TextLayout empty = layoutText(font, "", style);
    EXPECT_TRUE(empty.mesh.empty());
    EXPECT_EQ(empty.mesh.vertexCount(), 0u);
    EXPECT_FLOAT_EQ(empty.bounds.size().x, 0.0f);
    const TextLayout spaces = layoutText(font, "   ", style);
    EXPECT_TRUE(spaces.mesh.empty());
    // Spaces move the pen and so widen the block, even though they produce no quads.
    EXPECT_NEAR(spaces.bounds.size().x, 3.0f * font.glyph(U' ').advance, 1e-5f);
}

TEST_F(TextLayoutTest, glyphQuadsFaceMinusZWithAtlasUvs) {
    const TextLayout t = layoutText(font, "AV", {1.0f, TextAnchor::lowerLeft, TextAlignment::left, 1.0f});
    ASSERT_EQ(t.mesh.vertexCount(), 8u);
    for (std::size_t i = 0; i < t.mesh.indices.size(); i += 3) {
        const glm::vec3 a = t.mesh.positions[t.mesh.indices[i]], b = t.mesh.positions[t.mesh.indices[i + 1]],
                        c = t.mesh.positions[t.mesh.indices[i + 2]];
        // The winding decides which side a triangle faces. For corners (0, 0), (0, 1), (1, 1) the
        // cross product's z is 0 * 1 - 1 * 1 = -1, towards -z.
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
    }
    for (const glm::vec2& uv : t.mesh.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    // Kerning pulls V towards A.
    const float kerned = t.bounds.size().x;
    // Without kerning the width at size 1 would be the sum of the two advances. The margin of 0.01
    // keeps rounding from passing as kerning.
    EXPECT_LT(kerned, font.glyph(U'A').advance + font.glyph(U'V').advance - 0.01f);
}

TEST_F(TextLayoutTest, utf8IsDecodedAndUnknownCharactersShowAsQuestionMarks) {
    const TextStyle style{1.0f, TextAnchor::upperLeft, TextAlignment::left, 1.0f};
    // The last two bytes are one character, so the text has four glyphs and 16 vertices. Decoded
    // byte by byte it would have five.
    const TextLayout accented = layoutText(font, "caf\xc3\xa9", style);
    EXPECT_EQ(accented.mesh.vertexCount(), 16u);
    const Glyph& e = font.glyph(U'\u00e9');
    // Vertex 12 opens the fourth glyph's quad, and a quad starts at its bottom left corner.
    EXPECT_EQ(accented.mesh.uvs[12], e.uvBottomLeft);
    // Three bytes that form one valid character the atlas does not hold: they must give a single
    // question mark, not three.
    const TextLayout unknown = layoutText(font, "\xe4\xb8\xad", style);
    const TextLayout question = layoutText(font, "?", style);
    ASSERT_EQ(unknown.mesh.vertexCount(), 4u);
    EXPECT_EQ(unknown.mesh.uvs, question.mesh.uvs);
    // A lead byte with its second byte cut off. The decoder has to stop at the end of the string
    // and still show one question mark.
    const TextLayout broken = layoutText(font, "\xc3", style);
    EXPECT_EQ(broken.mesh.uvs, question.mesh.uvs);
}

TEST_F(TextLayoutTest, relayingIntoTheSameLayoutReplacesItsContent) {
    const TextStyle style{1.0f, TextAnchor::upperLeft, TextAlignment::left, 1.0f};
    TextLayout layout;
    layoutText(font, "12345678", style, layout);
    EXPECT_EQ(layout.mesh.vertexCount(), 32u);
    // The second text is shorter than the first, so quads left over from the first call would show
    // up as more than four vertices.
    layoutText(font, "9", style, layout);
    EXPECT_EQ(layout.mesh.vertexCount(), 4u);
    EXPECT_EQ(layout.lineCount, 1);
    // The reused layout must match a new one exactly, with no offset carried over from the longer
    // text.
    EXPECT_EQ(layout.mesh.positions, layoutText(font, "9", style).mesh.positions);
}

} // namespace
} // namespace engine
