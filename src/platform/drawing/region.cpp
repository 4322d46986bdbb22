// Regions as sorted spans per row. Every shape is turned into rows of spans once; the set
// operations merge two regions row by row.
#include "platform/drawing/region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat {

namespace {

// Merges two sorted span lists of one row by a boolean operation on "inside a" and
// "inside b", appending the result (sorted, apart) to `out`.
template <class Op>
void mergeRow(std::span<const Span> a, std::span<const Span> b, Op op, std::vector<Span>& out) {
    // Boundary i is even for a left edge and odd for a right edge, so walking i upward toggles in
    // and out of the list's spans.
    size_t ia = 0, ib = 0;  // index into the boundaries: span k gives 2k (left) and 2k+1 (right)
    const size_t na = a.size() * 2, nb = b.size() * 2;
    auto boundary = [](std::span<const Span> s, size_t i) { return i & 1 ? s[i / 2].right : s[i / 2].left; };
    bool inA = false, inB = false, inside = false;
    int start = 0;
    while (ia < na || ib < nb) {
        // A finished list reports INT_MAX, so the minimum below comes from the other list.
        const int xa = ia < na ? boundary(a, ia) : INT_MAX;
        const int xb = ib < nb ? boundary(b, ib) : INT_MAX;
        const int x = std::min(xa, xb);
        // Both lists take their boundary at x before op is asked. For a union of [0,3) and [3,5),
        // x = 3 leaves a and enters b in one step, so the result stays inside and comes out as one
        // span [0,5).
        if (xa == x) { inA = !inA; ++ia; }
        if (xb == x) { inB = !inB; ++ib; }
        const bool now = op(inA, inB);
        if (now && !inside) {
            start = x;
            inside = true;
        } else if (!now && inside) {
            // Intersecting [2,6) with [4,9) opens at 4 and closes here at 6, giving [4,6). After
            // the last boundary both flags are false, so op(false, false) must be false or the
            // last open span would be lost.
            out.push_back({start, x});
            inside = false;
        }
    }
}

}  // namespace

// The leading 0 lets row i be read as spans_[rowStart_[i]] up to spans_[rowStart_[i + 1]]. The
// horizontal bounds are not valid until finish has run.
void Region::startRows(int top, size_t rows) {
    top_ = top;
    rowStart_.clear();
    spans_.clear();
    rowStart_.reserve(rows + 1);
    rowStart_.push_back(0);
}

// Compares with the last span alone, so spans of a row must come left to right. rowStart_.back()
// is where the current row began, which keeps a span from joining one of the row above.
void Region::addSpan(int left, int right) {
    if (right <= left) return;
    // Spans that meet or overlap within the row become one.
    if (spans_.size() > rowStart_.back() && spans_.back().right >= left) {
        // The maximum matters when the new span lies within the old one: [2,9) followed by [4,6)
        // must stay [2,9).
        spans_.back().right = std::max(spans_.back().right, right);
        return;
    }
    spans_.push_back({left, right});
}

Region Region::fromRows(int top, const std::vector<std::vector<Span>>& rows) {
    Region r;
    r.startRows(top, rows.size());
    for (const auto& row : rows) {
        for (const Span& s : row) r.addSpan(s.left, s.right);
        r.endRow();
    }
    r.finish();
    return r;
}

void Region::finish() {
    // Every empty result gets the same all-zero form, so empty regions compare equal wherever they
    // came from. It also guarantees a non-empty row for the two searches below, which have no
    // other stop.
    if (spans_.empty()) {
        rowStart_.clear();
        top_ = left_ = right_ = 0;
        return;
    }
    size_t first = 0;
    while (rowStart_[first + 1] == rowStart_[first]) ++first;
    size_t last = rowStart_.size() - 1;  // one past the last non-empty row
    while (rowStart_[last - 1] == rowStart_[last]) --last;
    if (first != 0 || last != rowStart_.size() - 1) {
        // Offsets {0,0,2,3,3} give first = 1 and last = 3 and become {0,2,3}, with top_ one lower
        // on the screen. The tail goes first so that the index `first` still holds, and the
        // remaining offsets need no shift because the dropped top rows held no spans.
        rowStart_.erase(rowStart_.begin() + ptrdiff_t(last) + 1, rowStart_.end());
        rowStart_.erase(rowStart_.begin(), rowStart_.begin() + ptrdiff_t(first));
        top_ += int(first);
    }
    left_ = INT_MAX, right_ = INT_MIN;
    for (size_t i = 0; i + 1 < rowStart_.size(); ++i) {
        if (rowStart_[i] == rowStart_[i + 1]) continue;
        // Spans are sorted, so the row's first one has its leftmost pixel and its last one the
        // rightmost.
        left_ = std::min(left_, spans_[rowStart_[i]].left);
        right_ = std::max(right_, spans_[rowStart_[i + 1] - 1].right);
    }
}

Region Region::rect(Rect r) {
    Region out;
    if (r.empty()) return out;
    // One identical span per row makes rowStart_[i] simply i. No row is empty, so the bounds are
    // set directly and finish is not needed.
    out.top_ = r.top;
    const int h = r.height();
    out.spans_.assign(size_t(h), Span{r.left, r.right});
    out.rowStart_.resize(size_t(h) + 1);
    for (int i = 0; i <= h; ++i) out.rowStart_[size_t(i)] = uint32_t(i);
    out.left_ = r.left;
    out.right_ = r.right;
    return out;
}

Region Region::ellipse(Rect r) {
    if (r.empty()) return {};
    // The ellipse through the centres of the rectangle's outermost pixels, widened a little
    // less than half a pixel so that its outline reaches every edge pixel row and column
    // without squaring off small circles.
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    // The added 0.4 also keeps ay above zero for a rectangle one pixel high, where the division
    // below would otherwise fail.
    const double ax = (r.width() - 1) / 2.0 + 0.4, ay = (r.height() - 1) / 2.0 + 0.4;
    Region out;
    out.startRows(r.top, size_t(r.height()));
    for (int y = r.top; y < r.bottom; ++y) {
        const double t = (y - cy) / ay;
        // Half the width of the row. In a 10 x 10 box at the origin, row 0 has t = -4.5 / 4.9 and
        // w about 1.94, so pixels 3 to 6 are filled.
        const double w = ax * std::sqrt(std::max(0.0, 1.0 - t * t));
        // The tiny tolerance keeps a pixel whose centre lies on the outline from being lost to
        // rounding.
        const int x0 = std::max(int(std::ceil(cx - w - 1e-9)), r.left);
        const int x1 = std::min(int(std::floor(cx + w + 1e-9)), r.right - 1);
        out.addSpan(x0, x1 + 1);
        out.endRow();
    }
    out.finish();
    return out;
}

Region Region::polygon(std::span<const Point> points, FillMode mode) {
    if (points.size() < 3) return {};
    // Each non-horizontal edge covers the rows whose centres lie in [upper y, lower y); with
    // whole-number corners those are the rows upper y .. lower y - 1.
    struct Edge {
        int top, bottom, dir;
        double x, slope;  // x at the centre of row `top`, change per row
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point a = points[i], b = points[(i + 1) % n];
        // A horizontal edge crosses no row centre; skipping it also avoids dividing by zero in the
        // slope.
        if (a.y == b.y) continue;
        const bool down = b.y > a.y;
        const Point u = down ? a : b, l = down ? b : a;
        const double slope = double(l.x - u.x) / double(l.y - u.y);
        // The edge is stored top down, but dir remembers which way the outline ran, which the
        // winding count needs. The half slope moves x from the corner to the centre of the first
        // row: from (0,0) to (4,4) it starts at 0.5.
        edges.push_back({u.y, l.y, down ? 1 : -1, u.x + 0.5 * slope, slope});
    }
    if (edges.empty()) return {};
    // Sorted by top row, the edges can be taken up in one pass with `next`. The vector must not
    // change after this, since `active` points into it.
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
    int ymax = INT_MIN;
    for (const Edge& e : edges) ymax = std::max(ymax, e.bottom);
    const int ymin = edges.front().top;

    struct Crossing {
        double x;
        int dir;
    };
    Region out;
    out.startRows(ymin, size_t(ymax - ymin));
    std::vector<const Edge*> active;
    std::vector<Crossing> xs;
    size_t next = 0;
    for (int y = ymin; y < ymax; ++y) {
        while (next < edges.size() && edges[next].top == y) active.push_back(&edges[next++]);
        // An edge is gone at its bottom row, so where one edge ends and the next begins the corner
        // counts once.
        std::erase_if(active, [y](const Edge* e) { return e->bottom <= y; });
        xs.clear();
        for (const Edge* e : active) xs.push_back({e->x + (y - e->top) * e->slope, e->dir});
        // Few crossings per row: insertion sort beats the general one here.
        for (size_t k = 1; k < xs.size(); ++k)
            for (size_t m = k; m > 0 && xs[m].x < xs[m - 1].x; --m) std::swap(xs[m], xs[m - 1]);
        int winding = 0;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            winding += xs[k].dir;
            // Decides the gap between crossings k and k + 1. With directions +1, +1, -1, -1 the
            // winding is 1, 2, 1 and Winding fills all three gaps, while Alternate leaves out the
            // middle one.
            const bool in = mode == FillMode::Winding ? winding != 0 : (k % 2) == 0;
            if (!in) continue;
            // Pixel x is inside when its centre x + 0.5 lies in [xs[k], xs[k+1]).
            const int x0 = int(std::ceil(xs[k].x - 0.5)), x1 = int(std::ceil(xs[k + 1].x - 0.5));
            // Crossings at 1.5 and 4.2 give x0 = 1 and x1 = 4, pixels 1 to 3. Neighbouring filled
            // gaps meet at the same x and are joined by addSpan.
            out.addSpan(x0, x1);
        }
        out.endRow();
    }
    out.finish();
    return out;
}

template <class Op>
Region Region::combine(const Region& a, const Region& b, Op op) {
    if (a.empty() && b.empty()) return {};
    int top, bottom;
    // Probes op to learn whether a pixel of just one region can survive. If not, rows outside the
    // overlap cannot contribute.
    const bool keepsOnlyShared = !op(true, false) && !op(false, true);
    if (keepsOnlyShared) {
        top = std::max(a.top(), b.top());
        bottom = std::min(a.bottom(), b.bottom());
        if (a.empty() || b.empty() || bottom <= top) return {};
    } else if (a.empty()) {
        // An empty region reports rows 0 to 0, which would stretch the range towards row 0 if it
        // took part in the minimum and maximum.
        top = b.top(), bottom = b.bottom();
    } else if (b.empty()) {
        top = a.top(), bottom = a.bottom();
    } else {
        top = std::min(a.top(), b.top());
        bottom = std::max(a.bottom(), b.bottom());
    }
    Region out;
    out.top_ = top;
    out.rowStart_.reserve(size_t(bottom - top) + 1);
    out.rowStart_.push_back(0);
    out.spans_.reserve(a.spans_.size() + b.spans_.size());
    for (int y = top; y < bottom; ++y) {
        // row() is empty outside a region's rows, so rows that one region lacks need no special
        // case.
        mergeRow(a.row(y), b.row(y), op, out.spans_);
        out.endRow();
    }
    out.finish();
    return out;
}

Region Region::united(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p || q; });
}
Region Region::intersected(const Region& o) const {
    // The clip and sweep path: a plain two-pointer walk per row over the shared rows.
    const int top = std::max(this->top(), o.top()), bottom = std::min(this->bottom(), o.bottom());
    if (empty() || o.empty() || bottom <= top) return {};
    Region out;
    out.startRows(top, size_t(bottom - top));
    for (int y = top; y < bottom; ++y) {
        const auto a = row(y), b = o.row(y);
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            // The span that ends first can meet nothing further along, so that one is stepped
            // past.
            const int l = std::max(a[i].left, b[j].left), r = std::min(a[i].right, b[j].right);
            if (l < r) out.spans_.push_back({l, r});
            if (a[i].right < b[j].right)
                ++i;
            else
                ++j;
        }
        out.endRow();
    }
    out.finish();
    return out;
}
Region Region::subtracted(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p && !q; });
}
Region Region::xored(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p != q; });
}

void Region::offset(int dx, int dy) {
    // Leaving an empty region alone keeps its all-zero form, on which equality relies.
    if (empty()) return;
    top_ += dy;
    left_ += dx;
    right_ += dx;
    for (Span& s : spans_) {
        s.left += dx;
        s.right += dx;
    }
}

Region Region::offsetBy(int dx, int dy) const {
    Region r = *this;
    r.offset(dx, dy);
    return r;
}

bool Region::contains(int x, int y) const {
    const auto r = row(y);
    // Finds the first span ending beyond x; it alone can hold x. With [2,5) and [8,10), x = 5
    // finds the second, whose left edge is past 5, so the answer is false.
    auto it = std::upper_bound(r.begin(), r.end(), x, [](int v, const Span& s) { return v < s.right; });
    return it != r.end() && it->left <= x;
}

Rect Region::bounds() const {
    if (empty()) return {};
    return {left_, top(), right_, bottom()};
}

bool Region::isRect() const {
    if (empty()) return true;
    const Span first = spans_.front();
    // As many spans as rows could still mean two in one row and none in another, but two spans of
    // one row differ, so the comparison below rejects that.
    if (spans_.size() != rowStart_.size() - 1) return false;
    return std::all_of(spans_.begin(), spans_.end(), [&](const Span& s) { return s == first; });
}

bool Region::intersects(Rect r) const {
    if (r.empty()) return false;
    for (int y = std::max(r.top, top()); y < std::min(r.bottom, bottom()); ++y)
        for (const Span& s : row(y))
            if (s.left < r.right && s.right > r.left) return true;
    return false;
}

Region Region::eroded() const {
    if (empty()) return {};
    std::vector<Span> shrunk, tmp, result;
    Region out;
    out.startRows(top(), size_t(bottom() - top()));
    for (int y = top(); y < bottom(); ++y) {
        shrunk.clear();
        // Trimming both ends tests the left and right neighbours; spans of one or two pixels
        // vanish.
        for (const Span& s : row(y))
            if (s.right - s.left > 2) shrunk.push_back({s.left + 1, s.right - 1});
        tmp.clear();
        // Keeps pixels that also have a neighbour above, then below. Beyond the region row() is
        // empty, so its top and bottom rows disappear: a 5 x 5 square becomes 3 x 3.
        mergeRow(shrunk, row(y - 1), [](bool p, bool q) { return p && q; }, tmp);
        result.clear();
        mergeRow(tmp, row(y + 1), [](bool p, bool q) { return p && q; }, result);
        for (const Span& s : result) out.addSpan(s.left, s.right);
        out.endRow();
    }
    out.finish();
    return out;
}

long long Region::area() const {
    long long n = 0;
    for (const Span& s : spans_) n += s.right - s.left;
    return n;
}

bool operator==(const Region& a, const Region& b) {
    // The horizontal bounds follow from the spans and need no comparison. Equal pixel sets have
    // equal spans because touching spans are joined and empty outer rows dropped.
    return a.top_ == b.top_ && a.rowStart_ == b.rowStart_ && a.spans_ == b.spans_;
}

}  // namespace plat
