#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// The font file is missing or is not a font; the message names the path.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One baked character. Lengths are in em units (1 = the font's em), y up, relative to the pen
// on the baseline.
struct Glyph {
    char32_t codepoint = 0;
    int fontIndex = 0;         // the font's own glyph number (for kerning)
    glm::vec2 quadMin{0};      // bottom-left corner of its quad
    glm::vec2 quadMax{0};      // top-right corner
    glm::vec2 uvBottomLeft{0}; // atlas coordinates of those corners
    glm::vec2 uvTopRight{0};
    float advance = 0.0f; // pen move to the next character
};

// A TrueType font baked into one glyph atlas on the CPU, a byte of coverage a pixel (the glyphs are
// white, so nothing else is needed); the caller uploads pixels() as an alpha-only texture. Printable
// ASCII, Latin-1 and common punctuation are baked; anything else is drawn as '?'. The kerning of
// every pair of baked glyphs is read out while baking, so the font file is not kept.
class FontAtlas {
public:
    static constexpr const char* defaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Throws FontError when the file cannot be read or is not a font.
    explicit FontAtlas(const std::string& fontPath = defaultFontPath, int pixelsPerEm = 64);

    const std::string& path() const { return path_; }
    // The glyph drawn for a character (its fallback when not baked); never null.
    const Glyph& glyph(char32_t codepoint) const;
    bool hasGlyph(char32_t codepoint) const;
    // Extra pen move between two glyphs, em units (usually negative or 0).
    float kerning(const Glyph& left, const Glyph& right) const;

    float ascent() const { return ascent_; }   // above the baseline, em units
    float descent() const { return descent_; } // below the baseline (negative), em units
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    glm::ivec2 size() const { return size_; }
    // Coverage, row 0 first, in the order a texture upload takes them; the glyph uvs match it.
    std::span<const std::uint8_t> pixels() const { return pixels_; }

private:
    // A pair of glyphs the font moves closer or apart.
    struct KernPair {
        std::uint32_t glyphs = 0; // left font index in the high half, right in the low
        float advance = 0.0f;     // em units
    };
    const Glyph* find(char32_t codepoint) const;

    std::string path_;
    std::vector<Glyph> glyphs_;     // sorted by codepoint
    std::vector<KernPair> kerning_; // sorted by glyphs; pairs with no kerning are left out
    std::size_t fallback_ = 0;      // index of '?' in glyphs_
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    glm::ivec2 size_{0};
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
