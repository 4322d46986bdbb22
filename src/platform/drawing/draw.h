#pragma once
// The drawing surface every window, display and dialog of the game paints with.
//
// A DrawContext draws on a Surface it does not own. It keeps what the game's painting code
// expects of a drawing surface: a device origin (where the window's client area sits on the
// surface), a logical origin, a clip region, a pen, a brush, text and background colours, a
// background mode, a text alignment, a current position and a font. Every operation keeps
// the exact pixel rules the game's screens were laid out by: lines leave out their last
// point, rectangles leave out their right and bottom edge, outlines lie inside their
// rectangle, ellipses fit within (left, top)-(right-1, bottom-1).
//
// Coordinates: a logical point (x, y) lands on the surface at
//     deviceOrigin + origin + (x, y).
// Clip regions the game selects are in device coordinates (the window's client area, not
// moved by the logical origin), as are the system clip's.
// The drawing service (this folder): surfaces, the drawing context and its pixel rules, regions,
// fonts (fontconfig and FreeType, glyphs cached), Windows-1252 text, pictures in and out.
// Leaves out: dashed or dotted pens, arcs and pies, palettes (everything is 32-bit), rotated
// text, anti-aliased shapes.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/drawing/font.h"
#include "platform/drawing/geometry.h"
#include "platform/drawing/region.h"
#include "platform/drawing/surface.h"

namespace plat {

// Raster operations of the block copies (their usual 32-bit codes).
constexpr uint32_t SRCCOPY = 0x00CC0020;     // dest = source
constexpr uint32_t SRCPAINT = 0x00EE0086;    // dest = source OR dest
constexpr uint32_t SRCAND = 0x008800C6;      // dest = source AND dest
constexpr uint32_t SRCINVERT = 0x00660046;   // dest = source XOR dest
constexpr uint32_t NOTSRCCOPY = 0x00330008;  // dest = NOT source
constexpr uint32_t DSTINVERT = 0x00550009;   // dest = NOT dest
constexpr uint32_t BLACKNESS = 0x00000042;   // dest = black
constexpr uint32_t WHITENESS = 0x00FF0062;   // dest = white
constexpr uint32_t PATCOPY = 0x00F00021;     // dest = brush colour
constexpr uint32_t PATINVERT = 0x005A0049;   // dest = brush colour XOR dest
// Any other code is applied by its operation byte (bits 16..23) on brush, source and
// destination, so every three-way raster operation works.

// Background modes.
constexpr int TRANSPARENT = 1;  // text and hatches leave the background as it is
constexpr int OPAQUE = 2;       // text cells are filled with the background colour first

// Text alignment flags (setTextAlign); horizontal, vertical and update bits combine.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;  // text starts at the current position, which then moves past it
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// drawText format flags.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;     // single line only
constexpr unsigned DT_BOTTOM = 0x0008;      // single line only
constexpr unsigned DT_WORDBREAK = 0x0010;   // break lines between words to fit the rectangle's width
constexpr unsigned DT_SINGLELINE = 0x0020;  // one line; line breaks are drawn as nothing
constexpr unsigned DT_EXPANDTABS = 0x0040;  // tabs stop every eight average character widths
constexpr unsigned DT_NOCLIP = 0x0100;      // do not clip to the rectangle
constexpr unsigned DT_CALCRECT = 0x0400;    // only measure: the rectangle is set to what the text needs
constexpr unsigned DT_NOPREFIX = 0x0800;    // "&" is an ordinary character

// A pen: none, or a solid colour 1 or 2 pixels wide.
struct Pen {
    bool none = false;
    Colour colour = 0;
    int width = 1;
    static Pen solid(Colour c, int width = 1) { return {false, c, width}; }
    static Pen null() { return {true, 0, 1}; }
    friend bool operator==(Pen, Pen) = default;
};

// A brush: none (hollow), or a solid colour.
struct Brush {
    bool none = false;
    Colour colour = 0;
    static Brush solid(Colour c) { return {false, c}; }
    static Brush null() { return {true, 0}; }
    friend bool operator==(Brush, Brush) = default;
};

// Returned by getPixel for a point outside the clip region or the surface.
constexpr Colour CLR_INVALID = 0xFFFFFFFF;

class DrawContext {
public:
    // A context over the whole surface: device and logical origin at its top-left, no clip.
    // Starts with a black 1-pixel pen, a white brush, black text on a white opaque
    // background, TA_LEFT | TA_TOP, current position (0, 0) and Font::standard().
    explicit DrawContext(Surface& surface);
    // A context for a window's client area (the window system's beginPaint): the client's
    // top-left is `deviceOrigin` on the surface and nothing is drawn outside `systemClip`
    // (surface coordinates), whatever clip the game selects.
    DrawContext(Surface& surface, Point deviceOrigin, const Region& systemClip);

    Surface& surface() const { return *surface_; }
    Point deviceOrigin() const { return device_; }

    // Logical origin: logical (0, 0) is device point `p`. Returns the previous one.
    Point setOrigin(Point p);
    Point origin() const { return origin_; }
    // The window-origin form: logical (x, y) is device (0, 0), i.e. setOrigin({-x, -y}).
    Point setWindowOrg(int x, int y);

    // Clipping (device coordinates). selectClipRegion replaces the game's clip; clearClip
    // removes it. intersectClipRect and excludeClipRect narrow the current clip (logical
    // coordinates, as the game's callers give them).
    void selectClipRegion(const Region& deviceRegion);
    void clearClip();
    void intersectClipRect(Rect logical);
    void excludeClipRect(Rect logical);
    // The clip the game selected (device coordinates), and whether there is one.
    bool hasClipRegion() const { return hasUser_; }
    const Region& clipRegion() const { return user_; }
    // The region drawing is limited to, in surface coordinates (system clip, the game's clip
    // and the surface's bounds together).
    const Region& effectiveClip() const { return clip_; }
    // The bounding box of what may be drawn, in logical coordinates.
    Rect clipBox() const;

    // Drawing state; each setter returns the previous value.
    Pen setPen(Pen pen);
    Pen pen() const { return pen_; }
    Brush setBrush(Brush brush);
    Brush brush() const { return brush_; }
    Colour setTextColour(Colour c);
    Colour textColour() const { return text_; }
    Colour setBkColour(Colour c);
    Colour bkColour() const { return bk_; }
    int setBkMode(int mode);  // OPAQUE or TRANSPARENT
    int bkMode() const { return bkMode_; }
    unsigned setTextAlign(unsigned align);
    unsigned textAlign() const { return align_; }
    FontPtr setFont(FontPtr font);  // null selects Font::standard()
    const FontPtr& font() const { return font_; }

    // Pixels.
    void setPixel(int x, int y, Colour c);
    // The colour at (x, y), or CLR_INVALID outside the clip or the surface.
    Colour getPixel(int x, int y) const;

    // Lines with the pen: the first point is drawn, the last is not.
    Point moveTo(int x, int y);  // returns the previous current position
    Point currentPosition() const { return cp_; }
    void lineTo(int x, int y);   // draws from the current position, which then moves to (x, y)
    // Lines through the points in turn; leaves the current position alone.
    void polyline(std::span<const Point> points);

    // Shapes. Rectangles are right and bottom exclusive.
    void fillRect(Rect r, Colour c);
    void fillRect(Rect r, Brush b);  // a null brush draws nothing
    // A 1-pixel frame just inside `r` in the colour.
    void frameRect(Rect r, Colour c);
    // Outline with the pen inside `r`, the inside filled with the brush.
    void rectangle(Rect r);
    void rectangle(int left, int top, int right, int bottom) { rectangle(Rect{left, top, right, bottom}); }
    // Ellipse in the bounding rectangle: outline with the pen, inside with the brush.
    void ellipse(Rect r);
    void ellipse(int left, int top, int right, int bottom) { ellipse(Rect{left, top, right, bottom}); }
    // Polygon: inside with the brush by `mode`, closed outline with the pen.
    void polygon(std::span<const Point> points, FillMode mode = FillMode::Winding);
    // A dotted frame drawn by inverting pixels (a focused control); twice removes it.
    void drawFocusRect(Rect r);

    // Regions (logical coordinates).
    void fillRegion(const Region& rgn, Colour c);
    // A frame `w` pixels wide and `h` high just inside the region's edge.
    void frameRegion(const Region& rgn, Colour c, int w = 1, int h = 1);
    // Flips every pixel of the region (XOR 0xFFFFFF): inverting twice restores the picture.
    void invertRegion(const Region& rgn);
    void invertRect(Rect r);

    // Block copies. bitBlt copies w x h pixels from `src` at (sx, sy) to (x, y); parts outside
    // `src` leave the destination unchanged. stretchBlt scales the source rectangle onto the
    // destination one, each destination pixel taking the nearest source pixel; a negative
    // width or height mirrors. BLACKNESS, WHITENESS and DSTINVERT ignore the source.
    void bitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t rop = SRCCOPY);
    void stretchBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                    uint32_t rop = SRCCOPY);
    // A block fill with no source (BLACKNESS, WHITENESS, DSTINVERT, PATCOPY, PATINVERT;
    // the brush is the pattern).
    void patBlt(int x, int y, int w, int h, uint32_t rop);
    // Copies `src` with its top-left at (x, y), leaving the destination unchanged under every
    // source pixel of the key colour. The source is not touched.
    void transparentBlt(int x, int y, const Surface& src, Colour key);
    // The same for a part of the source.
    void transparentBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, Colour key);

    // Text (Windows-1252 bytes) in the selected font and text colour. textOut places the text
    // by the text alignment at (x, y), or at the current position with TA_UPDATECP (which
    // then moves past the text); with OPAQUE the text's cell is filled with the background
    // colour first.
    void textOut(int x, int y, std::string_view text);
    // Width and height of the text on one line in the selected font.
    TextExtent measureText(std::string_view text) const;
    TextMetrics textMetrics() const;
    // Draws text formatted in `rect` by the DT_ flags. With DT_CALCRECT draws nothing and
    // sets rect's right and bottom to what the text needs. Without DT_NOPREFIX "&" underlines
    // the character after it and "&&" draws one "&". Returns the height of the text drawn.
    int drawText(std::string_view text, Rect& rect, unsigned format);
    // The same for a rectangle the caller does not need back.
    int drawText(std::string_view text, const Rect& rect, unsigned format) {
        Rect r = rect;
        return drawText(text, r, format);
    }

    // Surface point of a logical point, and back.
    Point toSurface(Point logical) const { return {logical.x + dx_, logical.y + dy_}; }
    Point toLogical(Point surface) const { return {surface.x - dx_, surface.y - dy_}; }

private:
    void rebuildClip();
    void updateOffset() { dx_ = device_.x + origin_.x; dy_ = device_.y + origin_.y; }
    // Primitives in surface coordinates, all limited to clip_.
    void plot(int sx, int sy, Pixel p);
    void fillSurfaceRect(Rect r, Pixel p);
    void fillSurfaceRegion(const Region& rgn, int ox, int oy, Pixel p);
    void lineSegment(Point a, Point b);  // logical; the last point is left out
    void rop(int x, int y, int w, int h, const Surface* src, int sx, int sy, uint32_t code);
    // One line of text with its left end at surface x and its baseline at surface y;
    // `marks` (when given) flags the characters to underline.
    void drawRun(std::string_view text, int sx, int baseline, const uint8_t* marks, bool expandTabs,
                 bool opaque);
    int runWidth(std::string_view text, bool expandTabs) const;

    Surface* surface_;
    Point device_{};
    Point origin_{};
    int dx_ = 0, dy_ = 0;
    Region system_;            // surface coordinates
    Region user_;              // device coordinates
    bool hasUser_ = false;
    Region clip_;              // surface coordinates: system_ & user_ & surface bounds
    Rect clipBounds_{};        // clip_.bounds()
    bool clipIsRect_ = true;   // clip_ is exactly clipBounds_: points need no row lookup
    Pen pen_ = Pen::solid(0);
    Brush brush_ = Brush::solid(0xFFFFFF);
    Colour text_ = 0;
    Colour bk_ = 0xFFFFFF;
    int bkMode_ = OPAQUE;
    unsigned align_ = TA_LEFT | TA_TOP;
    Point cp_{};
    FontPtr font_;
};

}  // namespace plat
