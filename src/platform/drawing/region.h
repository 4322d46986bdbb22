#pragma once
// Regions: sets of pixels used for clipping, filling and inverting.
//
// A region is kept as sorted, non-overlapping, non-touching horizontal spans, row by row,
// from its top row to its bottom row. That makes the operations the radar needs every frame
// (a thin sweep polygon intersected with the scope ellipse, then inverted) a single merge
// per row, and clipping a drawing operation a lookup of one row.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing/geometry.h"

namespace plat {

// How a polygon decides which pixels lie inside it.
enum class FillMode : uint8_t {
    Winding,    // inside where the outline winds round the pixel a non-zero number of times
    Alternate,  // inside where a ray from the pixel crosses the outline an odd number of times
};

// One run of pixels of a row: x from `left` up to, not including, `right`.
struct Span {
    int left = 0, right = 0;
    friend bool operator==(Span, Span) = default;
};

class Region {
public:
    // The empty region.
    Region() = default;

    // The pixels of a rectangle (right and bottom exclusive); empty if the rectangle is.
    static Region rect(Rect r);
    // The pixels a filled ellipse in the bounding rectangle `r` covers: exactly the inside
    // that DrawContext::ellipse paints, so the region fits within (left, top)-(right-1, bottom-1).
    static Region ellipse(Rect r);
    // The pixels of a polygon's inside (the closing edge is implied). A pixel is inside when
    // its centre is; the top and left edges belong to the polygon, the bottom and right do not.
    static Region polygon(std::span<const Point> points, FillMode mode = FillMode::Winding);

    // Set operations, each giving a new region.
    Region united(const Region& other) const;
    Region intersected(const Region& other) const;
    Region subtracted(const Region& other) const;  // this less other
    Region xored(const Region& other) const;

    // Moves every pixel by (dx, dy).
    void offset(int dx, int dy);
    Region offsetBy(int dx, int dy) const;

    // True if the pixel (x, y) is in the region.
    bool contains(int x, int y) const;
    bool contains(Point p) const { return contains(p.x, p.y); }
    // The smallest rectangle holding every pixel (all zero when empty).
    Rect bounds() const;
    bool empty() const { return spans_.empty(); }
    // True when the region is exactly one rectangle (or empty).
    bool isRect() const;
    // True if some pixel of `r` is in the region.
    bool intersects(Rect r) const;
    // The pixels whose four neighbours are all in the region (one pixel peeled off the edge);
    // the outlines of ellipses are what erosion removes.
    Region eroded() const;
    // Number of pixels (tests and outlines).
    long long area() const;

    // The rows the region covers: top() up to, not including, bottom().
    int top() const { return top_; }
    int bottom() const { return top_ + int(rowStart_.empty() ? 0 : rowStart_.size() - 1); }
    // The spans of row y, sorted left to right; empty outside top()..bottom()-1.
    std::span<const Span> row(int y) const {
        if (y < top_ || y >= bottom()) return {};
        const size_t i = size_t(y - top_);
        return {spans_.data() + rowStart_[i], spans_.data() + rowStart_[i + 1]};
    }

    // Calls f(y, Span) for every span, top row first.
    template <class F>
    void forEachSpan(F&& f) const {
        for (int y = top(); y < bottom(); ++y)
            for (const Span& s : row(y)) f(y, s);
    }

    // Builds a region from its spans row by row: rows[i] holds the spans of row top + i,
    // sorted left to right (spans that touch or overlap are joined).
    static Region fromRows(int top, const std::vector<std::vector<Span>>& rows);

    friend bool operator==(const Region& a, const Region& b);

private:
    // Building row by row: startRows, then addSpan (left to right) and endRow for each row,
    // then finish, which drops empty rows at both ends and finds the bounds.
    void startRows(int top, size_t rows);
    void addSpan(int left, int right);
    void endRow() { rowStart_.push_back(uint32_t(spans_.size())); }
    void finish();
    template <class Op>
    static Region combine(const Region& a, const Region& b, Op op);

    int top_ = 0;
    int left_ = 0, right_ = 0;        // horizontal bounds, kept up to date by finish and offset
    std::vector<uint32_t> rowStart_;  // rows + 1 offsets into spans_; empty when the region is
    std::vector<Span> spans_;
};

}  // namespace plat
