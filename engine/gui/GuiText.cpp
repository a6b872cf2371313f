/*
 * Lays out text by running the same line breaker twice: once to count lines, which gives the block
 * height, and once to measure, align and draw each line. Both runs must get the same font, size,
 * width and wrap setting, or the vertical placement would not fit the lines drawn.
 */
#include "engine/gui/GuiText.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// One whole UTF-8 character further, so a line always makes progress.
const char* nextCharacter(const char* s, const char* end) {
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
}

// Calls line(begin, end) for each line, trailing blanks trimmed.
template <class LineFn>
void forEachLine(const ImFont& font, float size, std::string_view text, float width, bool wrap, LineFn line) {
    const char* s = text.data();
    const char* const end = text.data() + text.size();
    // The wrap function wants a scale relative to the atlas size: 20-pixel text from a 32-pixel
    // atlas gives 0.625.
    const float scale = size / font.FontSize;
    while (s < end) {
        const char* const paragraphEnd = std::find(s, end, '\n');
        const char* e = paragraphEnd;
        if (wrap && s < paragraphEnd) {
            e = font.CalcWordWrapPositionA(scale, s, paragraphEnd, width);
            // In a rect narrower than one character the break can fall at s itself, and the loop
            // would never end.
            if (e <= s) e = nextCharacter(s, paragraphEnd);
        }
        const char* trimmed = e;
        while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\t')) --trimmed;
        line(s, trimmed);
        // A wrapped line's successor starts at the next word; a finished paragraph drops its '\n'.
        s = e;
        while (s < paragraphEnd && (*s == ' ' || *s == '\t')) ++s;
        // Only one '\n' goes per line, so "a\n\nb" yields three lines with an empty one between,
        // while a trailing '\n' adds none.
        if (s == paragraphEnd && s < end) ++s;
    }
}

} // namespace

void drawText(ImDrawList& list, const ImFont& font, const Rect& rect, std::string_view text,
              const GuiStyle& style, Align align) {
    if (text.empty() || style.fontSize <= 0 || rect.width <= 0 || rect.height <= 0) return;
    const float size = style.fontSize;
    int lines = 0;
    forEachLine(font, size, text, rect.width, style.wrap, [&](const char*, const char*) { ++lines; });

    // This relies on Align listing its values row by row: right is 5, so column 2 and row 1, which
    // puts all the spare width and half the spare height before the text.
    const int column = static_cast<int>(align) % 3; // left, centre, right
    const int row = static_cast<int>(align) / 3;    // top, middle, bottom
    const float blockHeight = static_cast<float>(lines) * size;
    float y = rect.y + (rect.height - blockHeight) * 0.5f * static_cast<float>(row);
    const ImVec4 clip(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    const ImU32 colour = ImGui::ColorConvertFloat4ToU32(
        ImVec4(style.textColour.r, style.textColour.g, style.textColour.b, style.textColour.a));
    forEachLine(font, size, text, rect.width, style.wrap, [&](const char* b, const char* e) {
        const float lineWidth = font.CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
        const float x = rect.x + (rect.width - lineWidth) * 0.5f * static_cast<float>(column);
        // Empty lines draw nothing but still move y down.
        if (b < e) list.AddText(&font, size, ImVec2(std::floor(x), std::floor(y)), colour, b, e, 0.0f, &clip);
        y += size;
    });
}

} // namespace engine
