/*
 * Checks that fonts are found, measured and shared, and that text lands where alignment,
 * background mode and DrawText flags say. Font::create yields a FontPtr, a DrawContext takes it
 * through setFont, and the text calls then measure or draw with it. Glyph shapes depend on the
 * installed font files, so the layout tests compare measured widths and heights with the bounding
 * box of the ink and allow a few pixels of slack. Exact pixels are demanded just where two
 * drawings must match each other or where a flat area is expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pixels.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"

using namespace plat;

namespace {

constexpr Pixel kBg = 0xFFFFFF;

// Gives the smallest rectangle around the ink, with right and bottom one past the last pixel. The
// starting values are inside out so that the first pixel replaces all four; with no ink, left
// stays at 1048576 and right at -1.
Rect inkBox(const Surface& s, Pixel bg) {
    Rect r{1 << 20, 1 << 20, -1, -1};
    for (auto [x, y] : inked(s, bg)) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
    }
    return r;
}

// If the path holds no slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is
// returned.
std::string fileName(const FontPtr& f) { return f->filePath().substr(f->filePath().rfind('/') + 1); }

}  // namespace

TEST(Font, FacesResolveToTheMachinesFonts) {
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* file;
    };
    // The expected names are the Liberation fonts, so these cases need that family installed. Its
    // faces stand in for the Windows ones, including the two old bitmap faces at the end.
    const Case cases[] = {
        {"Arial", FW_NORMAL, false, "LiberationSans-Regular"},
        {"Arial", FW_BOLD, false, "LiberationSans-Bold"},
        {"Arial", FW_NORMAL, true, "LiberationSans-Italic"},
        {"Courier New", FW_NORMAL, false, "LiberationMono-Regular"},
        {"Times New Roman", FW_NORMAL, false, "LiberationSerif-Regular"},
        {"Small Fonts", FW_NORMAL, false, "LiberationSans-Regular"},
        {"MS Sans Serif", FW_NORMAL, false, "LiberationSans-Regular"},
    };
    for (const Case& c : cases) {
        const FontPtr f = Font::create(c.face, -11, c.weight, c.italic);
        // rfind with start 0 can match only at the beginning, so this is a prefix test and the
        // file's extension does not matter.
        EXPECT_EQ(fileName(f).rfind(c.file, 0), 0u) << c.face << " gave " << f->filePath();
    }
    // A face nobody has still gives a usable font.
    const FontPtr odd = Font::create("No Such Face Anywhere", -12);
    EXPECT_FALSE(odd->filePath().empty());
    EXPECT_GT(odd->measure("abc").cx, 0);
}

TEST(Font, HeightsAndMetrics) {
    // Negative: character height, the cell adds the accents' room. Positive: the whole cell.
    const FontPtr ch = Font::create("Arial", -11);
    const TextMetrics& m = ch->metrics();
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The requested 11 pixels are the characters without the room for accents, so the leading is
    // what the cell adds: 1 to 3 pixels for the heights of 12 to 14 allowed below.
    EXPECT_EQ(m.internalLeading, m.height - 11);
    EXPECT_GE(m.height, 12);
    EXPECT_LE(m.height, 14);
    for (int h : {10, 16, 40}) {
        const FontPtr cell = Font::create("Small Fonts", h);
        EXPECT_EQ(cell->metrics().height, h);
    }
    EXPECT_GT(m.aveCharWidth, 3);
    EXPECT_GE(m.maxCharWidth, ch->advance('W'));
    // Point sizes at 96 dpi: 6 pt is 8 px, 7 pt is 9.33 px and rounds to 9, 9 pt is 12 px.
    EXPECT_EQ(heightForPoints(6), -8);
    EXPECT_EQ(heightForPoints(7), -9);
    EXPECT_EQ(heightForPoints(9), -12);
    // The sign is turned round both ways, so a negative point size gives a positive height, which
    // Font::create takes as the height of the whole cell.
    EXPECT_EQ(heightForPoints(-6), 8);
    // Courier New is fixed pitch.
    const FontPtr mono = Font::create("Courier New", -12);
    EXPECT_EQ(mono->measure("iiii").cx, mono->measure("WWWW").cx);
}

TEST(Font, SameSpecIsSharedAndGlyphsAreCachedOnce) {
    const FontPtr a = Font::create("Arial", -13, FW_BOLD);
    const FontPtr b = Font::create("Arial", -13, FW_BOLD);
    // The pointers themselves are compared: an equal face, height, weight and slant must give one
    // object, so glyphs drawn through either handle fill the same cache.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), Font::create("Arial", -13).get());
    Surface s(200, 30, kBg);
    DrawContext dc(s);
    dc.setFont(a);
    dc.textOut(0, 0, "ABBA abba");
    // The count belongs to the shared font, not to this context. Drawing other letters elsewhere
    // with the same bold -13 spec could raise it, and no other test in this file uses that spec.
    const size_t n = a->rasterisedCount();
    EXPECT_EQ(n, 5u);  // A, B, space, a, b
    dc.textOut(0, 10, "BAAB");
    EXPECT_EQ(a->rasterisedCount(), n);
}

TEST(Text, MeasureFollowsTheGlyphs) {
    Surface s(10, 10);
    DrawContext dc(s);
    dc.setFont(Font::create("Arial", -11));
    EXPECT_GT(dc.measureText("W").cx, dc.measureText("i").cx);
    // Widths must add up glyph by glyph, without kerning. Callers can then place a second piece of
    // text by adding the measured width of the first.
    EXPECT_EQ(dc.measureText("Wi").cx, dc.measureText("W").cx + dc.measureText("i").cx);
    EXPECT_EQ(dc.measureText("").cx, 0);
    EXPECT_EQ(dc.measureText("x").cy, dc.textMetrics().height);
}

TEST(Text, AlignmentPlacesTheText) {
    const FontPtr f = Font::create("Arial", -16);
    const char* text = "HEADING";
    struct Case {
        unsigned align;
        int x, y;
    };
    int width = 0, ascent = 0, height = 0;
    {
        // Measuring needs a context but no room to draw, so a one-pixel surface is enough to get
        // the sizes from which the expected positions below are worked out.
        Surface s(1, 1);
        DrawContext dc(s);
        dc.setFont(f);
        width = dc.measureText(text).cx;
        ascent = dc.textMetrics().ascent;
        height = dc.textMetrics().height;
    }
    for (Case c : {Case{TA_LEFT | TA_TOP, 10, 10}, {TA_CENTER | TA_TOP, 100, 10}, {TA_RIGHT | TA_TOP, 190, 10},
                   {TA_LEFT | TA_BASELINE, 10, 40}, {TA_LEFT | TA_BOTTOM, 10, 50}}) {
        Surface s(200, 60, kBg);
        DrawContext dc(s);
        dc.setFont(f);
        dc.setBkMode(TRANSPARENT);
        dc.setTextAlign(c.align);
        dc.textOut(c.x, c.y, text);
        const Rect ink = inkBox(s, kBg);
        // The bits of TA_RIGHT lie within TA_CENTER, and those of TA_BOTTOM within TA_BASELINE, so
        // each constant doubles as the mask for its direction. The masked value must be compared
        // for equality; testing for a non-zero result would take right-aligned text for centred.
        const unsigned h = c.align & TA_CENTER, v = c.align & TA_BASELINE;
        const int left = h == TA_CENTER ? c.x - width / 2 : h == TA_RIGHT ? c.x - width : c.x;
        const int top = v == TA_BASELINE ? c.y - ascent : v == TA_BOTTOM ? c.y - height : c.y;
        // Ink sits inside the text cell, within a couple of pixels of its left and right ends.
        EXPECT_GE(ink.left, left) << c.align;
        // Letters keep a little empty space at their sides, so the ink may start up to 3 pixels
        // inside the cell but never before it.
        EXPECT_LE(ink.left, left + 3) << c.align;
        EXPECT_LE(ink.right, left + width) << c.align;
        EXPECT_GE(ink.right, left + width - 3) << c.align;
        EXPECT_GE(ink.top, top) << c.align;
        EXPECT_LE(ink.bottom, top + height) << c.align;
        if (h == TA_CENTER) {
            EXPECT_LE(std::abs((ink.left + ink.right) / 2 - c.x), 2);
        }
    }
}

TEST(Text, UpdateCpAdvancesTheCurrentPosition) {
    Surface s(200, 20, kBg);
    DrawContext dc(s);
    dc.setFont(Font::create("Arial", -11));
    dc.setTextAlign(TA_UPDATECP);
    dc.moveTo(5, 2);
    dc.textOut(999, 999, "ABC");  // the coordinates are ignored
    const int w = dc.measureText("ABC").cx;
    EXPECT_EQ(dc.currentPosition(), (Point{5 + w, 2}));
    dc.textOut(0, 0, "DEF");
    EXPECT_EQ(dc.currentPosition(), (Point{5 + w + dc.measureText("DEF").cx, 2}));
    // Ink to the right of the first word's end shows that the second call really drew there, and
    // did not merely move the position.
    EXPECT_GT(inkBox(s, kBg).right, 5 + w);

    dc.setTextAlign(TA_UPDATECP | TA_RIGHT);
    dc.moveTo(100, 2);
    dc.textOut(0, 0, "ABC");
    // With right alignment the text ends at the current position, so the position moves left by
    // the width, ready for a piece placed in front.
    EXPECT_EQ(dc.currentPosition(), (Point{100 - w, 2}));
}

TEST(Text, OpaqueBackgroundFillsTheCellAndTransparentDoesNot) {
    const FontPtr f = Font::create("Arial", -11);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Surface s(100, 30, kBg);
        DrawContext dc(s);
        dc.setFont(f);
        dc.setBkMode(mode);
        dc.setBkColour(rgb(0, 0, 0));
        dc.setTextColour(rgb(255, 160, 0));
        dc.textOut(10, 5, "Ai");
        const int w = dc.measureText("Ai").cx, h = dc.textMetrics().height;
        const Pixel corner = mode == OPAQUE ? Pixel(0x000000) : kBg;
        // The four points are the outermost pixels inside the cell. Opaque mode must paint them
        // black, and in transparent mode no glyph reaches them. The three checks after the loop
        // look one pixel outside the cell.
        for (Point p : {Point{10, 5}, Point{10 + w - 1, 5}, Point{10, 5 + h - 1}, Point{10 + w - 1, 5 + h - 1}})
            EXPECT_EQ(s.at(p.x, p.y), corner) << mode << " at " << p.x << "," << p.y;
        EXPECT_EQ(s.at(10 + w, 5), kBg);
        EXPECT_EQ(s.at(9, 5), kBg);
        EXPECT_EQ(s.at(10, 5 + h), kBg);
        // The text colour itself (near enough, glyph edges are blended) appears in the stems.
        const auto ink = inked(s, kBg);
        // One pixel close to the pure text colour is enough. An edge half blended with white would
        // have blue near 127 and fail the limit of 12, so the match has to come from a fully
        // covered part of a stem.
        EXPECT_TRUE(std::any_of(ink.begin(), ink.end(), [&](auto p) {
            const Pixel c = s.at(p.first, p.second);
            return int(c >> 16) >= 240 && std::abs(int((c >> 8) & 0xFF) - 160) <= 12 && (c & 0xFF) <= 12;
        }));
    }
}

TEST(Text, DegreeSignDrawsInk) {
    Surface s(40, 20, kBg);
    DrawContext dc(s);
    dc.setFont(Font::create("Arial", -11));
    dc.setBkMode(TRANSPARENT);
    // This is the degree sign as a single byte, as in Latin-1. On its own it is not valid UTF-8,
    // so the text has to be read one byte per character.
    dc.textOut(2, 2, "\xB0");
    EXPECT_FALSE(inked(s, kBg).empty());
    EXPECT_GT(dc.measureText("\xB0").cx, 0);
}

TEST(DrawText, WordBreakWrapsIntoLinesThatFit) {
    const std::string para = "Cleared to land runway two seven left, wind two five zero at twelve knots, report the outer marker.";
    Surface s(120, 200, kBg);
    DrawContext dc(s);
    dc.setFont(Font::create("Arial", -11));
    dc.setBkMode(TRANSPARENT);
    const int lh = dc.textMetrics().height;
    // The rectangle starts with no height, because DT_CALCRECT writes the size it finds back into
    // it. Its width of 100 is what the lines are wrapped to.
    Rect calc{10, 10, 110, 10};
    const int h = dc.drawText(para, calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 4 * lh);
    EXPECT_EQ(h % lh, 0);
    EXPECT_EQ(calc.bottom, 10 + h);
    EXPECT_LE(calc.right, 110);
    EXPECT_TRUE(inked(s, kBg).empty());  // measuring draws nothing

    Rect box{10, 10, 110, 190};
    EXPECT_EQ(dc.drawText(para, box, DT_WORDBREAK), h);
    const Rect ink = inkBox(s, kBg);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 110);
    EXPECT_LE(ink.bottom, 10 + h);
    // The ink must reach into the last line. Together with the equal return value this ties the
    // drawn layout to the measured one.
    EXPECT_GT(ink.bottom, 10 + h - lh);

    // Without DT_WORDBREAK the text stays on one line, cut at the rectangle.
    Surface t(120, 200, kBg);
    DrawContext d2(t);
    d2.setFont(dc.font());
    Rect one{10, 10, 110, 190};
    EXPECT_EQ(d2.drawText(para, one, DT_LEFT), lh);
    EXPECT_LE(inkBox(t, kBg).bottom, 10 + lh);
    EXPECT_LE(inkBox(t, kBg).right, 110);

    // Line breaks start new lines; a word longer than the width stands alone.
    Rect two{0, 0, 30, 0};
    // Carriage return and line feed together count as one break, so a, b and c make three lines.
    // Breaks in the text hold even without DT_WORDBREAK.
    EXPECT_EQ(dc.drawText("a\r\nb\nc", two, DT_CALCRECT), 3 * lh);
    Rect three{0, 0, 20, 0};
    EXPECT_EQ(dc.drawText("i Transponder i", three, DT_WORDBREAK | DT_CALCRECT), 3 * lh);
    // The long word cannot be split to fit 20 pixels, so the measured rectangle grows to its width
    // instead.
    EXPECT_GT(three.right, 20);
}

TEST(DrawText, SingleLinePlacementAndCalcRect) {
    const FontPtr f = Font::create("Arial", -40, FW_BOLD);
    Surface s(300, 100, kBg);
    DrawContext dc(s);
    dc.setFont(f);
    dc.setBkMode(TRANSPARENT);
    Rect calc{0, 0, 0, 0};
    dc.drawText("PAUSE", calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right, dc.measureText("PAUSE").cx);
    EXPECT_EQ(calc.bottom, dc.textMetrics().height);

    const Rect box{50, 25, 250, 75};
    dc.drawText("PAUSE", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const Rect ink = inkBox(s, kBg);
    EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 150), 2);
    // The box's middle is row 50, but capitals leave the part of the cell below the baseline
    // empty, so their own middle sits a little higher. The wider limit of 6 allows for that at
    // this font size.
    EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - 50), 6);  // capitals sit above the cell's middle

    Surface t(300, 100, kBg);
    DrawContext d2(t);
    d2.setFont(f);
    d2.drawText("PAUSE", box, DT_RIGHT | DT_SINGLELINE);
    EXPECT_LE(inkBox(t, kBg).right, 250);
    EXPECT_GE(inkBox(t, kBg).right, 246);
}

TEST(DrawText, AmpersandUnderlinesUnlessNoPrefix) {
    const FontPtr f = Font::create("Arial", -11);
    auto draw = [&](const char* text, unsigned flags) {
        Surface s(100, 20, kBg);
        DrawContext dc(s);
        dc.setFont(f);
        dc.drawText(text, Rect{0, 0, 100, 20}, flags | DT_SINGLELINE);
        return s;
    };
    const Surface plain = draw("File", DT_NOPREFIX), prefixed = draw("&File", 0), literal = draw("&File", DT_NOPREFIX);
    // The text starts at row 0, so the baseline is simply the ascent, and the underline's row is
    // counted from there.
    const int baseline = f->metrics().ascent;
    const int under = baseline + f->underlineOffset();
    // The underline lies under the F only.
    const int fw = f->advance('F');
    for (int x = 0; x < fw; ++x) EXPECT_EQ(prefixed.at(x, under), 0x000000) << x;
    EXPECT_EQ(prefixed.at(fw + 2, under), kBg);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            if (y < under) {
                // Above the underline the two pictures must be identical, which shows that the
                // prefix character is neither drawn nor given any width. Rows from the underline
                // down are left out, as they differ by design.
                ASSERT_EQ(prefixed.at(x, y), plain.at(x, y)) << x << "," << y;
            }
    EXPECT_NE(literal.pixels, plain.pixels);  // the & is drawn
    // A doubled ampersand stands for one literal character and underlines nothing, so the whole
    // surface must match the text drawn with prefixes turned off.
    EXPECT_EQ(draw("A&&B", 0).pixels, draw("A&B", DT_NOPREFIX).pixels);
}
