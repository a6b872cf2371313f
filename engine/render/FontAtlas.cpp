/*
 * Bakes a font file into a one-channel atlas and serves glyph and kerning lookups from memory
 * afterwards. The constructor does all the work in a fixed order: read the file, take the line
 * metrics, pack the glyphs into a growing bitmap, turn the packed boxes into em units, sort them,
 * then collect kerning. Lookups are binary searches that rely on those sorts, and an unbaked
 * character falls back to '?'. The parsed font info points into the file's bytes, so whatever
 * needs it must finish inside the constructor.
 */
#include "engine/render/FontAtlas.h"
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

namespace {

// Characters outside ASCII and Latin-1 that game text is likely to hold.
constexpr std::array<int, 9> extraCodepoints = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                                0x201D, 0x2022, 0x2026, 0x20AC};
// Room around each glyph so mipmapped sampling does not bleed neighbours in.
constexpr int glyphPadding = 4;

// Both indices must lie in 0..65535, which TrueType glyph numbers do; a larger right index would
// spill into the left half. Left 3 and right 5 give 0x00030005, and the swapped pair gives another
// key, as kerning depends on order.
std::uint32_t pairKey(int left, int right) {
    return static_cast<std::uint32_t>(left) << 16 | static_cast<std::uint32_t>(right);
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FontError("font file not found or unreadable: " + path);
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (data.empty()) throw FontError("font file is empty: " + path);
    return data;
}

} // namespace

FontAtlas::FontAtlas(const std::string& fontPath, int pixelsPerEm) : path_(fontPath) {
    const std::vector<unsigned char> fontData = readFile(fontPath);
    stbtt_fontinfo info{};
    const int offset = stbtt_GetFontOffsetForIndex(fontData.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, fontData.data(), offset))
        throw FontError("not a TrueType font: " + fontPath);
    // Scale from font units to em units: in a font of 2048 units per em, an ascent of 1536 becomes
    // 0.75.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * emScale;
    descent_ = static_cast<float>(descent) * emScale;
    lineGap_ = static_cast<float>(lineGap) * emScale;

    constexpr int asciiCount = 126 - 32 + 1, latinCount = 255 - 160 + 1;
    std::vector<stbtt_packedchar> ascii(asciiCount), latin(latinCount), extra(extraCodepoints.size());
    // A mutable copy, because stb_truetype takes the codepoint list through a non-const pointer.
    std::array<int, extraCodepoints.size()> extraList = extraCodepoints;
    std::array<stbtt_pack_range, 3> ranges{};
    // The macro negates the size, which tells stb_truetype to scale by the em rather than by
    // ascent minus descent. Dividing by pixelsPerEm below yields em units only because of this.
    const float fontSize = STBTT_POINT_SIZE(static_cast<float>(pixelsPerEm));
    ranges[0] = {fontSize, 32, nullptr, asciiCount, ascii.data(), 0, 0};
    ranges[1] = {fontSize, 160, nullptr, latinCount, latin.data(), 0, 0};
    // With a codepoint list given, the first-codepoint field (0 here) is not used.
    ranges[2] = {fontSize, 0, extraList.data(), static_cast<int>(extraList.size()), extra.data(), 0, 0};

    // Grow the atlas until everything fits, half as high as wide first (a square one is a waste
    // when the glyphs fill only its upper half).
    for (glm::ivec2 side{256, 128};;
         side = side.x == side.y ? glm::ivec2(side.x * 2, side.x) : glm::ivec2(side.x)) {
        // Sizes run 256x128, 256x256, 512x256, 512x512 and so on; 8192x8192 is the last one tried.
        if (side.x > 8192) throw FontError("glyphs do not fit an atlas: " + fontPath);
        pixels_.assign(static_cast<std::size_t>(side.x) * static_cast<std::size_t>(side.y), 0);
        stbtt_pack_context pack{};
        if (!stbtt_PackBegin(&pack, pixels_.data(), side.x, side.y, 0, glyphPadding, nullptr))
            throw FontError("cannot start packing glyphs of " + fontPath);
        stbtt_PackSetSkipMissingCodepoints(&pack, 1);
        const int packed =
            stbtt_PackFontRanges(&pack, fontData.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (packed) {
            size_ = side;
            break;
        }
    }

    const float perPixel = 1.0f / static_cast<float>(pixelsPerEm);
    const auto add = [&](std::vector<stbtt_packedchar>& chars, int index, char32_t codepoint) {
        const stbtt_packedchar& c = chars[static_cast<std::size_t>(index)];
        const int fontIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        if (fontIndex == 0 && codepoint != U' ') return; // missing from the font
        float x = 0.0f, y = 0.0f;
        stbtt_aligned_quad q{};
        // With the pen at 0,0 the quad comes out relative to the pen, in pixels with y down. The
        // last argument, 0, keeps fractional offsets instead of snapping to whole pixels. The uvs
        // are divided by size_, so this must wait until the final atlas size is known.
        stbtt_GetPackedQuad(chars.data(), size_.x, size_.y, index, &x, &y, &q, 0);
        Glyph g;
        g.codepoint = codepoint;
        g.fontIndex = fontIndex;
        // Negating y turns it upwards and swaps top with bottom, so y1 supplies the minimum. At 64
        // pixels per em, y0 = -48 and y1 = 0 give a quad from 0 up to 0.75.
        g.quadMin = glm::vec2(q.x0, -q.y1) * perPixel;
        g.quadMax = glm::vec2(q.x1, -q.y0) * perPixel;
        g.uvBottomLeft = {q.s0, q.t1};
        g.uvTopRight = {q.s1, q.t0};
        g.advance = c.xadvance * perPixel;
        glyphs_.push_back(g);
    };
    for (int i = 0; i < asciiCount; ++i) add(ascii, i, static_cast<char32_t>(32 + i));
    for (int i = 0; i < latinCount; ++i) add(latin, i, static_cast<char32_t>(160 + i));
    for (std::size_t i = 0; i < extraCodepoints.size(); ++i)
        add(extra, static_cast<int>(i), static_cast<char32_t>(extraCodepoints[i]));
    std::sort(glyphs_.begin(), glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    // find() needs the sorted order, so this comes after the sort. Requiring '?' here is what lets
    // glyph() return a reference for any character.
    const Glyph* fallback = find(U'?');
    if (!fallback) throw FontError("font has no '?' glyph: " + fontPath);
    // Kept as an index, which stays right when the atlas is copied; a pointer would still refer to
    // the source's vector.
    fallback_ = static_cast<std::size_t>(fallback - glyphs_.data());

    // At most 95 + 96 + 9 = 200 glyphs, so up to 40,000 ordered pairs are asked for, once.
    // Characters sharing a font glyph produce repeated keys with equal advances, so it does not
    // matter which of them a lookup meets.
    for (const Glyph& left : glyphs_)
        for (const Glyph& right : glyphs_)
            if (const int advance = stbtt_GetGlyphKernAdvance(&info, left.fontIndex, right.fontIndex))
                kerning_.push_back(
                    {pairKey(left.fontIndex, right.fontIndex), static_cast<float>(advance) * emScale});
    std::sort(kerning_.begin(), kerning_.end(),
              [](const KernPair& a, const KernPair& b) { return a.glyphs < b.glyphs; });
}

const Glyph* FontAtlas::find(char32_t codepoint) const {
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, char32_t c) { return g.codepoint < c; });
    return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

const Glyph& FontAtlas::glyph(char32_t codepoint) const {
    const Glyph* g = find(codepoint);
    return g ? *g : glyphs_[fallback_];
}

bool FontAtlas::hasGlyph(char32_t codepoint) const {
    return find(codepoint) != nullptr;
}

// Matches on font glyph numbers, not codepoints, so a character drawn as the fallback is kerned as
// '?'.
float FontAtlas::kerning(const Glyph& left, const Glyph& right) const {
    const std::uint32_t key = pairKey(left.fontIndex, right.fontIndex);
    const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), key,
                                     [](const KernPair& p, std::uint32_t k) { return p.glyphs < k; });
    return it != kerning_.end() && it->glyphs == key ? it->advance : 0.0f;
}

} // namespace engine
