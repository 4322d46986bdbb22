// The list box: rows of text, one selected, sorted or in the order added, with tab stops
// and a vertical scroll bar; clicks and double clicks are reported to the parent.
#include <algorithm>
#include <cctype>

#include "platform/controls/controls.h"
#include "platform/controls/controls_state.h"
#include "platform/controls/dialog.h"

namespace ui {

using detail::ControlState;
using detail::stateOf;

namespace {

// Shows rows of text starting at the row in top and keeps one selected row, or -1 for none.
// listProc turns clicks, keys and thumb drags into calls to select, which moves the selection and
// may tell the parent, or setTop, which clamps the scroll position. The layout of rows and scroll
// bar is worked out afresh at each use, so painting and hit testing agree. The public functions at
// the end change the same state without notifying the parent.
constexpr int BORDER = 2;
constexpr int SCROLL_W = 16;

bool hasBar(const ControlState& s) { return (s.style & CTL_VSCROLL) != 0; }

// The bar's width is taken off whenever the style asks for a bar, even if all rows fit, so the
// rows keep their width as the list grows.
Rect rowsArea(wm::WindowId w, const ControlState& s) {
    Rect r = wm::clientRect(w);
    return {r.left + BORDER, r.top + BORDER, r.right - BORDER - (hasBar(s) ? SCROLL_W : 0), r.bottom - BORDER};
}

// Counts whole rows only: 100 pixels at 13 a row give 7, though painting shows part of an eighth.
// At least 1, so paging still works in a very low box.
int visibleRows(wm::WindowId w, const ControlState& s) {
    return std::max(1, rowsArea(w, s).height() / detail::listRowHeight(s));
}

// The last scroll position that still fills the box: 20 rows with 7 visible give 13.
int maxTop(wm::WindowId w, const ControlState& s) {
    return std::max(0, int(s.rows.size()) - visibleRows(w, s));
}

void setTop(wm::WindowId w, ControlState& s, int top) {
    top = std::clamp(top, 0, maxTop(w, s));
    if (top != s.top) {
        s.top = top;
        wm::invalidateRect(w);
    }
}

void scrollIntoView(wm::WindowId w, ControlState& s, int row) {
    if (row < 0) return;
    // Scrolls no further than needed. With 7 rows visible from 0, asking for row 9 sets top to 9 -
    // 7 + 1 = 3, which makes it the bottom row.
    if (row < s.top) setTop(w, s, row);
    else if (row >= s.top + visibleRows(w, s)) setTop(w, s, row - visibleRows(w, s) + 1);
}

// The scroll bar's parts.
struct Bar {
    Rect all, up, down, track, thumb;
    bool active = false;  // more rows than fit
};

// Lays out the whole bar in client coordinates. The thumb is set only when more rows exist than
// fit and the arrows leave some track between them.
Bar barOf(wm::WindowId w, const ControlState& s) {
    Bar b;
    Rect r = wm::clientRect(w);
    b.all = {r.right - BORDER - SCROLL_W, r.top + BORDER, r.right - BORDER, r.bottom - BORDER};
    // In a box too low for two full arrows they share the height, leaving at most one pixel of
    // track.
    const int arrow = std::min(SCROLL_W, b.all.height() / 2);
    b.up = {b.all.left, b.all.top, b.all.right, b.all.top + arrow};
    b.down = {b.all.left, b.all.bottom - arrow, b.all.right, b.all.bottom};
    b.track = {b.all.left, b.up.bottom, b.all.right, b.down.top};
    const int total = int(s.rows.size()), shown = visibleRows(w, s);
    b.active = total > shown;
    if (b.active && b.track.height() > 0) {
        // The thumb takes the share of the track that the visible rows take of all rows: a track
        // of 100 with 7 of 20 rows shown gives 35. The minimum of 8 keeps it large enough to grab
        // in long lists.
        int len = std::max(8, b.track.height() * shown / total);
        len = std::min(len, b.track.height());
        int span = b.track.height() - len;
        // Maps top onto the free travel so that the last position puts the thumb exactly at the
        // end: with span 65 and maxTop 13, top 6 gives 30 and top 13 gives 65.
        int pos = maxTop(w, s) ? span * s.top / maxTop(w, s) : 0;
        b.thumb = {b.all.left, b.track.top + pos, b.all.right, b.track.top + pos + len};
    }
    return b;
}

void drawArrow(plat::DrawContext& dc, Rect r, bool up, bool enabled, bool pressed) {
    dc.fillRect(r, FACE_COLOUR);
    if (pressed) dc.frameRect(r, SHADOW_COLOUR);
    else drawRaisedEdge(dc, r);
    const int cx = (r.left + r.right) / 2 - 1 + (pressed ? 1 : 0);
    const int cy = (r.top + r.bottom) / 2 - 2 + (pressed ? 1 : 0);
    auto triangle = [&](int dx, int dy, Colour c) {
        for (int i = 0; i < 4; ++i) {
            int y = up ? cy + i : cy + 3 - i;
            dc.fillRect({cx - i + dx, y + dy, cx + i + 1 + dx, y + 1 + dy}, c);
        }
    };
    if (enabled) {
        triangle(0, 0, DARK_SHADOW_COLOUR);
    } else {
        // The light copy, one pixel down and to the right, has to be drawn first so that the gray
        // one covers it and leaves only an engraved edge.
        triangle(1, 1, HIGHLIGHT_COLOUR);
        triangle(0, 0, GRAY_TEXT_COLOUR);
    }
}

void drawRow(plat::DrawContext& dc, const ControlState& s, const std::string& text, Rect r) {
    // Tabs move to the next stop; without stops set, every 32 dialog units.
    const int defaultStop = dialogUnitsToPixels({32, 0, 0, 0}).left;
    int x = r.left + 2;
    size_t start = 0;
    int field = 0;
    while (start <= text.size()) {
        // Tabs split the row only when the style asks for it; otherwise the text is drawn in one
        // piece, tabs included.
        size_t tab = (s.style & CTL_TABSTOPS) ? text.find('\t', start) : std::string::npos;
        std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        dc.textOut(x, r.top, part);
        if (tab == std::string::npos) break;
        // Measured from where the row's text begins, the same origin the stops are counted from.
        int used = x + dc.measureText(part).cx - (r.left + 2);
        int next = 0;
        if (!s.tabStopsPx.empty()) {
            // One stop repeats; several are used in turn, then every default stop.
            if (s.tabStopsPx.size() == 1) {
                int step = std::max(1, s.tabStopsPx[0]);
                // Goes strictly beyond the used width: with a step of 50, text ending at 49
                // continues at 50, but text ending at 50 continues at 100.
                next = (used / step + 1) * step;
            } else {
                next = -1;
                // Takes the first stop beyond the text, so the stops have to be in ascending
                // order. With 40 and 90, text ending at 40 goes to 90, and text ending at 95 falls
                // back to the default stops.
                for (int stop : s.tabStopsPx)
                    if (stop > used) {
                        next = stop;
                        break;
                    }
                if (next < 0) next = (used / defaultStop + 1) * defaultStop;
            }
        } else {
            next = (used / defaultStop + 1) * defaultStop;
        }
        x = r.left + 2 + next;
        start = tab + 1;
        ++field;
    }
}

void paintList(wm::WindowId w, plat::DrawContext& dc, const ControlState& s) {
    Rect r = wm::clientRect(w);
    const bool enabled = wm::isWindowEnabled(w);
    const bool focused = wm::focus() == w;
    drawSunkenEdge(dc, r);
    Rect area = rowsArea(w, s);
    dc.fillRect(area, enabled ? HIGHLIGHT_COLOUR : FACE_COLOUR);
    dc.setFont(s.font);
    dc.setBkMode(plat::TRANSPARENT);
    const int h = detail::listRowHeight(s);
    {
        // The clip is set on a copy that lasts for this block; the bar lies outside the row area
        // and is drawn later through dc itself.
        plat::DrawContext rows = dc;
        rows.intersectClipRect(area);
        for (int i = s.top; i < int(s.rows.size()); ++i) {
            Rect rr{area.left, area.top + (i - s.top) * h, area.right, area.top + (i - s.top + 1) * h};
            // Stops at the first row wholly below the area, so a last row that fits only partly is
            // still drawn and clipped.
            if (rr.top >= area.bottom) break;
            const bool sel = i == s.selection;
            if (sel) rows.fillRect(rr, SELECTION_COLOUR);
            rows.setTextColour(!enabled ? GRAY_TEXT_COLOUR : sel ? HIGHLIGHT_COLOUR : DARK_SHADOW_COLOUR);
            drawRow(rows, s, s.rows[size_t(i)], rr);
            if (sel && focused) rows.drawFocusRect(rr);
        }
        // With no row selected, the frame goes around the first row's place so that the focus can
        // still be seen.
        if (focused && s.selection < 0 && !s.rows.empty())
            rows.drawFocusRect({area.left, area.top, area.right, area.top + h});
    }
    if (hasBar(s)) {
        Bar b = barOf(w, s);
        dc.fillRect(b.track, rgb(224, 224, 224));
        drawArrow(dc, b.up, true, b.active && enabled, false);
        drawArrow(dc, b.down, false, b.active && enabled, false);
        if (b.active && !b.thumb.empty()) {
            dc.fillRect(b.thumb, FACE_COLOUR);
            drawRaisedEdge(dc, b.thumb);
        }
    }
}

// The row may be out of range: it is clamped to the list, and in an empty list every value becomes
// -1. The parent hears of it only if the caller asks, the style has CTL_NOTIFY and the row really
// changed. The notice comes last, so its handler already reads the new selection.
void select(wm::WindowId w, ControlState& s, int row, bool notify) {
    row = std::clamp(row, -1, int(s.rows.size()) - 1);
    const bool changedSel = row != s.selection;
    s.selection = row;
    scrollIntoView(w, s, row);
    wm::invalidateRect(w);
    if (changedSel && notify && (s.style & CTL_NOTIFY)) detail::notifyParent(w, LBN_SELCHANGE);
}

// Gives -1 for the border, the bar and the blank space below the last row.
int rowAt(wm::WindowId w, const ControlState& s, Point p) {
    Rect area = rowsArea(w, s);
    if (!area.contains(p)) return -1;
    int row = s.top + (p.y - area.top) / detail::listRowHeight(s);
    return row < int(s.rows.size()) ? row : -1;
}

// Orders without regard to case. The casts matter because tolower is undefined for negative char
// values, which letters beyond ASCII can have.
bool rowLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void barClick(wm::WindowId w, ControlState& s, Point p) {
    Bar b = barOf(w, s);
    if (!b.active) return;
    // Arrows move by one row and the track by a full page towards the click; setTop clamps, so no
    // limits are checked here.
    if (b.up.contains(p)) setTop(w, s, s.top - 1);
    else if (b.down.contains(p)) setTop(w, s, s.top + 1);
    else if (b.thumb.contains(p)) {
        // Remembers where within the thumb it was grabbed, so it does not jump under the pointer.
        // A value of 0 or more also marks the drag as running.
        s.dragThumb = p.y - b.thumb.top;
        s.dragStartTop = s.top;
        wm::setCapture(w);
    } else if (p.y < b.thumb.top) setTop(w, s, s.top - visibleRows(w, s));
    else setTop(w, s, s.top + visibleRows(w, s));
}

void dragThumb(wm::WindowId w, ControlState& s, Point p) {
    Bar b = barOf(w, s);
    const int span = b.track.height() - b.thumb.height();
    // A thumb that fills its track has no travel, and the division below would be by zero.
    if (span <= 0) return;
    int pos = std::clamp(p.y - s.dragThumb - b.track.top, 0, span);
    // The reverse of the thumb placement in barOf, rounded to the nearest row: with span 65 and
    // maxTop 13, position 33 gives (429 + 32) / 65 = 7.
    setTop(w, s, (pos * maxTop(w, s) + span / 2) / span);
}

}  // namespace

namespace detail {

// Used as a divisor for visible rows and hit testing, so it must not fall below 1.
int listRowHeight(const ControlState& s) { return s.font ? std::max(1, s.font->metrics().height) : 13; }

intptr_t listProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (adoptState(w, msg, lp)) return 0;
    ControlState* sp = stateOf(w);
    if (!sp) return wm::defaultWindowProc(w, msg, wp, lp);
    ControlState& s = *sp;
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(w);
            paintList(w, dc, s);
            wm::endPaint(w);
            return 0;
        }
        case wm::WM_LBUTTONDOWN:
        // A double click is first treated as a press: on the bar it scrolls once more, and on a
        // row it selects before LBN_DBLCLK is sent, so the parent can read the selection to learn
        // which row was meant.
        case wm::WM_LBUTTONDBLCLK: {
            if (!wm::isWindowEnabled(w)) return 0;
            wm::setFocus(w);
            Point p = wm::makePoint(lp);
            if (hasBar(s) && barOf(w, s).all.contains(p)) {
                barClick(w, s, p);
                return 0;
            }
            int row = rowAt(w, s, p);
            if (row < 0) return 0;
            select(w, s, row, true);
            if (msg == wm::WM_LBUTTONDBLCLK && (s.style & CTL_NOTIFY)) notifyParent(w, LBN_DBLCLK);
            return 0;
        }
        case wm::WM_MOUSEMOVE:
            if (s.dragThumb >= 0) dragThumb(w, s, wm::makePoint(lp));
            return 0;
        case wm::WM_LBUTTONUP:
            if (s.dragThumb >= 0) {
                s.dragThumb = -1;
                wm::releaseCapture();
            }
            return 0;
        // Without the capture the button's release may go unseen, so the drag ends here too.
        case wm::WM_CAPTURECHANGED:
            s.dragThumb = -1;
            return 0;
        case wm::WM_SYSCHAR: offerDialogChar(w, char(wp)); return 0;
        case wm::WM_KEYDOWN: {
            const int page = visibleRows(w, s);
            const int last = int(s.rows.size()) - 1;
            const int cur = s.selection;
            switch (int(wp)) {
                // With nothing selected cur is -1, so both Up and Down go to row 0. In an empty
                // list select clamps the result back to -1.
                case wm::VK_UP: select(w, s, std::max(0, cur - 1), true); return 0;
                case wm::VK_DOWN: select(w, s, std::min(last, cur + 1), true); return 0;
                // A page is one row less than what is visible, which keeps a row of context: from
                // 10 with 7 visible, Page Up goes to 4. Page Down counts a missing selection as
                // row 0 and goes to 6.
                case wm::VK_PRIOR: select(w, s, std::max(0, cur - page + 1), true); return 0;
                case wm::VK_NEXT: select(w, s, std::min(last, std::max(0, cur) + page - 1), true); return 0;
                case wm::VK_HOME: select(w, s, last >= 0 ? 0 : -1, true); return 0;
                case wm::VK_END: select(w, s, last, true); return 0;
                default: offerDialogKey(w, int(wp)); return 0;
            }
        }
        case wm::WM_SETFOCUS:
        case wm::WM_KILLFOCUS:
        case wm::WM_ENABLE:
        case wm::WM_SIZE:
            wm::invalidateRect(w);
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

}  // namespace detail

int listAddString(wm::WindowId w, const std::string& text) {
    ControlState* s = stateOf(w);
    if (!s || s->kind != ControlKind::ListBox) return LB_ERR;
    size_t at = s->rows.size();
    // The search relies on the rows already being in rowLess order. An equal text goes after those
    // present: adding "Bob" to "Ann", "bob" puts it at 2.
    if (s->style & CTL_SORT)
        at = size_t(std::upper_bound(s->rows.begin(), s->rows.end(), text, rowLess) - s->rows.begin());
    s->rows.insert(s->rows.begin() + long(at), text);
    // Keeps the same text selected when a row goes in at or before it: with 3 selected, an insert
    // at 2 or 3 makes it 4.
    if (s->selection >= int(at)) ++s->selection;
    wm::invalidateRect(w);
    return int(at);
}

void listReset(wm::WindowId w) {
    ControlState* s = stateOf(w);
    if (!s || s->kind != ControlKind::ListBox) return;
    s->rows.clear();
    s->selection = -1;
    s->top = 0;
    wm::invalidateRect(w);
}

int listCount(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s && s->kind == ControlKind::ListBox ? int(s->rows.size()) : LB_ERR;
}

std::string listText(wm::WindowId w, int index) {
    ControlState* s = stateOf(w);
    if (!s || index < 0 || index >= int(s->rows.size())) return "";
    return s->rows[size_t(index)];
}

int listSetSelection(wm::WindowId w, int index) {
    ControlState* s = stateOf(w);
    if (!s || s->kind != ControlKind::ListBox) return LB_ERR;
    // Both -1 and an index out of range clear the selection, but only -1 counts as success and
    // returns 0.
    if (index < -1 || index >= int(s->rows.size())) {
        select(w, *s, -1, false);
        return index == -1 ? 0 : LB_ERR;
    }
    select(w, *s, index, false);
    return index;
}

int listSelection(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s && s->selection >= 0 ? s->selection : LB_ERR;
}

void listSetTabStops(wm::WindowId w, const std::vector<int>& stops) {
    ControlState* s = stateOf(w);
    if (!s) return;
    s->tabStopsPx.clear();
    // Stops come in dialog units and are kept in pixels. An empty list of stops brings back the
    // default spacing.
    for (int du : stops) s->tabStopsPx.push_back(dialogUnitsToPixels({du, 0, 0, 0}).left);
    wm::invalidateRect(w);
}

int listTopIndex(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? s->top : 0;
}

int listVisibleRows(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? visibleRows(w, *s) : 0;
}

int listRowAt(wm::WindowId w, Point client) {
    ControlState* s = stateOf(w);
    return s ? rowAt(w, *s, client) : -1;
}

}  // namespace ui
