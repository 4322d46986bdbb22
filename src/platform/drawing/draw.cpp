// The drawing surface: state, clipping, pixels, lines, shapes, regions and block copies.
// Text drawing is in draw_text.cpp.
#include "platform/drawing/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// Draws on a Surface in software. Callers pass logical coordinates; the methods add dx_ and dy_ to
// get surface pixels and draw only inside clip_, which rebuildClip derives from the system region,
// the surface bounds and an optional user region. Lines go through plot pixel by pixel, filled
// shapes become regions filled row by row through clippedRow, and block copies combine source,
// brush and destination under a raster operation. Pen, brush, colours, font and current point
// persist between calls, and most setters hand back the old value so that a caller can restore it.
constexpr Pixel kWhite = 0xFFFFFF;

// Calls f(x0, x1) for each part of [x0, x1) on row y that the clip lets through.
template <class F>
inline void clippedRow(const Region& clip, int y, int x0, int x1, F&& f) {
    if (x1 <= x0) return;
    // The early break relies on the spans of a row running from left to right. With spans [0, 10)
    // and [20, 30), a request for [5, 25) calls f(5, 10) and f(20, 25).
    for (const Span& s : clip.row(y)) {
        if (s.right <= x0) continue;
        if (s.left >= x1) break;
        f(std::max(x0, s.left), std::min(x1, s.right));
    }
}

// Fills n pixels with one value, four at a time where the machine allows (the release
// build is not auto-vectorised, and fills are most of what the displays draw).
inline void fillPixels(Pixel* d, int n, Pixel p) {
#ifdef __SSE2__
    const __m128i v = _mm_set1_epi32(int(p));
    int i = 0;
    // The unaligned store is needed because a run can start at any pixel of a row. A run of 10
    // takes two blocks of four, and the loop below fills the last two.
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    for (; i < n; ++i) d[i] = p;
#else
    std::fill(d, d + n, p);
#endif
}

// Copies n pixels except those equal to the key, four at a time where the machine allows.
inline void keyedCopy(Pixel* d, const Pixel* s, int n, Pixel key) {
    int i = 0;
#ifdef __SSE2__
    const __m128i k = _mm_set1_epi32(int(key)), low = _mm_set1_epi32(int(kWhite));
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // The top byte is masked off before comparing, so only the 24 colour bits of a source
        // pixel count; the key must have a zero top byte to match at all. Each matching pixel
        // gives a mask of all ones, which selects the old destination below, while the others take
        // the source.
        const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(src, low), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(isKey, dst), _mm_andnot_si128(isKey, src)));
    }
#endif
    // Takes the pixels left over from the blocks of four, or the whole run where there is no SSE2.
    for (; i < n; ++i)
        if ((s[i] & kWhite) != key) d[i] = s[i];
}

Rect normalised(Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// A rectangle narrower than twice the amount comes out with crossed edges, so callers test the
// result before filling it.
Rect shrunk(Rect r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A three-way raster operation by its operation byte: bit (p*4 + s*2 + d) of `index` is the
// result for brush bit p, source bit s and destination bit d.
inline Pixel rop3(uint8_t index, Pixel brush, Pixel source, Pixel dest) {
    const uint32_t p = brush, s = source, d = dest;
    uint32_t r = 0;
    // Each set bit k adds the bit positions where brush, source and destination show exactly the
    // pattern k, so all 24 colour bits are worked out at once. For 0x88, bits 3 and 7 are set:
    // brush off or on, with source and destination both on, which comes to source AND destination.
    for (int k = 0; k < 8; ++k) {
        if (!((index >> k) & 1)) continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    // The complements set the unused top byte, so it is cleared again.
    return r & kWhite;
}

// Entries that differ only in the source bit lie two places apart, and 0x33 picks the lower one of
// each pair. If all pairs agree, the source has no effect: 0xF0 gives 0xCC & 0x33 = 0, while 0xCC
// gives 0xFF & 0x33, which is not 0.
bool usesSource(uint8_t index) { return (((index >> 2) ^ index) & 0x33) != 0; }

}  // namespace

// Draws on the whole surface. The context keeps only a pointer, so the surface must outlive it.
DrawContext::DrawContext(Surface& surface) : surface_(&surface), system_(Region::rect(surface.bounds())) {
    font_ = Font::standard();
    rebuildClip();
}

// Draws on a part of a larger surface. The origin says where device point (0, 0) lies on the
// surface, and the system clip is given in surface coordinates.
DrawContext::DrawContext(Surface& surface, Point deviceOrigin, const Region& systemClip)
    : surface_(&surface), device_(deviceOrigin), system_(systemClip) {
    font_ = Font::standard();
    updateOffset();
    rebuildClip();
}

// Has to run after each change to the user region. That region is in device coordinates and is
// shifted to the surface here, while the system region already is in surface coordinates. Because
// the result never leaves the surface bounds, the drawing loops can write to rows without further
// checks. The bounds and the rectangle flag are kept for the quick test in plot.
void DrawContext::rebuildClip() {
    clip_ = system_.intersected(Region::rect(surface_->bounds()));
    if (hasUser_) clip_ = clip_.intersected(user_.offsetBy(device_.x, device_.y));
    clipBounds_ = clip_.bounds();
    clipIsRect_ = clip_.isRect();
}

// The clip needs no rebuilding, since it is held in device coordinates and does not move with the
// origin.
Point DrawContext::setOrigin(Point p) {
    const Point old = origin_;
    origin_ = p;
    updateOffset();
    return old;
}

// The same setting seen from the other side: with window origin (10, 20), logical point (10, 20)
// lands on device (0, 0), so the stored origin is (-10, -20). The old value is negated back for
// the caller.
Point DrawContext::setWindowOrg(int x, int y) {
    const Point old = setOrigin({-x, -y});
    return {-old.x, -old.y};
}

// Replaces the user region instead of narrowing it, and takes device coordinates, so the logical
// origin plays no part.
void DrawContext::selectClipRegion(const Region& deviceRegion) {
    user_ = deviceRegion;
    hasUser_ = true;
    rebuildClip();
}

void DrawContext::clearClip() {
    user_ = {};
    hasUser_ = false;
    rebuildClip();
}

// The rectangle is turned into device coordinates with the origin in force now; later origin
// changes do not move it.
void DrawContext::intersectClipRect(Rect logical) {
    const Region r = Region::rect(normalised(logical).offset(origin_.x, origin_.y));
    user_ = hasUser_ ? user_.intersected(r) : r;
    hasUser_ = true;
    rebuildClip();
}

void DrawContext::excludeClipRect(Rect logical) {
    const Region r = Region::rect(normalised(logical).offset(origin_.x, origin_.y));
    // With no user region there is nothing to subtract from, so the whole surface, expressed in
    // device coordinates, is the starting point.
    if (!hasUser_) user_ = Region::rect(surface_->bounds().offset(-device_.x, -device_.y));
    user_ = user_.subtracted(r);
    hasUser_ = true;
    rebuildClip();
}

// Given back in logical coordinates, ready to compare with what the caller draws.
Rect DrawContext::clipBox() const { return clip_.bounds().offset(-dx_, -dy_); }

Pen DrawContext::setPen(Pen pen) { return std::exchange(pen_, pen); }
Brush DrawContext::setBrush(Brush brush) { return std::exchange(brush_, brush); }
Colour DrawContext::setTextColour(Colour c) { return std::exchange(text_, c); }
Colour DrawContext::setBkColour(Colour c) { return std::exchange(bk_, c); }
// Any value other than TRANSPARENT is stored as OPAQUE.
int DrawContext::setBkMode(int mode) { return std::exchange(bkMode_, mode == TRANSPARENT ? TRANSPARENT : OPAQUE); }
unsigned DrawContext::setTextAlign(unsigned align) { return std::exchange(align_, align); }
// A null font selects the standard one.
FontPtr DrawContext::setFont(FontPtr font) { return std::exchange(font_, font ? std::move(font) : Font::standard()); }

// --- pixels and lines -------------------------------------------------------------------

void DrawContext::plot(int sx, int sy, Pixel p) {
    // Takes surface coordinates. A clip that is a single rectangle needs only the bounds test;
    // otherwise the region is searched.
    if (clipIsRect_ ? clipBounds_.contains({sx, sy}) : clip_.contains(sx, sy)) surface_->row(sy)[sx] = p;
}

void DrawContext::setPixel(int x, int y, Colour c) { plot(x + dx_, y + dy_, pixelOf(c)); }

Colour DrawContext::getPixel(int x, int y) const {
    const int sx = x + dx_, sy = y + dy_;
    // A pixel outside the clip cannot be read, even when it lies on the surface.
    if (!clip_.contains(sx, sy)) return CLR_INVALID;
    return colourOf(surface_->at(sx, sy));
}

Point DrawContext::moveTo(int x, int y) { return std::exchange(cp_, Point{x, y}); }

// The end point itself is not drawn; a following lineTo draws it as its own start.
void DrawContext::lineTo(int x, int y) {
    lineSegment(cp_, {x, y});
    cp_ = {x, y};
}

// Neither uses nor moves the current point.
void DrawContext::polyline(std::span<const Point> points) {
    for (size_t i = 1; i < points.size(); ++i) lineSegment(points[i - 1], points[i]);
}

// Walks the longer axis one pixel at a time and carries the position on the shorter axis as a
// fraction. Clipping only skips steps and does not move the ends, so the visible pixels are the
// same ones the unclipped line would have.
void DrawContext::lineSegment(Point a, Point b) {
    if (pen_.none) return;
    const Pixel p = pixelOf(pen_.colour);
    const int x0 = a.x + dx_, y0 = a.y + dy_, x1 = b.x + dx_, y1 = b.y + dy_;
    const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    const bool steep = ady > adx;
    const long long major = steep ? ady : adx, minor = steep ? adx : ady;
    if (major == 0) return;  // a line to its own start draws nothing
    const int majorStep = steep ? (y1 > y0 ? 1 : -1) : (x1 > x0 ? 1 : -1);
    // For a line straight along an axis this comes out as -1, which does no harm because q then
    // stays 0.
    const int minorStep = steep ? (x1 > x0 ? 1 : -1) : (y1 > y0 ? 1 : -1);
    const int m0 = steep ? y0 : x0, n0 = steep ? x0 : y0;
    // Steps 0 .. major-1 are drawn (the end point is left out); only those whose major
    // coordinate lies in the clip's bounds are visited, so far-off ends cost nothing.
    const Rect box = clip_.bounds();
    if (box.empty()) return;
    const int lo = steep ? box.top : box.left, hi = steep ? box.bottom : box.right;
    long long first = 0, last = major;  // [first, last)
    // Solves lo <= coordinate < hi for the step number. Going down from m0 = 10 with bounds [0,
    // 8), the first step is 10 - 8 + 1 = 3, at coordinate 7, and the last one drawn is step 10, at
    // coordinate 0, if the line is that long.
    if (majorStep > 0) {
        first = std::max<long long>(first, (long long)lo - m0);
        last = std::min<long long>(last, (long long)hi - m0);
    } else {
        first = std::max<long long>(first, (long long)m0 - hi + 1);
        last = std::min<long long>(last, (long long)m0 - lo + 1);
    }
    const int extra = std::max(0, pen_.width - 1);
    if (first >= last) return;
    // The minor coordinate at step i is the nearest pixel, halves going away from the start:
    // (2 i minor + major) / (2 major), worked out once and then carried step by step.
    const long long den = 2 * major;
    // Starting from the first visible step gives the same q and r as walking there. With major 4
    // and minor 2, steps 0 to 3 have q = 0, 1, 1, 2; starting at step 2 gives 12 / 8, so q = 1 and
    // r = 4.
    long long num = 2 * first * minor + major;
    long long q = num / den, r = num % den;
    for (long long i = first; i < last; ++i) {
        const int m = int(m0 + i * majorStep);
        const int n = int(n0 + q * minorStep);
        // A wider pen thickens the line across its direction of travel.
        for (int k = 0; k <= extra; ++k) steep ? plot(n + k, m, p) : plot(m, n + k, p);
        r += 2 * minor;
        // One subtraction is enough, because minor is at most major and so 2 * minor is at most
        // den.
        if (r >= den) r -= den, ++q;
    }
}

// --- shapes -----------------------------------------------------------------------------

void DrawContext::fillSurfaceRect(Rect r, Pixel p) {
    // Cutting to the clip's bounds first means that only rows existing on the surface are asked
    // for.
    r = intersect(r, clip_.bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* row = surface_->row(y);
        clippedRow(clip_, y, r.left, r.right, [&](int a, int b) { fillPixels(row + a, b - a, p); });
    }
}

// The region stays in its own coordinates and is shifted by ox, oy while it is read: surface row y
// is region row y - oy.
void DrawContext::fillSurfaceRegion(const Region& rgn, int ox, int oy, Pixel p) {
    const int top = std::max(rgn.top() + oy, clip_.top()), bottom = std::min(rgn.bottom() + oy, clip_.bottom());
    for (int y = top; y < bottom; ++y) {
        Pixel* row = surface_->row(y);
        for (const Span& s : rgn.row(y - oy))
            clippedRow(clip_, y, s.left + ox, s.right + ox, [&](int a, int b) { fillPixels(row + a, b - a, p); });
    }
}

void DrawContext::fillRect(Rect r, Colour c) { fillSurfaceRect(r.offset(dx_, dy_), pixelOf(c)); }

void DrawContext::fillRect(Rect r, Brush b) {
    if (!b.none) fillRect(r, b.colour);
}

// One pixel wide whatever the pen. The side strips leave out the corner rows, which the top and
// bottom strips have already filled.
void DrawContext::frameRect(Rect r, Colour c) {
    if (r.empty()) return;
    const Pixel p = pixelOf(c);
    const Rect s = r.offset(dx_, dy_);
    fillSurfaceRect({s.left, s.top, s.right, s.top + 1}, p);
    fillSurfaceRect({s.left, s.bottom - 1, s.right, s.bottom}, p);
    fillSurfaceRect({s.left, s.top + 1, s.left + 1, s.bottom - 1}, p);
    fillSurfaceRect({s.right - 1, s.top + 1, s.right, s.bottom - 1}, p);
}

void DrawContext::rectangle(Rect r) {
    r = normalised(r);
    if (pen_.none) {
        // Without an outline the fill stops short of the right and bottom edge, as the
        // game's layouts expect of a hollow pen.
        if (!brush_.none) fillRect({r.left, r.top, r.right - 1, r.bottom - 1}, brush_.colour);
        return;
    }
    const int w = std::max(1, pen_.width);
    // The outline lies wholly inside the rectangle: a pen of width 2 on a 10 by 10 rectangle
    // leaves 6 by 6 for the brush.
    const Rect inner = shrunk(r, w);
    if (!brush_.none && !inner.empty()) fillRect(inner, brush_.colour);
    const Region frame = Region::rect(r).subtracted(Region::rect(inner));
    fillSurfaceRegion(frame, dx_, dy_, pixelOf(pen_.colour));
}

void DrawContext::ellipse(Rect r) {
    r = normalised(r);
    if (pen_.none) {
        if (!brush_.none)
            fillSurfaceRegion(Region::ellipse({r.left, r.top, r.right - 1, r.bottom - 1}), dx_, dy_,
                              pixelOf(brush_.colour));
        return;
    }
    const Region whole = Region::ellipse(r);
    // The pen width is the number of erosions, with at least one. The outline is whatever the
    // erosions removed, so brush and pen do not paint the same pixels.
    Region inner = whole.eroded();
    for (int k = 1; k < pen_.width; ++k) inner = inner.eroded();
    if (!brush_.none) fillSurfaceRegion(inner, dx_, dy_, pixelOf(brush_.colour));
    fillSurfaceRegion(whole.subtracted(inner), dx_, dy_, pixelOf(pen_.colour));
}

// The fill comes first so that the outline lies on top of it. The remainder in the loop joins the
// last point back to the first.
void DrawContext::polygon(std::span<const Point> points, FillMode mode) {
    if (points.size() < 2) return;
    if (!brush_.none) fillSurfaceRegion(Region::polygon(points, mode), dx_, dy_, pixelOf(brush_.colour));
    for (size_t i = 0; i < points.size(); ++i) lineSegment(points[i], points[(i + 1) % points.size()]);
}

// Inverts pixels instead of painting them, so drawing the same rectangle a second time under the
// same clip removes it.
void DrawContext::drawFocusRect(Rect r) {
    r = normalised(r);
    if (r.empty()) return;
    auto flip = [&](int x, int y) {
        const int sx = x + dx_, sy = y + dy_;
        if (clip_.contains(sx, sy)) surface_->row(sy)[sx] ^= kWhite;
    };
    // Every other pixel round the edge, each exactly once.
    for (int x = r.left; x < r.right; ++x) {
        // A pixel is flipped when its distance across plus its distance down from the top left
        // corner is even, which carries the dots round the corners without a break.
        if (((x - r.left) & 1) == 0) flip(x, r.top);
        // In a rectangle one pixel high the top and bottom rows are the same, and a second flip
        // would undo the first; the width test below does the same for a single column.
        if (r.bottom - 1 > r.top && ((x - r.left + r.bottom - 1 - r.top) & 1) == 0) flip(x, r.bottom - 1);
    }
    // The corners belong to the loop above, so this one leaves out the first and last row.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        if (((y - r.top) & 1) == 0) flip(r.left, y);
        if (r.right - 1 > r.left && ((r.right - 1 - r.left + y - r.top) & 1) == 0) flip(r.right - 1, y);
    }
}

// --- regions ----------------------------------------------------------------------------

void DrawContext::fillRegion(const Region& rgn, Colour c) { fillSurfaceRegion(rgn, dx_, dy_, pixelOf(c)); }

void DrawContext::frameRegion(const Region& rgn, Colour c, int w, int h) {
    w = std::max(w, 1), h = std::max(h, 1);
    // A pixel is inside if the region also holds the pixels w to its left and right and h above
    // and below. For a plain block of columns 0 to 19 with w = 2, columns 2 to 17 are inside and
    // the rest is frame.
    const Region inner = rgn.intersected(rgn.offsetBy(-w, 0))
                             .intersected(rgn.offsetBy(w, 0))
                             .intersected(rgn.offsetBy(0, -h))
                             .intersected(rgn.offsetBy(0, h));
    fillSurfaceRegion(rgn.subtracted(inner), dx_, dy_, pixelOf(c));
}

void DrawContext::invertRegion(const Region& rgn) {
    const int top = std::max(rgn.top() + dy_, clip_.top()), bottom = std::min(rgn.bottom() + dy_, clip_.bottom());
    for (int y = top; y < bottom; ++y) {
        Pixel* row = surface_->row(y);
        for (const Span& s : rgn.row(y - dy_))
            clippedRow(clip_, y, s.left + dx_, s.right + dx_, [&](int a, int b) {
                // Only the colour bits flip, so inverting the same region twice restores the
                // picture.
                for (int x = a; x < b; ++x) row[x] ^= kWhite;
            });
    }
}

void DrawContext::invertRect(Rect r) { invertRegion(Region::rect(normalised(r))); }

// --- block copies -----------------------------------------------------------------------

void DrawContext::rop(int x, int y, int w, int h, const Surface* src, int sx, int sy, uint32_t code) {
    if (w <= 0 || h <= 0) return;
    // The operation byte sits in bits 16 to 23 of the code: 0x00CC0020 gives 0xCC.
    const uint8_t index = uint8_t(code >> 16);
    const bool needSource = usesSource(index);
    Rect dst = Rect{x, y, x + w, y + h}.offset(dx_, dy_);
    int offX = 0, offY = 0;  // source point = surface point + off
    Surface copy;
    if (needSource) {
        if (!src) return;
        // Only the part of the destination that has source pixels under it is touched.
        const Rect have = intersect(Rect{sx, sy, sx + w, sy + h}, src->bounds());
        if (have.empty()) return;
        offX = sx - dst.left, offY = sy - dst.top;
        // Moves the usable source part back onto the surface. If sx is -5, the source starts at
        // column 0 and the destination starts 5 pixels further right.
        dst = have.offset(-offX, -offY);
        if (src == surface_) {
            // Copying within one surface: take the source first so overlap cannot smear it.
            copy = Surface(have.width(), have.height());
            for (int r = 0; r < have.height(); ++r)
                std::memcpy(copy.row(r), src->row(have.top + r) + have.left, size_t(have.width()) * sizeof(Pixel));
            src = &copy;
            // The copy's first pixel is the corner of the usable part, so the offsets drop by that
            // corner's position.
            offX -= have.left, offY -= have.top;
        }
    }
    dst = intersect(dst, clip_.bounds());
    // Without a brush the pattern counts as 0.
    const Pixel pat = brush_.none ? Pixel(0) : pixelOf(brush_.colour);
    // The operation is passed as a type of its own, so each case below gets its own loop.
    // Operations that ignore the source receive 0 for it.
    auto run = [&](auto op) {
        for (int yy = dst.top; yy < dst.bottom; ++yy) {
            Pixel* d = surface_->row(yy);
            const Pixel* s = needSource ? src->row(yy + offY) + offX : nullptr;
            clippedRow(clip_, yy, dst.left, dst.right, [&](int a, int b) {
                for (int xx = a; xx < b; ++xx) d[xx] = op(d[xx], s ? s[xx] : Pixel(0));
            });
        }
    };
    switch (index) {
        case 0xCC:  // SRCCOPY: whole runs at once
            for (int yy = dst.top; yy < dst.bottom; ++yy) {
                Pixel* d = surface_->row(yy);
                const Pixel* s = src->row(yy + offY) + offX;
                clippedRow(clip_, yy, dst.left, dst.right,
                           [&](int a, int b) { std::memcpy(d + a, s + a, size_t(b - a) * sizeof(Pixel)); });
            }
            break;
        case 0x00: run([](Pixel, Pixel) { return Pixel(0); }); break;
        case 0xFF: run([](Pixel, Pixel) { return kWhite; }); break;
        case 0x88: run([](Pixel d, Pixel s) { return d & s; }); break;
        case 0xEE: run([](Pixel d, Pixel s) { return d | s; }); break;
        case 0x66: run([](Pixel d, Pixel s) { return d ^ s; }); break;
        // The mask clears the top byte that the complement has set.
        case 0x33: run([](Pixel, Pixel s) { return ~s & kWhite; }); break;
        case 0x55: run([](Pixel d, Pixel) { return ~d & kWhite; }); break;
        case 0xF0: run([pat](Pixel, Pixel) { return pat; }); break;
        // Any operation not listed is worked out bit by bit from its byte; the cases above give
        // the same colour bits more directly.
        default: run([index, pat](Pixel d, Pixel s) { return rop3(index, pat, s & kWhite, d); }); break;
    }
}

void DrawContext::bitBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, uint32_t code) {
    rop(x, y, w, h, &src, sx, sy, code);
}

void DrawContext::patBlt(int x, int y, int w, int h, uint32_t code) {
    // An operation that needs a source does nothing here, because there is none to give it.
    if (usesSource(uint8_t(code >> 16))) return;
    rop(x, y, w, h, nullptr, 0, 0, code);
}

void DrawContext::stretchBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                             uint32_t code) {
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
    if (w == sw && h == sh && w > 0 && h > 0) {
        rop(x, y, w, h, &src, sx, sy, code);
        return;
    }
    // Normalise both rectangles; a sign difference between them mirrors that axis.
    const bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
    // A negative size means the rectangle extends to the left or upward: x = 10 with w = -4
    // becomes x = 6 with w = 4. The flips had to be worked out before the signs are lost here.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    if (sw < 0) sx += sw, sw = -sw;
    if (sh < 0) sy += sh, sh = -sh;
    const uint8_t index = uint8_t(code >> 16);
    if (!usesSource(index)) {
        rop(x, y, w, h, nullptr, 0, 0, code);
        return;
    }
    // Each destination pixel takes one source pixel whole (colour on colour), stepping
    // through the source from its first pixel.
    std::vector<int> col(static_cast<size_t>(w)), row(static_cast<size_t>(h));
    for (int i = 0; i < w; ++i) {
        // Two source pixels stretched over four give 0, 0, 1, 1, and 1, 1, 0, 0 when mirrored. The
        // product is taken in 64 bits so that large sizes do not overflow.
        const int j = int(int64_t(i) * sw / w);
        col[size_t(i)] = sx + (flipX ? sw - 1 - j : j);
    }
    for (int i = 0; i < h; ++i) {
        const int j = int(int64_t(i) * sh / h);
        row[size_t(i)] = sy + (flipY ? sh - 1 - j : j);
    }
    const Surface* from = &src;
    Surface copy;
    if (from == surface_) {
        copy = src;  // scaling within one surface reads the picture as it was
        from = &copy;
    }
    const Pixel pat = brush_.none ? Pixel(0) : pixelOf(brush_.colour);
    const int X = x + dx_, Y = y + dy_;
    const Rect dst = intersect(Rect{X, Y, X + w, Y + h}, clip_.bounds());
    for (int yy = dst.top; yy < dst.bottom; ++yy) {
        const int srow = row[size_t(yy - Y)];
        if (srow < 0 || srow >= from->height) continue;  // outside the source: left alone
        const Pixel* s = from->row(srow);
        Pixel* d = surface_->row(yy);
        // Shifted so that the table can be indexed directly by surface column.
        const int* c = col.data() - X;
        const int sw0 = from->width;
        clippedRow(clip_, yy, dst.left, dst.right, [&](int a, int b) {
            if (index == 0xCC) {
                for (int xx = a; xx < b; ++xx)
                    if (unsigned(c[xx]) < unsigned(sw0)) d[xx] = s[c[xx]];
                return;
            }
            for (int xx = a; xx < b; ++xx)
                if (unsigned(c[xx]) < unsigned(sw0)) d[xx] = rop3(index, pat, s[c[xx]], d[xx]);
        });
    }
}

void DrawContext::transparentBlt(int x, int y, const Surface& src, Colour key) {
    transparentBlt(x, y, src.width, src.height, src, 0, 0, key);
}

void DrawContext::transparentBlt(int x, int y, int w, int h, const Surface& src, int sx, int sy, Colour key) {
    // A copy within one surface is refused, since no temporary copy is taken here to guard against
    // overlap.
    if (w <= 0 || h <= 0 || &src == surface_) return;
    const Rect have = intersect(Rect{sx, sy, sx + w, sy + h}, src.bounds());
    if (have.empty()) return;
    const int offX = sx - (x + dx_), offY = sy - (y + dy_);
    // Only destination pixels with a source pixel under them and within the clip's bounds remain,
    // so both row lookups below stay in range.
    const Rect dst = intersect(have.offset(-offX, -offY), clip_.bounds());
    const Pixel k = pixelOf(key);
    for (int yy = dst.top; yy < dst.bottom; ++yy) {
        Pixel* d = surface_->row(yy);
        const Pixel* s = src.row(yy + offY) + offX;
        clippedRow(clip_, yy, dst.left, dst.right, [&](int a, int b) { keyedCopy(d + a, s + a, b - a, k); });
    }
}

}  // namespace plat
