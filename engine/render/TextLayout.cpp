/*
 * Turns UTF-8 text into glyph quads placed around an anchor. Two passes walk the same lines: the
 * first measures their widths, because the block's width must be known before a line can be
 * aligned or the anchor applied, and the second emits the quads. Both go through walkLine, so
 * measured and drawn pen positions agree. Pen positions are in em until multiplied by the
 * character size.
 */
#include "engine/render/TextLayout.h"
#include "engine/render/FontAtlas.h"

namespace engine {

namespace {

// Decodes one UTF-8 character at `i` and moves past it; malformed bytes give U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& i) {
    // char may be signed; without the cast, bytes from 0x80 up could turn negative and pass for
    // ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, c = lead & 0x07;
    else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded next as a character of its own: E2
        // 82 41 gives U+FFFD and then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: C3 A9 starts with c = 3 and becomes (3 << 6) |
        // 0x29 = U+00E9.
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Runs `visit(glyph, penX)` for each glyph of one line and returns the line's advance width (em).
template <typename Visit> float walkLine(const FontAtlas& font, std::string_view line, Visit&& visit) {
    float pen = 0.0f;
    const Glyph* previous = nullptr;
    for (std::size_t i = 0; i < line.size();) {
        const char32_t c = nextCodepoint(line, i);
        // Skipped before it touches the pen or the kerning pair, so "\r\n" lays out like "\n".
        if (c == U'\r') continue;
        const Glyph& g = font.glyph(isSpace(c) ? U' ' : c);
        if (previous) pen += font.kerning(*previous, g);
        visit(g, pen);
        pen += g.advance;
        previous = &g;
    }
    return pen;
}

} // namespace

void layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style, TextLayout& out) {
    out.mesh.clear();
    out.lineWidths.clear();
    const float size = style.characterSize;
    const auto noGlyph = [](const Glyph&, float) {};
    // The break comes after the push, so empty text still counts as one line of width 0 and a
    // trailing '\n' adds an empty last line.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        out.lineWidths.push_back(walkLine(font, line, noGlyph) * size);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    out.lineCount = static_cast<int>(out.lineWidths.size());

    float blockWidth = 0.0f;
    for (float w : out.lineWidths) blockWidth = std::max(blockWidth, w);
    const float lineStep = font.lineHeight() * style.lineSpacing * size;
    const float top = font.ascent() * size;
    // Measured from the first baseline, with y up. With ascent 0.8, descent -0.2, line step 1.2
    // and two lines at size 1, top is 0.8 and bottom is -1.4; a middle anchor then sets originY to
    // 0.3 and the block spans -1.1 to 1.1.
    const float bottom = font.descent() * size - lineStep * static_cast<float>(out.lineCount - 1);

    // Relies on TextAnchor listing its values row by row, three to a row: lowerCentre is 7, so
    // column 1 and row 2.
    const int column = static_cast<int>(style.anchor) % 3;
    const int row = static_cast<int>(style.anchor) / 3;
    const float originX = column == 0 ? 0.0f : column == 1 ? -blockWidth * 0.5f : -blockWidth;
    const float originY = row == 0 ? -top : row == 1 ? -(top + bottom) * 0.5f : -bottom;
    out.bounds.min = glm::vec3(originX, originY + bottom, 0.0f);
    out.bounds.max = glm::vec3(originX + blockWidth, originY + top, 0.0f);

    const glm::vec3 normal(0, 0, -1);
    int lineIndex = 0;
    for (std::size_t start = 0;; ++lineIndex) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        const float width = out.lineWidths[static_cast<std::size_t>(lineIndex)];
        // Never negative, since blockWidth is the largest of these widths.
        const float slack = blockWidth - width;
        const float lineX = originX + (style.alignment == TextAlignment::left     ? 0.0f
                                       : style.alignment == TextAlignment::centre ? slack * 0.5f
                                                                                  : slack);
        const float baseline = originY - lineStep * static_cast<float>(lineIndex);
        walkLine(font, line, [&](const Glyph& g, float pen) {
            // A glyph whose quad has no area adds no vertices, but walkLine still advances the pen
            // past it.
            if (g.quadMax.x <= g.quadMin.x || g.quadMax.y <= g.quadMin.y) return;
            const glm::vec2 lo = glm::vec2(lineX, baseline) + (glm::vec2(pen, 0) + g.quadMin) * size;
            const glm::vec2 hi = glm::vec2(lineX, baseline) + (glm::vec2(pen, 0) + g.quadMax) * size;
            // Corners run bottom left, top left, top right, bottom right, so both triangles wind
            // to match the -z normal. The indices a + 1 to a + 3 rely on these four vertices being
            // added in a row.
            const std::uint32_t a = out.mesh.addVertex({lo.x, lo.y, 0}, normal, g.uvBottomLeft);
            out.mesh.addVertex({lo.x, hi.y, 0}, normal, {g.uvBottomLeft.x, g.uvTopRight.y});
            out.mesh.addVertex({hi.x, hi.y, 0}, normal, g.uvTopRight);
            out.mesh.addVertex({hi.x, lo.y, 0}, normal, {g.uvTopRight.x, g.uvBottomLeft.y});
            out.mesh.addTriangle(a, a + 1, a + 2);
            out.mesh.addTriangle(a, a + 2, a + 3);
        });
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

TextLayout layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style) {
    TextLayout out;
    layoutText(font, text, style, out);
    return out;
}

} // namespace engine
