// Painting: invalid regions, the lazy WM_PAINT, drawing surfaces clipped to what a window shows,
// and the screen picture with its changed rectangles.
#include <algorithm>
#include <cstdint>

#include "platform/windows/messages_state.h"
#include "platform/windows/window.h"

namespace wm {
namespace detail {
namespace {

// At most this many changed rectangles are kept: beyond it a new one is folded into the one
// it grows least, since many small uploads cost more than a little extra.
constexpr size_t MAX_DIRTY_RECTS = 64;
// Two rectangles that meet are folded into their union when it covers few pixels more than
// the two do: at most this many, or a quarter of theirs. Small neighbours become one, while
// the pieces of a thin slanted line (the radar sweep) stay apart instead of growing into a
// box round it.
constexpr int64_t MERGE_SLACK = 256;

// Sharing an edge is enough: columns 0 to 10 and 10 to 20 meet, so neighbouring strips become one
// rectangle.
bool overlapsOrTouches(Rect a, Rect b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int64_t areaOf(Rect r) { return int64_t(r.width()) * r.height(); }

// True when a and b meet and their union covers little that neither does.
bool worthFolding(Rect a, Rect b) {
    if (!overlapsOrTouches(a, b)) return false;
    const int64_t both = areaOf(a) + areaOf(b);
    return areaOf(unite(a, b)) - both <= std::max(MERGE_SLACK, both / 4);
}

// The whole window rectangle is client area, moved to start at 0,0.
plat::Region clientRegion(const Win& w) { return plat::Region::rect({0, 0, w.rect.width(), w.rect.height()}); }

// Calls f on every shown window, each popup from the bottom of the stack with its children after it.
template <class F>
void forEachShown(WindowId id, F& f) {
    // A hidden window hides its children as well, so the walk stops there. f must not destroy the
    // window it is given, since its children are read afterwards.
    Win* w = find(id);
    if (!w || !w->visible()) return;
    f(*w);
    std::vector<WindowId> kids = w->children;
    for (WindowId c : kids) forEachShown(c, f);
}

template <class F>
void forEachShownWindow(F f) {
    std::vector<WindowId> ps = state().popups;
    for (WindowId p : ps) forEachShown(p, f);
}

}  // namespace

// Paints no window itself: it marks the part of each one that shows in the area, and WM_PAINT
// follows when the queue gets to it.
void exposeScreenArea(Rect area) {
    if (area.empty()) return;
    plat::Region exposed = plat::Region::rect(area);
    plat::Region covered;
    forEachShownWindow([&](Win& w) {
        plat::Region part = visibleRegion(w.id).intersected(exposed);
        // Popups alone are counted as cover, since children show only inside them.
        if (!w.child()) covered = covered.united(plat::Region::rect(screenRectOf(w)));
        if (part.empty()) return;
        Point o = screenOrigin(w);
        // Invalid regions are kept in client coordinates: for a window at 100,50 the exposed
        // corner 120,60 becomes 20,10.
        w.invalid = w.invalid.united(part.offsetBy(-o.x, -o.y));
        w.erase = true;
    });
    // Where no window lies any more the screen goes black.
    Surface& scr = state().screen;
    // Clipping to the screen keeps the row and column numbers inside the picture, which is written
    // directly here.
    plat::Region bare = exposed.subtracted(covered).intersected(plat::Region::rect(scr.bounds()));
    bare.forEachSpan([&](int y, plat::Span s) { std::fill(scr.row(y) + s.left, scr.row(y) + s.right, 0); });
    if (!bare.empty()) markScreenDirty(bare.bounds());
}

}  // namespace detail

using namespace detail;

namespace {

// One step of working out what a window shows: start from a rectangle, take one away, or
// keep only what lies within one.
struct ClipStep {
    enum Op { START, TAKE, KEEP } op;
    Rect r;
    friend bool operator==(const ClipStep&, const ClipStep&) = default;
};

// The steps for a window: its rectangle on the screen, less what stands above it at every
// level, within each parent, less its own children.
void clipSteps(const Win& w, bool clipChildren, std::vector<ClipStep>& steps) {
    State& s = state();
    steps.clear();
    Rect area = screenRectOf(w);
    if (!s.screen.pixels.empty()) area = intersect(area, s.screen.bounds());
    steps.push_back({ClipStep::START, area});
    for (const Win* cur = &w; cur;) {
        Win* parent = cur->child() ? find(cur->parent) : nullptr;
        const std::vector<WindowId>& stack = parent ? parent->children : s.popups;
        auto at = std::find(stack.begin(), stack.end(), cur->id);
        for (auto it = at == stack.end() ? at : at + 1; it != stack.end(); ++it) {
            Win* above = find(*it);
            if (above && above->visible()) steps.push_back({ClipStep::TAKE, screenRectOf(*above)});
        }
        if (!parent) break;
        steps.push_back({ClipStep::KEEP, screenRectOf(*parent)});
        cur = parent;
    }
    if (clipChildren)
        for (WindowId c : w.children) {
            Win* cw = find(c);
            if (cw && cw->visible()) steps.push_back({ClipStep::TAKE, screenRectOf(*cw)});
        }
}

plat::Region regionOf(const std::vector<ClipStep>& steps) {
    plat::Region r;
    for (const ClipStep& step : steps) {
        if (step.op == ClipStep::START) r = plat::Region::rect(step.r);
        else if (r.empty()) break;
        else if (step.op == ClipStep::TAKE) r = r.subtracted(plat::Region::rect(step.r));
        else r = r.intersected(plat::Region::rect(step.r));
    }
    return r;
}

// A region worked out, with the steps it came from (it depends on nothing else). The sweep
// and the ticker ask for theirs a few hundred times a second while no window moves; listing
// the steps costs a few lookups, working them out a region operation each.
struct ClipMemo {
    std::vector<ClipStep> steps;
    plat::Region region;
};

}  // namespace

plat::Region visibleRegion(WindowId id, bool clipChildren) {
    Win* w = find(id);
    if (!w || !isWindowVisible(id)) return {};
    static std::vector<ClipStep> steps;
    static ClipMemo memos[8];
    static size_t nextMemo = 0;
    clipSteps(*w, clipChildren, steps);
    for (const ClipMemo& m : memos)
        if (!m.steps.empty() && m.steps == steps) return m.region;
    ClipMemo& m = memos[nextMemo++ % std::size(memos)];
    m.steps = steps;
    m.region = regionOf(steps);
    return m.region;
}

// Only records the area; nothing is drawn until WM_PAINT. Parts outside the window are cut off,
// and a request to erase stays in force even if later calls do not ask for it.
void invalidateRegion(WindowId id, const plat::Region& r, bool erase) {
    Win* w = find(id);
    if (!w) return;
    plat::Region part = r.intersected(clientRegion(*w));
    if (part.empty()) return;
    w->invalid = w->invalid.united(part);
    w->erase = w->erase || erase;
}

// A null rectangle means the whole client area.
void invalidateRect(WindowId id, const Rect* r, bool erase) {
    Win* w = find(id);
    if (!w) return;
    invalidateRegion(id, r ? plat::Region::rect(*r) : clientRegion(*w), erase);
}

void validateRect(WindowId id, const Rect* r) {
    Win* w = find(id);
    if (!w) return;
    if (!r) {
        w->invalid = {};
        w->erase = false;
        return;
    }
    w->invalid = w->invalid.subtracted(plat::Region::rect(*r));
    // While some of the region is left, the erase it may still need is kept.
    if (w->invalid.empty()) w->erase = false;
}

plat::Region invalidRegion(WindowId id) {
    Win* w = find(id);
    return w ? w->invalid : plat::Region{};
}

namespace detail {
// The first shown window, in painting order, that waits for WM_PAINT.
WindowId paintCandidate() {
    WindowId found = 0;
    // The walk goes on to the end, but the first find stays. A window wholly covered by others
    // counts too: its beginPaint gets an empty clip and clears the region.
    auto look = [&](Win& w) {
        if (!found && !w.invalid.empty()) found = w.id;
    };
    forEachShownWindow(look);
    return found;
}
}  // namespace detail

bool paintPending() { return paintCandidate() != 0; }

// Paints at once, without the queue: the window first if it has something invalid, then its
// children in stacking order, over what it drew.
void updateWindow(WindowId id) {
    Win* w = find(id);
    if (!w || !isWindowVisible(id)) return;
    if (!w->invalid.empty()) callProc(id, WM_PAINT, 0, 0);
    // The paint procedure may have destroyed the window, so the old pointer must not be used
    // again.
    w = find(id);
    if (!w) return;
    std::vector<WindowId> kids = w->children;
    for (WindowId c : kids) updateWindow(c);
}

// Erases if asked, then returns a surface clipped to what is both invalid and visible. paintRect
// gets the bounds of that clip in client coordinates. A missing window gets an empty clip, so
// callers need no special case.
plat::DrawContext beginPaint(WindowId id, Rect* paintRect) {
    State& s = state();
    Win* w = find(id);
    if (w && w->erase) {
        // Cleared before the call, so that a beginPaint inside the erase handler does not start
        // another erase.
        w->erase = false;
        callProc(id, WM_ERASEBKGND, 0, 0);
        w = find(id);
    }
    if (!w) {
        if (paintRect) *paintRect = {};
        return plat::DrawContext(s.screen, {0, 0}, plat::Region{});
    }
    Point o = screenOrigin(*w);
    plat::Region clip = visibleRegion(id).intersected(w->invalid.offsetBy(o.x, o.y));
    // Without this peekMessage would offer WM_PAINT for the window again and again. Covered parts
    // are dropped as well; exposeScreenArea marks them anew when they come into view.
    w->invalid = {};
    if (paintRect) *paintRect = clip.empty() ? Rect{} : clip.bounds().offset(-o.x, -o.y);
    if (!clip.empty()) markScreenDirty(clip.bounds());
    return plat::DrawContext(s.screen, o, clip);
}

void endPaint(WindowId) {
    // The paint's area was marked for upload when it began; nothing is held between the two.
}

// Draws outside WM_PAINT: the clip is all that shows of the window, and its invalid region stays
// as it is.
plat::DrawContext windowDC(WindowId id) {
    State& s = state();
    Win* w = find(id);
    if (!w) return plat::DrawContext(s.screen, {0, 0}, plat::Region{});
    plat::Region clip = visibleRegion(id);
    // The area is marked now, before the caller draws. Drawing done after those rectangles have
    // been taken needs a mark of its own.
    if (!clip.empty()) markScreenDirty(clip.bounds());
    return plat::DrawContext(s.screen, screenOrigin(*w), clip);
}

Surface& screen() { return state().screen; }

void initScreen(int width, int height) {
    State& s = state();
    // Replaces the pixels inside the same Surface object, so a reference from screen() stays valid
    // while a pointer to its old rows does not.
    s.screen = Surface(width, height, 0);
    // The old rectangles belong to the former size and could lie outside the new picture.
    s.dirty.clear();
    markScreenDirty(s.screen.bounds());
    for (WindowId p : s.popups) invalidateTree(p);
}

void markScreenDirty(Rect r) {
    State& s = state();
    r = intersect(r, s.screen.bounds());
    if (r.empty()) return;
    // Fold in every rectangle worth folding, until none is; with the list full, the one
    // it grows least is folded in anyway. Each fold takes one out, so this ends.
    for (;;) {
        size_t fold = s.dirty.size();
        for (size_t i = 0; i < s.dirty.size() && fold == s.dirty.size(); ++i)
            if (worthFolding(s.dirty[i], r)) fold = i;
        if (fold == s.dirty.size() && s.dirty.size() >= MAX_DIRTY_RECTS) {
            int64_t least = INT64_MAX;
            for (size_t i = 0; i < s.dirty.size(); ++i) {
                const int64_t growth = areaOf(unite(s.dirty[i], r)) - areaOf(s.dirty[i]);
                if (growth < least) {
                    least = growth;
                    fold = i;
                }
            }
        }
        if (fold == s.dirty.size()) break;
        r = unite(r, s.dirty[fold]);
        s.dirty.erase(s.dirty.begin() + long(fold));
    }
    s.dirty.push_back(r);
}

// Hands the list over and leaves it empty, so the caller must show these areas; they are not
// reported again.
std::vector<Rect> takeDirtyRects() {
    std::vector<Rect> out;
    out.swap(state().dirty);
    return out;
}

// waitMessage asks this to decide whether it must wake in time for the next present.
bool screenDirty() { return !state().dirty.empty(); }

}  // namespace wm
