#pragma once
// Fonts: the game asks for a face name, a height, a weight and a pitch the way its screens
// were designed; we find the nearest real font file on the machine and render it at 96 dpi,
// hinted and anti-aliased. Every glyph is rasterised once and kept in the font's cache.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Weights the game uses.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Pitch-and-family bits (low two bits pitch, high four bits family).
constexpr int DEFAULT_PITCH = 0;
constexpr int FIXED_PITCH = 1;
constexpr int VARIABLE_PITCH = 2;
constexpr int FF_ROMAN = 0x10;
constexpr int FF_SWISS = 0x20;
constexpr int FF_MODERN = 0x30;

// The screen's resolution: every font height in points becomes pixels at this many per inch.
constexpr int SCREEN_DPI = 96;

// The (negative, character) height of a font of `points` points, rounded to the nearest
// pixel, halves away from zero. The radar's map labels are sized this way.
constexpr int heightForPoints(int points) {
    const int scaled = points * SCREEN_DPI;
    return -(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72);
}

// What a caller asks for.
struct FontSpec {
    std::string face;        // "Arial", "Courier New", "Small Fonts", ...
    int height = 0;          // < 0: character height in pixels; > 0: cell height; 0: a default 16 px cell
    int width = 0;           // average character width; 0 keeps the face's proportions
    int weight = FW_NORMAL;  // 400 normal, 700 bold (600 and up picks the bold face)
    bool italic = false;
    bool underline = false;
    int pitchAndFamily = 0;  // VARIABLE_PITCH | FF_SWISS and so on; guides the choice when the face is unknown
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Measures of a font in pixels, as the game's layouts expect them.
struct TextMetrics {
    int height = 0;           // ascent + descent: the height of one line's cell
    int ascent = 0;           // cell top to baseline
    int descent = 0;          // baseline to cell bottom
    int internalLeading = 0;  // room for accents inside the cell (cell height less character height)
    int externalLeading = 0;  // extra space the font suggests between lines
    int aveCharWidth = 0;     // advance of the letter x, the usual stand-in for an average width
    int maxCharWidth = 0;     // widest advance of the code page's characters
};

// The width and height of a piece of text.
struct TextExtent {
    int cx = 0, cy = 0;
    friend bool operator==(TextExtent, TextExtent) = default;
};

// A rasterised glyph: grey coverage 0..255, `width` x `rows`, row by row.
struct Glyph {
    int width = 0, rows = 0;
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int advance = 0;  // how far the pen moves, whole pixels
    std::vector<uint8_t> coverage;
};

class Font {
public:
    // Finds and opens the font nearest to `spec`. Never fails: when nothing matches, any
    // scalable font on the machine is taken, and with none at all the font has no glyphs
    // (text measures zero and draws nothing). Asking twice for the same spec gives the same
    // object while the first is alive.
    static std::shared_ptr<Font> create(const FontSpec& spec);
    // Shorthand in the order the game's font records list them.
    static std::shared_ptr<Font> create(std::string_view face, int height, int weight = FW_NORMAL,
                                        bool italic = false, int pitchAndFamily = 0);
    // The font a new drawing surface starts with: the dialog sans at 11 px character height.
    static std::shared_ptr<Font> standard();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontSpec& spec() const { return spec_; }
    const TextMetrics& metrics() const { return metrics_; }
    // The font file and face fontconfig chose (empty when none was found).
    const std::string& filePath() const { return path_; }
    const std::string& familyName() const { return family_; }

    // The glyph of a Unicode code point, rasterised on first use and cached.
    const Glyph& glyph(char32_t codePoint) const;
    // The glyph of a Windows-1252 byte.
    const Glyph& glyphOf(uint8_t byte) const;
    // Advance of a Windows-1252 byte in pixels.
    int advance(uint8_t byte) const { return glyphOf(byte).advance; }
    // Width (sum of advances) and line height of Windows-1252 text on one line.
    TextExtent measure(std::string_view text) const;

    // Where an underline goes: pixels below the baseline to its top row, and its thickness.
    int underlineOffset() const;
    int underlineThickness() const;

    // How many glyphs have been rasterised so far (for the cache's tests and benchmarks).
    size_t rasterisedCount() const;

    struct Impl;

private:
    explicit Font(const FontSpec& spec);
    FontSpec spec_;
    TextMetrics metrics_;
    std::string path_, family_;
    std::unique_ptr<Impl> impl_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace plat
