// The single-line edit field: typing with a length limit, a selection, a caret, and the
// text scrolled sideways to keep the caret in view.
#include <algorithm>

#include "platform/sound/beep.h"
#include "platform/controls/controls.h"
#include "platform/controls/controls_state.h"

namespace ui {

using detail::ControlState;
using detail::stateOf;

namespace {

// Runs the edit field as one message procedure over its ControlState: editProc turns keys and
// mouse messages into either a caret move or a replacement of the selection, and paintEdit draws
// from the same state. Text edits go through replaceSelection and then changed, which updates the
// window text, scrolls, repaints and tells the parent. Caret moves go through moveCaret, which
// scrolls and repaints but sends no notice. Selection positions count characters from 0 to the
// text length, and the anchor may lie on either side of the caret.
constexpr int MARGIN = 3;  // sunken edge and a pixel of air before the text

int selLow(const ControlState& s) { return std::min(s.selStart, s.selEnd); }
int selHigh(const ControlState& s) { return std::max(s.selStart, s.selEnd); }

// Measures the first characters as one prefix, so the result is also the offset of the caret
// boundary after them. Without a font every width is 0.
int textWidth(const ControlState& s, int chars) {
    return s.font ? s.font->measure(std::string_view(s.text).substr(0, size_t(chars))).cx : 0;
}

// The character boundary nearest to client x.
int indexAt(const ControlState& s, int x) {
    // Undoes the offset used for painting: with scrollX at 40, a click at x 13 aims 13 - 3 + 40 =
    // 50 pixels into the text.
    int target = x - MARGIN + s.scrollX;
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i <= int(s.text.size()); ++i) {
        int d = std::abs(textWidth(s, i) - target);
        if (d < bestDist) bestDist = d, best = i;
    }
    return best;
}

// Scrolls so the caret stays inside the field.
void keepCaretVisible(wm::WindowId w, ControlState& s) {
    const int room = std::max(1, wm::clientRect(w).width() - 2 * MARGIN);
    const int caretX = textWidth(s, s.selEnd);
    // Jumps a third of the field further than needed so that typing does not scroll at each key.
    // With room 90 and the caret at 200, scrollX becomes 200 - 90 + 30 = 140 and the caret sits 60
    // pixels in.
    if (caretX - s.scrollX > room) s.scrollX = caretX - room + room / 3;
    if (caretX < s.scrollX) s.scrollX = std::max(0, caretX - room / 3);
    // After a deletion the text may end short of the right edge while its start is still scrolled
    // off; this pulls it back until the end touches the edge or the start shows.
    if (s.scrollX > 0 && textWidth(s, int(s.text.size())) - s.scrollX < room)
        s.scrollX = std::max(0, textWidth(s, int(s.text.size())) - room);
}

void changed(wm::WindowId w, ControlState& s) {
    wm::setWindowText(w, s.text);
    keepCaretVisible(w, s);
    wm::invalidateRect(w);
    // The notice goes last, so a parent that reads the field in its handler finds the new text.
    detail::notifyParent(w, EN_CHANGE);
}

// Replaces the selection with `piece`, cut to what the limit leaves room for. A piece
// that does not fit at all is refused with a beep.
void replaceSelection(wm::WindowId w, ControlState& s, const std::string& piece) {
    const int lo = selLow(s), hi = selHigh(s);
    // The selected characters are about to go, so they count as free: with limit 10, ten
    // characters and three of them selected, room is 3.
    const int room = s.limit - (int(s.text.size()) - (hi - lo));
    // An empty piece passes even without room, because deleting is done by replacing with nothing.
    if (room <= 0 && !piece.empty()) {
        wm::beep(0);
        return;
    }
    // Room can be negative when the limit was lowered below the present length; converted to
    // size_t unclamped it would become a huge count.
    std::string put = piece.substr(0, size_t(std::max(0, room)));
    s.text.replace(size_t(lo), size_t(hi - lo), put);
    s.selStart = s.selEnd = lo + int(put.size());
    changed(w, s);
}

void paintEdit(wm::WindowId w, plat::DrawContext& dc, const ControlState& s) {
    Rect r = wm::clientRect(w);
    const bool enabled = wm::isWindowEnabled(w);
    const bool readOnly = (s.style & CTL_READONLY) != 0;
    const bool focused = wm::focus() == w;
    drawSunkenEdge(dc, r);
    Rect inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    dc.fillRect(inside, enabled && !readOnly ? HIGHLIGHT_COLOUR : FACE_COLOUR);
    // Scrolled text starts left of the field, so the clip is what keeps it off the sunken edge.
    dc.intersectClipRect(inside);
    dc.setFont(s.font);
    dc.setBkMode(plat::TRANSPARENT);
    const int lineH = dc.textMetrics().height;
    const int y = inside.top + std::max(0, (inside.height() - lineH) / 2);
    const int x0 = MARGIN - s.scrollX;
    dc.setTextColour(enabled ? DARK_SHADOW_COLOUR : GRAY_TEXT_COLOUR);
    dc.textOut(x0, y, s.text);
    // The selected part is drawn a second time over the full text, placed by the same prefix
    // widths so that the letters line up.
    if (focused && selLow(s) != selHigh(s)) {
        const int a = x0 + textWidth(s, selLow(s)), b = x0 + textWidth(s, selHigh(s));
        dc.fillRect({a, y, b, y + lineH}, SELECTION_COLOUR);
        dc.setTextColour(HIGHLIGHT_COLOUR);
        dc.textOut(a, y, std::string_view(s.text).substr(size_t(selLow(s)), size_t(selHigh(s) - selLow(s))));
    }
    if (focused) {
        const int cx = x0 + textWidth(s, s.selEnd);
        dc.fillRect({cx, y, cx + 1, y + lineH}, DARK_SHADOW_COLOUR);
    }
}

// Without extend both ends land on the new position; with it only selEnd moves and selStart stays
// as the anchor. The clamp lets callers pass one step beyond either end.
void moveCaret(wm::WindowId w, ControlState& s, int to, bool extend) {
    to = std::clamp(to, 0, int(s.text.size()));
    if (!extend && s.selStart != s.selEnd) {
        s.selStart = s.selEnd = to;
    } else {
        s.selEnd = to;
        if (!extend) s.selStart = to;
    }
    keepCaretVisible(w, s);
    wm::invalidateRect(w);
}

}  // namespace

namespace detail {

intptr_t editProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    // Has to run before stateOf, since on WM_CREATE this call is what attaches the state to the
    // window.
    if (adoptState(w, msg, lp)) return 0;
    ControlState* sp = stateOf(w);
    if (!sp) return wm::defaultWindowProc(w, msg, wp, lp);
    ControlState& s = *sp;
    const bool readOnly = (s.style & CTL_READONLY) != 0;
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(w);
            paintEdit(w, dc, s);
            wm::endPaint(w);
            return 0;
        }
        case wm::WM_LBUTTONDOWN:
            if (!wm::isWindowEnabled(w)) return 0;
            wm::setFocus(w);
            moveCaret(w, s, indexAt(s, wm::makePoint(lp).x), (wp & wm::MK_SHIFT) != 0);
            s.selecting = true;
            // Capture keeps mouse moves coming when the pointer leaves the field; indexAt then
            // gives the nearest end of the text and moveCaret scrolls along.
            wm::setCapture(w);
            return 0;
        case wm::WM_MOUSEMOVE:
            if (s.selecting) moveCaret(w, s, indexAt(s, wm::makePoint(lp).x), true);
            return 0;
        case wm::WM_LBUTTONUP:
            if (s.selecting) {
                s.selecting = false;
                wm::releaseCapture();
            }
            return 0;
        case wm::WM_CHAR: {
            const auto c = static_cast<unsigned char>(wp);
            if (readOnly) return 0;
            if (c == 8) {  // Backspace
                // With nothing selected, the character before the caret is selected first so that
                // one replacement serves both cases. At position 0 nothing is selected and no
                // change is reported.
                if (s.selStart == s.selEnd && s.selEnd > 0) s.selStart = s.selEnd - 1;
                if (s.selStart != s.selEnd) replaceSelection(w, s, "");
                return 0;
            }
            if (c < 32 || c == 127) return 0;  // Enter, Tab, Escape and the like belong to the dialog
            replaceSelection(w, s, std::string(1, char(c)));
            return 0;
        }
        case wm::WM_SYSCHAR: offerDialogChar(w, char(wp)); return 0;
        case wm::WM_KEYDOWN: {
            const bool shift = wm::keyState(wm::VK_SHIFT);
            switch (int(wp)) {
                // Arrows count from the caret, not from the selection's edge: with 2 to 5 selected
                // and the caret at 5, plain Left drops the selection and goes to 4.
                case wm::VK_LEFT: moveCaret(w, s, s.selEnd - 1, shift); return 0;
                case wm::VK_RIGHT: moveCaret(w, s, s.selEnd + 1, shift); return 0;
                case wm::VK_HOME: moveCaret(w, s, 0, shift); return 0;
                case wm::VK_END: moveCaret(w, s, int(s.text.size()), shift); return 0;
                case wm::VK_DELETE:
                    if (readOnly) return 0;
                    if (s.selStart == s.selEnd && s.selEnd < int(s.text.size())) s.selStart = s.selEnd + 1;
                    if (s.selStart != s.selEnd) replaceSelection(w, s, "");
                    return 0;
                default: offerDialogKey(w, int(wp)); return 0;
            }
        }
        case wm::WM_SETFOCUS:
        case wm::WM_KILLFOCUS:
        case wm::WM_ENABLE:
            wm::invalidateRect(w);
            return 0;
        // Ends the drag when the capture goes elsewhere; otherwise later mouse moves would go on
        // selecting with no button held.
        case wm::WM_CAPTURECHANGED:
            s.selecting = false;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

}  // namespace detail

void setEditLimit(wm::WindowId w, int maxChars) {
    ControlState* s = stateOf(w);
    if (!s || s->kind != ControlKind::Edit) return;
    // Zero or less restores the default limit. Text already in the field is not cut; the limit is
    // applied at the next replacement.
    s->limit = maxChars > 0 ? maxChars : 32767;
}

int editLimit(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? s->limit : 0;
}

void setEditSelection(wm::WindowId w, int start, int end) {
    ControlState* s = stateOf(w);
    if (!s || s->kind != ControlKind::Edit) return;
    const int n = int(s->text.size());
    s->selStart = std::clamp(start, 0, n);
    // A negative end means the end of the text, so 0 and -1 select everything and leave the caret
    // last.
    s->selEnd = end < 0 ? n : std::clamp(end, 0, n);
    keepCaretVisible(w, *s);
    wm::invalidateRect(w);
}

std::pair<int, int> editSelection(wm::WindowId w) {
    ControlState* s = stateOf(w);
    if (!s) return {0, 0};
    return {selLow(*s), selHigh(*s)};
}

}  // namespace ui
