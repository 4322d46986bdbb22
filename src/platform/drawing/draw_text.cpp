// Text on the drawing surface: textOut by the alignment rules, measuring, and drawText's
// single-line, word-wrapped and measured layouts.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/drawing/draw.h"

namespace plat {

namespace {

// v / 255 rounded, for v up to 255 * 255.
inline unsigned div255(unsigned v) {
    // Two shifts stand in for the division. v = 255 * 128 becomes 32768, plus its own high byte
    // 128 makes 32896, and the shift gives 128. v = 127 gives 0 and v = 128 gives 1.
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Mixes ink s over destination d with coverage a in 0..255. The two weights add up to 255, so each
// channel's sum stays within the range div255 accepts. The top byte of the result is zero.
inline Pixel blend(Pixel d, Pixel s, unsigned a) {
    const unsigned na = 255 - a;
    const unsigned r = div255(((s >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * na);
    const unsigned g = div255(((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na);
    const unsigned b = div255((s & 0xFF) * a + (d & 0xFF) * na);
    return (r << 16) | (g << 8) | b;
}

// One laid-out line of drawText: its characters and which of them are underlined.
struct Line {
    std::string text;
    // Runs parallel to text, one entry per byte, so both must be cut at the same positions.
    std::vector<uint8_t> marks;
};

}  // namespace

// Tab stops count from the start of the run. With stops every 48 pixels, x = 50 moves to 96, and x
// = 48 also moves to 96 because a tab always advances. drawRun repeats this arithmetic, so the two
// must change together or backgrounds and underlines no longer match the glyphs.
int DrawContext::runWidth(std::string_view text, bool expandTabs) const {
    const Font& f = *font_;
    // At least 1, since the tab step is a divisor below.
    const int tab = std::max(1, 8 * f.metrics().aveCharWidth);
    int x = 0;
    for (char c : text) {
        if (expandTabs && c == '\t')
            x = (x / tab + 1) * tab;
        else
            x += f.advance(uint8_t(c));
    }
    return x;
}

void DrawContext::drawRun(std::string_view text, int sx, int baseline, const uint8_t* marks, bool expandTabs,
                          bool opaque) {
    const Font& f = *font_;
    const TextMetrics& m = f.metrics();
    const int width = runWidth(text, expandTabs);
    // The background goes down before any glyph, because partly covered pixels are blended with
    // what is already on the surface.
    if (opaque) fillSurfaceRect({sx, baseline - m.ascent, sx + width, baseline + m.descent}, pixelOf(bk_));
    const Pixel ink = pixelOf(text_);
    const Rect box = clip_.bounds();
    const int uTop = baseline + f.underlineOffset(), uBottom = uTop + f.underlineThickness();
    const int tab = std::max(1, 8 * m.aveCharWidth);
    int x = sx;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = uint8_t(text[i]);
        if (expandTabs && byte == '\t') {
            // Measured from sx rather than the surface edge, to agree with runWidth. A marked tab
            // gets no underline, as the loop moves on here.
            x = sx + ((x - sx) / tab + 1) * tab;
            continue;
        }
        const Glyph& g = f.glyphOf(byte);
        const int gx = x + g.left, gy = baseline - g.top;
        // Skips blank glyphs and those wholly outside the clip's bounding box before any row
        // lookup.
        if (g.width > 0 && gx < box.right && gx + g.width > box.left && gy < box.bottom && gy + g.rows > box.top) {
            const int y0 = std::max(gy, box.top), y1 = std::min(gy + g.rows, box.bottom);
            for (int y = y0; y < y1; ++y) {
                Pixel* row = surface_->row(y);
                // Shifted back by gx so that the surface x indexes the coverage directly: with gx
                // = 100, width 8 and the glyph's third row, cov[103] is byte 16 + 3 of the bitmap.
                const uint8_t* cov = g.coverage.data() + size_t(y - gy) * g.width - gx;
                for (const Span& s : clip_.row(y)) {
                    const int a = std::max(s.left, gx), b = std::min(s.right, gx + g.width);
                    for (int px = a; px < b; ++px) {
                        const unsigned c = cov[px];
                        if (c == 255)
                            row[px] = ink;
                        else if (c)
                            row[px] = blend(row[px], ink, c);
                    }
                }
            }
        }
        if (marks && marks[i]) fillSurfaceRect({x, uTop, x + g.advance, uBottom}, ink);
        x += g.advance;
    }
    if (f.spec().underline) fillSurfaceRect({sx, uTop, sx + width, uBottom}, ink);
}

void DrawContext::textOut(int x, int y, std::string_view text) {
    const TextMetrics& m = font_->metrics();
    const bool useCp = align_ & TA_UPDATECP;
    const Point ref = useCp ? cp_ : Point{x, y};
    const int width = runWidth(text, false);
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so the masked value is compared whole instead
    // of testing single bits. TA_BASELINE (24) and TA_BOTTOM (8) overlap in the same way.
    const unsigned horiz = align_ & TA_CENTER;
    int left = ref.x;
    if (horiz == TA_CENTER)
        left -= width / 2;
    else if (horiz == TA_RIGHT)
        left -= width;
    const unsigned vert = align_ & TA_BASELINE;
    // With ascent 12, descent 3 and a reference y of 100, the baseline is 112 for TA_TOP, 97 for
    // TA_BOTTOM and 100 for TA_BASELINE.
    int baseline = ref.y + m.ascent;
    if (vert == TA_BASELINE)
        baseline = ref.y;
    else if (vert == TA_BOTTOM)
        baseline = ref.y - m.descent;
    drawRun(text, left + dx_, baseline + dy_, nullptr, false, bkMode_ == OPAQUE);
    if (useCp) {
        // The current position moves past the text in its writing direction; centred text
        // leaves it where it was.
        if (horiz == TA_LEFT) cp_.x += width;
        else if (horiz == TA_RIGHT) cp_.x -= width;
    }
}

TextExtent DrawContext::measureText(std::string_view text) const { return font_->measure(text); }

TextMetrics DrawContext::textMetrics() const { return font_->metrics(); }

// Works in three passes: strip prefixes into text and marks, split that into lines, then measure
// or draw them. The text alignment and the current position play no part.
int DrawContext::drawText(std::string_view text, Rect& rect, unsigned format) {
    const bool single = format & DT_SINGLELINE, wrap = (format & DT_WORDBREAK) && !single;
    const bool tabs = format & DT_EXPANDTABS;
    // Prefix characters: "&x" underlines x, "&&" is one "&", a trailing "&" is dropped.
    Line all;
    all.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool mark = false;
        if (!(format & DT_NOPREFIX) && c == '&') {
            if (++i >= text.size()) break;
            c = text[i];
            // "&File" becomes "File" with only the F marked. In "&&" the second "&" is kept
            // unmarked.
            mark = c != '&';
        }
        if (single && (c == '\r' || c == '\n')) continue;
        all.text += c;
        all.marks.push_back(mark);
    }

    // Paragraphs at line breaks, then lines within them at the rectangle's width.
    std::vector<Line> lines;
    const int maxWidth = rect.width();
    auto addLine = [&](size_t from, size_t to) {
        Line l;
        l.text.assign(all.text, from, to - from);
        l.marks.assign(all.marks.begin() + ptrdiff_t(from), all.marks.begin() + ptrdiff_t(to));
        lines.push_back(std::move(l));
    };
    auto advanceOf = [&](size_t i) { return runWidth(std::string_view(all.text).substr(i, 1), false); };
    size_t p = 0;
    const size_t n = all.text.size();
    // Runs at least once, so empty text still yields one empty line and a line's height. Text
    // ending in a line break gets an empty last line.
    while (true) {
        size_t end = p;
        while (end < n && all.text[end] != '\r' && all.text[end] != '\n') ++end;
        if (!wrap) {
            addLine(p, end);
        } else {
            size_t i = p;
            do {
                // Break at the last run of spaces before the line grows too wide; a word
                // longer than the width stands alone on its line.
                int width = 0;
                // breakAt is where the latest run of spaces begins and resume the first character
                // after it; the spaces between belong to neither line.
                size_t j = i, breakAt = std::string::npos, resume = 0;
                bool cut = false;
                while (j < end) {
                    if (all.text[j] == ' ') {
                        size_t k = j;
                        while (k < end && all.text[k] == ' ') width += advanceOf(k++);
                        // Leading spaces are no break point, so a cut never produces an empty line
                        // and always moves i forward.
                        if (j > i) breakAt = j, resume = k;
                        j = k;
                        continue;
                    }
                    const int a = advanceOf(j);
                    // With 10-pixel characters and a width of 50, "AB CDE F" reaches 60 at the E,
                    // so "AB" is cut off and the next line starts at C. That line, "CDE F", is
                    // exactly 50 and fits.
                    if (width + a > maxWidth && breakAt != std::string::npos) {
                        cut = true;
                        break;
                    }
                    width += a;
                    ++j;
                }
                if (!cut) {
                    // Trailing spaces are dropped so they do not shift centred or right-aligned
                    // text.
                    size_t e = end;
                    while (e > i && all.text[e - 1] == ' ') --e;
                    addLine(i, e);
                    i = end;
                } else {
                    addLine(i, breakAt);
                    i = resume;
                }
            } while (i < end);
        }
        if (end >= n) break;
        // A carriage return followed by a line feed counts as one break.
        p = end + ((all.text[end] == '\r' && end + 1 < n && all.text[end + 1] == '\n') ? 2 : 1);
    }

    const TextMetrics& m = font_->metrics();
    const int lineHeight = m.height;
    const int total = lineHeight * int(lines.size());
    int top = rect.top;
    if (single && (format & DT_VCENTER))
        top = rect.top + (rect.height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect.bottom - lineHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, runWidth(l.text, tabs));
        // The incoming width served as the wrapping limit; the result may be narrower, or wider if
        // a single word exceeds it.
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }

    // These three members describe one clip and must be saved, replaced and restored together.
    const Region savedClip = clip_;
    const Rect savedBounds = clipBounds_;
    const bool savedIsRect = clipIsRect_;
    if (!(format & DT_NOCLIP)) {
        clip_ = clip_.intersected(Region::rect(rect.offset(dx_, dy_)));
        clipBounds_ = clip_.bounds();
        clipIsRect_ = clip_.isRect();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const int w = runWidth(lines[i].text, tabs);
        int left = rect.left;
        if (format & DT_CENTER)
            left = rect.left + (rect.width() - w) / 2;
        else if (format & DT_RIGHT)
            left = rect.right - w;
        const int baseline = top + int(i) * lineHeight + m.ascent;
        drawRun(lines[i].text, left + dx_, baseline + dy_, lines[i].marks.data(), tabs, bkMode_ == OPAQUE);
    }
    clip_ = savedClip;
    clipBounds_ = savedBounds;
    clipIsRect_ = savedIsRect;
    // Includes the gap above the text: one 16-pixel line at the bottom of a 30-pixel rectangle
    // returns 14 + 16 = 30.
    return (top - rect.top) + total;
}

}  // namespace plat
