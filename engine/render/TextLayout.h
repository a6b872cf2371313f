#pragma once
#include "engine/render/Bounds.h"
#include "engine/render/MeshData.h"
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas;

// Which point of the text block sits on the local origin.
enum class TextAnchor {
    upperLeft,
    upperCentre,
    upperRight,
    middleLeft,
    middleCentre,
    middleRight,
    lowerLeft,
    lowerCentre,
    lowerRight
};
// How lines shorter than the longest are placed within the block.
enum class TextAlignment { left, centre, right };

struct TextStyle {
    float characterSize = 1.0f; // local units per em
    TextAnchor anchor = TextAnchor::upperLeft;
    TextAlignment alignment = TextAlignment::left;
    float lineSpacing = 1.0f; // times the font's line height
};

// Glyph quads in the local xy plane (x right, y up, z 0), facing -z like meshes::quad, with atlas
// uvs and white vertex colours; draw it with the atlas texture, transparent.
struct TextLayout {
    MeshData mesh;
    // The block the anchor refers to: the lines' advance widths by ascent to descent (ink may
    // reach slightly outside it).
    Bounds bounds;
    int lineCount = 0;
    std::vector<float> lineWidths; // local units
};

// UTF-8 text, lines split at '\n'. Reuses `out`'s buffers, so relaying text every frame does not
// allocate once they are large enough.
void layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style, TextLayout& out);
TextLayout layoutText(const FontAtlas& font, std::string_view text, const TextStyle& style);

} // namespace engine
