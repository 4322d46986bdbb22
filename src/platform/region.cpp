// Regions as sorted spans per row. Every shape is turned into rows of spans once; the set
// operations merge two regions row by row.
#include "platform/region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat {

namespace {

// Merges two sorted span lists of one row by a boolean operation on "inside a" and
// "inside b", appending the result (sorted, apart) to `out`.
template <class Op>
void mergeRow(std::span<const Span> a, std::span<const Span> b, Op op, std::vector<Span>& out) {
    size_t ia = 0, ib = 0;  // index into the boundaries: span k gives 2k (left) and 2k+1 (right)
    const size_t na = a.size() * 2, nb = b.size() * 2;
    auto boundary = [](std::span<const Span> s, size_t i) { return i & 1 ? s[i / 2].right : s[i / 2].left; };
    bool inA = false, inB = false, inside = false;
    int start = 0;
    // Walks the boundaries of both lists from left to right, flipping inA or inB at each and
    // emitting a span whenever op's answer changes. Subtracting [3,8) from [0,5): at 0 op turns
    // true, at 3 it turns false and [0,3) is pushed, and 5 and 8 change nothing. An exhausted list
    // reports INT_MAX so the other one supplies the next x. op(false, false) must be false, or the
    // last span would stay open.
    while (ia < na || ib < nb) {
        const int xa = ia < na ? boundary(a, ia) : INT_MAX;
        const int xb = ib < nb ? boundary(b, ib) : INT_MAX;
        const int x = std::min(xa, xb);
        // Both lists step at a shared x before op is asked, so [0,3) united with [3,5) comes out
        // as one span [0,5).
        if (xa == x) { inA = !inA; ++ia; }
        if (xb == x) { inB = !inB; ++ib; }
        const bool now = op(inA, inB);
        if (now && !inside) {
            start = x;
            inside = true;
        } else if (!now && inside) {
            out.push_back({start, x});
            inside = false;
        }
    }
}

// Adds a span to a row being built, joining it with the last one when they meet.
void appendSpan(std::vector<Span>& row, int left, int right) {
    if (right <= left) return;
    // Spans must come in order of left. With [2,5) last in the row, adding [5,7) stretches it to
    // [2,7).
    if (!row.empty() && row.back().right >= left) {
        row.back().right = std::max(row.back().right, right);
        return;
    }
    row.push_back({left, right});
}

}  // namespace

// Row i owns the spans from rowStart_[i] up to rowStart_[i + 1], so there is one more start than
// rows. Rows holding one, no and two spans give the starts 0, 1, 1, 3. Each row must already be
// sorted with its spans apart; only empty spans are filtered here.
Region Region::fromRows(int top, const std::vector<std::vector<Span>>& rows) {
    Region r;
    r.top_ = top;
    r.rowStart_.reserve(rows.size() + 1);
    r.rowStart_.push_back(0);
    for (const auto& row : rows) {
        for (const Span& s : row)
            if (s.right > s.left) r.spans_.push_back(s);
        r.rowStart_.push_back(uint32_t(r.spans_.size()));
    }
    r.trim();
    return r;
}

// Drops empty rows at the top and bottom, which operator== and bounds rely on. With top 10 and
// starts 0, 0, 2, 2, first is 1 and last is 2, leaving starts 0, 2 and top 11. The spans stay
// untouched because empty rows own none.
void Region::trim() {
    // Empty regions all get the same form, and the loops below need at least one span to stop at.
    if (spans_.empty()) {
        rowStart_.clear();
        top_ = 0;
        return;
    }
    size_t first = 0;
    while (rowStart_[first + 1] == rowStart_[first]) ++first;
    size_t last = rowStart_.size() - 1;  // one past the last non-empty row
    while (rowStart_[last - 1] == rowStart_[last]) --last;
    if (first == 0 && last == rowStart_.size() - 1) return;
    std::vector<uint32_t> rows(rowStart_.begin() + first, rowStart_.begin() + last + 1);
    const uint32_t base = rows.front();
    for (auto& v : rows) v -= base;
    rowStart_ = std::move(rows);
    top_ += int(first);
}

Region Region::rect(Rect r) {
    Region out;
    if (r.empty()) return out;
    out.top_ = r.top;
    const int h = r.height();
    // Each row holds the same single span, so row i starts at span i and nothing needs trimming.
    out.spans_.assign(size_t(h), Span{r.left, r.right});
    out.rowStart_.resize(size_t(h) + 1);
    for (int i = 0; i <= h; ++i) out.rowStart_[size_t(i)] = uint32_t(i);
    return out;
}

Region Region::ellipse(Rect r) {
    if (r.empty()) return {};
    // The ellipse through the centres of the rectangle's outermost pixels, widened a little
    // less than half a pixel so that its outline reaches every edge pixel row and column
    // without squaring off small circles.
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    // The added 0.4 also keeps ay above zero for a rectangle one pixel high. In a 3 by 3 rectangle
    // at the origin both half-axes are 1.4: row 0 has w of about 0.98 and gets [1,2), row 1 has w
    // of 1.4 and gets [0,3).
    const double ax = (r.width() - 1) / 2.0 + 0.4, ay = (r.height() - 1) / 2.0 + 0.4;
    std::vector<std::vector<Span>> rows(size_t(r.height()));
    for (int y = r.top; y < r.bottom; ++y) {
        const double t = (y - cy) / ay;
        const double w = ax * std::sqrt(std::max(0.0, 1.0 - t * t));
        // The 1e-9 keeps a pixel whose centre lies right on the outline from being lost to
        // rounding.
        int x0 = int(std::ceil(cx - w - 1e-9)), x1 = int(std::floor(cx + w + 1e-9));
        x0 = std::max(x0, r.left);
        x1 = std::min(x1, r.right - 1);
        if (x1 >= x0) rows[size_t(y - r.top)].push_back({x0, x1 + 1});
    }
    return fromRows(r.top, rows);
}

Region Region::polygon(std::span<const Point> points, FillMode mode) {
    if (points.size() < 3) return {};
    int ymin = INT_MAX, ymax = INT_MIN;
    for (Point p : points) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    if (ymax <= ymin) return {};
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<std::vector<Span>> rows(size_t(ymax - ymin));
    std::vector<Crossing> xs;
    const size_t n = points.size();
    for (int y = ymin; y < ymax; ++y) {
        const double sy = y + 0.5;  // rows are sampled through their pixel centres
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const Point a = points[i], b = points[(i + 1) % n];
            // A horizontal edge crosses no sampling line and would divide by zero below.
            if (a.y == b.y) continue;
            const bool down = b.y > a.y;
            const double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
            // Vertices have whole y and rows are sampled at halves, so no sample passes through a
            // vertex and a closed outline is crossed an even number of times.
            if (sy < y0 || sy >= y1) continue;
            const double x = a.x + (sy - a.y) * double(b.x - a.x) / double(b.y - a.y);
            xs.push_back({x, down ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        auto& row = rows[size_t(y - ymin)];
        int winding = 0;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            winding += xs[k].dir;
            // Two nested squares drawn in the same direction give winding sums 1, 2, 1 across a
            // middle row, so Winding fills everything between the outer sides. The other mode
            // fills only after crossings 0 and 2, leaving the inner square a hole.
            const bool in = mode == FillMode::Winding ? winding != 0 : (k % 2) == 0;
            if (!in) continue;
            // Pixel x is inside when its centre x + 0.5 lies in [xs[k], xs[k+1]).
            const int x0 = int(std::ceil(xs[k].x - 0.5)), x1 = int(std::ceil(xs[k + 1].x - 0.5));
            // Neighbouring filled intervals are joined here; left split, they would upset isRect,
            // eroded and operator==.
            appendSpan(row, x0, x1);
        }
    }
    return fromRows(ymin, rows);
}

template <class Op>
Region Region::combine(const Region& a, const Region& b, Op op) {
    if (a.empty() && b.empty()) return {};
    int top, bottom;
    // Asks op itself whether pixels in just one region can survive. If not, as for an
    // intersection, only the rows both regions have need visiting.
    const bool keepsOnlyShared = !op(true, false) && !op(false, true);
    if (keepsOnlyShared) {
        top = std::max(a.top(), b.top());
        bottom = std::min(a.bottom(), b.bottom());
        if (a.empty() || b.empty() || bottom <= top) return {};
    } else if (a.empty()) {
        // An empty region's top of 0 is no real position and must not stretch the row range.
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
        // row gives an empty list outside a region's own rows, so gaps between two distant regions
        // simply become empty rows.
        mergeRow(a.row(y), b.row(y), op, out.spans_);
        out.rowStart_.push_back(uint32_t(out.spans_.size()));
    }
    // Subtracting, intersecting or xoring can leave the outer rows empty.
    out.trim();
    return out;
}

Region Region::united(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p || q; });
}
Region Region::intersected(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p && q; });
}
Region Region::subtracted(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p && !q; });
}
Region Region::xored(const Region& o) const {
    return combine(*this, o, [](bool p, bool q) { return p != q; });
}

void Region::offset(int dx, int dy) {
    // An empty region must keep top 0 to stay equal to other empty ones.
    if (empty()) return;
    top_ += dy;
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

std::span<const Span> Region::row(int y) const {
    if (y < top() || y >= bottom()) return {};
    const size_t i = size_t(y - top_);
    return {spans_.data() + rowStart_[i], spans_.data() + rowStart_[i + 1]};
}

bool Region::contains(int x, int y) const {
    const auto r = row(y);
    // Finds the first span ending beyond x, which is the only one that can hold it. With [2,5) and
    // [8,10), x = 5 lands on the second span, whose left of 8 rules it out.
    auto it = std::upper_bound(r.begin(), r.end(), x, [](int v, const Span& s) { return v < s.right; });
    return it != r.end() && it->left <= x;
}

Rect Region::bounds() const {
    if (empty()) return {};
    int left = INT_MAX, right = INT_MIN;
    for (int y = top(); y < bottom(); ++y) {
        const auto r = row(y);
        // Trimming removes only outer empty rows, so a region may still have empty ones in
        // between.
        if (r.empty()) continue;
        left = std::min(left, r.front().left);
        right = std::max(right, r.back().right);
    }
    return {left, top(), right, bottom()};
}

bool Region::isRect() const {
    if (empty()) return true;
    const Span first = spans_.front();
    // As many spans as rows, all alike, means one per row: an empty row would force two spans into
    // another, and those cannot be equal. An empty region counts as a rectangle.
    if (spans_.size() != rowStart_.size() - 1) return false;
    return std::all_of(spans_.begin(), spans_.end(), [&](const Span& s) { return s == first; });
}

bool Region::intersects(Rect r) const {
    if (r.empty()) return false;
    // Edges are half-open, so merely touching is no overlap.
    for (int y = std::max(r.top, top()); y < std::min(r.bottom, bottom()); ++y)
        for (const Span& s : row(y))
            if (s.left < r.right && s.right > r.left) return true;
    return false;
}

// Keeps the pixels whose left, right, upper and lower neighbours are all in the region. Shrinking
// each span by one at both ends settles the sideways neighbours, and intersecting with the rows
// above and below settles the others. A 3 by 3 square leaves only its centre, since its outer rows
// meet an empty row outside the region.
Region Region::eroded() const {
    if (empty()) return {};
    std::vector<Span> shrunk, tmp, result;
    std::vector<std::vector<Span>> rows(size_t(bottom() - top()));
    for (int y = top(); y < bottom(); ++y) {
        shrunk.clear();
        for (const Span& s : row(y))
            if (s.right - s.left > 2) shrunk.push_back({s.left + 1, s.right - 1});
        tmp.clear();
        mergeRow(shrunk, row(y - 1), [](bool p, bool q) { return p && q; }, tmp);
        result.clear();
        mergeRow(tmp, row(y + 1), [](bool p, bool q) { return p && q; }, result);
        rows[size_t(y - top())] = result;
    }
    return fromRows(top(), rows);
}

long long Region::area() const {
    long long n = 0;
    for (const Span& s : spans_) n += s.right - s.left;
    return n;
}

bool operator==(const Region& a, const Region& b) {
    // Compares the stored form, not the pixels, so it depends on trimmed rows and on touching
    // spans having been joined.
    return a.top_ == b.top_ && a.rowStart_ == b.rowStart_ && a.spans_ == b.spans_;
}

}  // namespace plat
