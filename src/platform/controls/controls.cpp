// The controls' shared machinery and the button, label and group box controls.
#include "platform/controls/controls.h"

#include <map>

#include "platform/sound/beep.h"
#include "platform/controls/controls_state.h"
#include "platform/controls/dialog.h"

namespace ui {

const char* const BUTTON_CLASS = "Vesk_Button";
const char* const EDIT_CLASS = "Vesk_Edit";
const char* const LISTBOX_CLASS = "Vesk_ListBox";
const char* const STATIC_CLASS = "Vesk_Static";

namespace detail {

namespace {

// The one owner of every control's state, keyed by window. A window counts as a control exactly
// while it has an entry here, from WM_CREATE to WM_DESTROY.
std::map<wm::WindowId, std::unique_ptr<ControlState>>& states() {
    static std::map<wm::WindowId, std::unique_ptr<ControlState>> s;
    return s;
}

}  // namespace

bool adopted(const ControlState* s) {
    for (auto& [id, st] : states())
        if (st.get() == s) return true;
    return false;
}

// Lends a pointer and keeps ownership. It dies with the window's WM_DESTROY, so don't keep it
// across a call that may destroy the window, such as a notification to the parent.
ControlState* stateOf(wm::WindowId w) {
    auto it = states().find(w);
    return it == states().end() ? nullptr : it->second.get();
}

void notifyParent(wm::WindowId w, unsigned code) {
    wm::WindowId parent = wm::parentOf(w);
    if (!parent) return;
    wm::sendMessage(parent, wm::WM_COMMAND, wm::makeWParam(unsigned(wm::controlIdOf(w)), code), w);
}

// Removes the mark of the shortcut letter: "&Open" gives "Open", "A && B" gives "A & B", and a
// lone "&" at the end is dropped.
std::string stripPrefix(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out += text[i];
    }
    return out;
}

// Creation hands the new state in through WM_CREATE's lparam; destruction drops it.
intptr_t adoptState(wm::WindowId w, unsigned msg, intptr_t lp) {
    if (msg == wm::WM_CREATE) {
        // The map takes ownership of the pointer createControl released. Answering 1 tells the
        // window procedure that the message is done with.
        states()[w].reset(reinterpret_cast<ControlState*>(lp));
        return 1;
    }
    if (msg == wm::WM_DESTROY) {
        states().erase(w);
        return 1;
    }
    return 0;
}

}  // namespace detail

using detail::ControlState;
using detail::stateOf;

namespace {

bool isButtonKind(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}

unsigned prefixFlag(const ControlState& s) { return (s.style & CTL_NOPREFIX) ? plat::DT_NOPREFIX : 0; }

// Checks a radio button and clears every other radio button of its group: the run of
// siblings from the group's first control (CTL_GROUP) up to the next group.
void checkInGroup(wm::WindowId w) {
    std::vector<wm::WindowId> siblings = dialogControlOrder(wm::parentOf(w));
    size_t me = 0;
    while (me < siblings.size() && siblings[me] != w) ++me;
    if (me == siblings.size()) return;
    // Walks back to the group's first control, or to the first sibling when none is marked. With
    // A, B, C, D where A and D carry CTL_GROUP, a click on C walks back to A; the loop below then
    // clears A and B, checks C and stops at D.
    size_t first = me;
    while (first > 0) {
        ControlState* s = stateOf(siblings[first]);
        if (s && (s->style & CTL_GROUP)) break;
        --first;
    }
    for (size_t i = first; i < siblings.size(); ++i) {
        ControlState* s = stateOf(siblings[i]);
        // The first control carries CTL_GROUP itself, so the test skips it; otherwise the loop
        // would end before doing anything.
        if (i > first && s && (s->style & CTL_GROUP)) break;
        if (s && s->kind == ControlKind::RadioButton) setCheck(siblings[i], siblings[i] == w ? 1 : 0);
    }
}

// What a click does to the button itself, then the notification.
void buttonClicked(wm::WindowId w) {
    ControlState* s = stateOf(w);
    if (!s) return;
    if (s->kind == ControlKind::CheckBox) setCheck(w, s->check ? 0 : 1);
    if (s->kind == ControlKind::RadioButton) checkInGroup(w);
    // Comes last: the parent then reads the new check state, and s is not touched after a handler
    // that may have destroyed the window.
    detail::notifyParent(w, BN_CLICKED);
}

void paintPushButton(wm::WindowId w, plat::DrawContext& dc, const ControlState& s) {
    Rect r = wm::clientRect(w);
    const bool focused = wm::focus() == w;
    // The button Enter would press wears the dark frame: the focused push button, else the
    // default one while the focus is on no other push button.
    const wm::WindowId f = wm::focus();
    // Only a push button of the same parent takes the frame away; with the focus in an edit field
    // or a check box the default button keeps it.
    const bool otherButtonFocused = f && f != w && wm::parentOf(f) == wm::parentOf(w) && isControl(f) &&
                                    controlKind(f) == ControlKind::PushButton;
    const bool isDefault = focused || ((s.style & CTL_DEFAULT) != 0 && !otherButtonFocused);
    dc.fillRect(r, FACE_COLOUR);
    Rect inner = r;
    if (isDefault) {
        dc.frameRect(inner, DARK_SHADOW_COLOUR);
        inner = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    }
    if (s.pressed) {
        dc.frameRect(inner, SHADOW_COLOUR);
    } else {
        drawRaisedEdge(dc, inner);
    }
    const int shift = s.pressed ? 1 : 0;
    // A pressed button's label moves one pixel right and down; all four edges shift, so its box
    // keeps its size and the centring holds.
    Rect text{inner.left + 2 + shift, inner.top + 2 + shift, inner.right - 2 + shift, inner.bottom - 2 + shift};
    dc.setFont(s.font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColour(DARK_SHADOW_COLOUR);
    std::string label = wm::windowText(w);
    if (s.style & CTL_MULTILINE) {
        // One centred line per "\r" or "\n", the block centred as a whole.
        std::vector<std::string> lines(1);
        for (size_t i = 0; i < label.size(); ++i) {
            if (label[i] == '\r' || label[i] == '\n') {
                // A "\r\n" pair counts as one break, so "Yes\r\nAll" makes two lines and not
                // three.
                if (label[i] == '\r' && i + 1 < label.size() && label[i + 1] == '\n') ++i;
                lines.emplace_back();
            } else {
                lines.back() += label[i];
            }
        }
        const int lineH = dc.textMetrics().height;
        // With a text box 40 high and two lines of 13, the first starts (40 - 26) / 2 = 7 below
        // its top. Too many lines give a negative offset and spill about evenly above and below.
        int y = text.top + (text.height() - lineH * int(lines.size())) / 2;
        for (const std::string& line : lines) {
            Rect lr{text.left, y, text.right, y + lineH};
            unsigned fmt = plat::DT_CENTER | plat::DT_SINGLELINE | prefixFlag(s);
            if (wm::isWindowEnabled(w)) dc.drawText(line, lr, fmt);
            else drawGrayedText(dc, line, lr, fmt);
            y += lineH;
        }
    } else {
        unsigned fmt = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | prefixFlag(s);
        if (wm::isWindowEnabled(w)) dc.drawText(label, text, fmt);
        else drawGrayedText(dc, label, text, fmt);
    }
    if (focused) dc.drawFocusRect({inner.left + 3, inner.top + 3, inner.right - 3, inner.bottom - 3});
}

// Check boxes and radio buttons: the 13-pixel mark at the left, the text after it.
void paintCheckable(wm::WindowId w, plat::DrawContext& dc, const ControlState& s) {
    Rect r = wm::clientRect(w);
    const bool enabled = wm::isWindowEnabled(w);
    dc.fillRect(r, FACE_COLOUR);
    const int size = 13;
    const int top = (r.height() - size) / 2;
    Rect box{0, top, size, top + size};
    // The inside turns gray both when disabled and while pressed, which is the only sign of a
    // press here, as the label doesn't shift.
    const Colour inside = (enabled && !s.pressed) ? HIGHLIGHT_COLOUR : FACE_COLOUR;
    const Colour mark = enabled ? DARK_SHADOW_COLOUR : SHADOW_COLOUR;
    if (s.kind == ControlKind::CheckBox) {
        drawSunkenEdge(dc, box);
        dc.fillRect({box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}, inside);
        if (s.check) {
            // A tick of three-pixel-thick strokes inside the 9 x 9 well.
            for (int i = 0; i < 7; ++i) {
                int x = box.left + 3 + i;
                // The tops of the seven columns lie 5, 6, 7, 6, 5, 4 and 3 below the box's top:
                // down for three columns, then up for four. At 3 pixels tall they stay within rows
                // 3 to 9.
                int y = i < 3 ? box.top + 5 + i : box.top + 7 - (i - 2);
                dc.fillRect({x, y, x + 1, y + 3}, mark);
            }
        }
    } else {
        dc.setPen(plat::Pen::solid(SHADOW_COLOUR));
        dc.setBrush(plat::Brush::solid(inside));
        dc.ellipse(box.left, box.top, box.right - 1, box.bottom - 1);
        // The ring was drawn with the gray pen; the dot must be drawn without one, or it would get
        // a gray rim.
        dc.setPen(plat::Pen::null());
        if (s.check) {
            dc.setBrush(plat::Brush::solid(mark));
            dc.ellipse(box.left + 4, box.top + 4, box.left + 9, box.top + 9);
        }
    }
    dc.setFont(s.font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColour(DARK_SHADOW_COLOUR);
    std::string label = wm::windowText(w);
    Rect text{size + 4, 0, r.right, r.bottom};
    unsigned fmt = plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | prefixFlag(s);
    if (enabled) dc.drawText(label, text, fmt);
    else drawGrayedText(dc, label, text, fmt);
    if (wm::focus() == w) {
        Rect need = text;
        // Measures into need instead of drawing. Just the height and right edge of the result are
        // used, and f works out the vertical centre again: in 20 rows, text 13 high gets a frame
        // from 2 to 17.
        dc.drawText(label, need, fmt | plat::DT_CALCRECT);
        int h = need.height();
        Rect f{text.left - 1, (r.height() - h) / 2 - 1, need.right + 1, (r.height() - h) / 2 + h + 1};
        dc.drawFocusRect(intersect(f, r));
    }
}

void paintLabel(wm::WindowId w, plat::DrawContext& dc, const ControlState& s) {
    Rect r = wm::clientRect(w);
    dc.fillRect(r, FACE_COLOUR);
    Rect text = r;
    if (s.style & CTL_SUNKEN) {
        // Gray goes along the top and left first, then white along the bottom and right, so white
        // wins the two corners they share. The text area shrinks by that one pixel all round.
        dc.fillRect({r.left, r.top, r.right, r.top + 1}, SHADOW_COLOUR);
        dc.fillRect({r.left, r.top, r.left + 1, r.bottom}, SHADOW_COLOUR);
        dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, HIGHLIGHT_COLOUR);
        dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, HIGHLIGHT_COLOUR);
        text = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    unsigned fmt = prefixFlag(s);
    if (s.style & CTL_CENTER) fmt |= plat::DT_CENTER;
    else if (s.style & CTL_RIGHT) fmt |= plat::DT_RIGHT;
    fmt |= (s.style & CTL_NOWRAP) ? plat::DT_SINGLELINE : plat::DT_WORDBREAK;
    dc.setFont(s.font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColour(DARK_SHADOW_COLOUR);
    if (wm::isWindowEnabled(w)) dc.drawText(wm::windowText(w), text, fmt);
    else drawGrayedText(dc, wm::windowText(w), text, fmt);
}

void paintGroupBox(wm::WindowId w, plat::DrawContext& dc, const ControlState& s) {
    Rect r = wm::clientRect(w);
    dc.fillRect(r, FACE_COLOUR);
    dc.setFont(s.font);
    std::string label = wm::windowText(w);
    const int textH = dc.textMetrics().height;
    // Half the text height puts the line behind the middle of the caption: with 13 it runs at row
    // 6.
    const int lineY = textH / 2;
    // An etched frame: a gray line with a white one beside it.
    Rect outer{r.left, r.top + lineY, r.right - 1, r.bottom - 1};
    dc.frameRect(outer, SHADOW_COLOUR);
    dc.frameRect(outer.offset(1, 1), HIGHLIGHT_COLOUR);
    // The white inner line crosses the gray one at the top-left; put the gray back.
    dc.fillRect({outer.left, outer.top, outer.right, outer.top + 1}, SHADOW_COLOUR);
    dc.fillRect({outer.left, outer.top, outer.left + 1, outer.bottom}, SHADOW_COLOUR);
    if (!label.empty()) {
        Rect need{0, 0, r.width(), textH};
        dc.drawText(label, need, plat::DT_SINGLELINE | plat::DT_CALCRECT | prefixFlag(s));
        // Blanks the frame behind the caption with 2 pixels to spare on each side: a caption 40
        // wide is drawn from 10 to 50 on a patch from 8 to 52.
        Rect back{8, 0, 8 + need.width() + 4, textH};
        dc.fillRect(back, FACE_COLOUR);
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColour(wm::isWindowEnabled(w) ? DARK_SHADOW_COLOUR : GRAY_TEXT_COLOUR);
        dc.drawText(label, Rect{10, 0, back.right, textH}, plat::DT_SINGLELINE | prefixFlag(s));
    }
}

intptr_t buttonProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    // Runs before the state is looked up, because on WM_CREATE there is none yet. Messages that
    // arrive before creation or after destruction find no state and get the default handling.
    if (detail::adoptState(w, msg, lp)) return 0;
    ControlState* s = stateOf(w);
    if (!s) return wm::defaultWindowProc(w, msg, wp, lp);
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(w);
            if (s->kind == ControlKind::PushButton) paintPushButton(w, dc, *s);
            else paintCheckable(w, dc, *s);
            wm::endPaint(w);
            return 0;
        }
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK:
            if (!wm::isWindowEnabled(w)) return 0;
            wm::setFocus(w);
            // Capture keeps mouse messages coming when the pointer leaves the button, so the
            // release is seen wherever it happens. tracking means the mouse button is held since a
            // press here; pressed is how the button is drawn.
            wm::setCapture(w);
            s->tracking = true;
            s->pressed = true;
            wm::invalidateRect(w);
            return 0;
        case wm::WM_MOUSEMOVE:
            if (s->tracking) {
                bool inside = wm::clientRect(w).contains(wm::makePoint(lp));
                if (inside != s->pressed) {
                    s->pressed = inside;
                    wm::invalidateRect(w);
                }
            }
            return 0;
        case wm::WM_LBUTTONUP:
            if (s->tracking) {
                const bool inside = wm::clientRect(w).contains(wm::makePoint(lp));
                // Cleared before releaseCapture, so a WM_CAPTURECHANGED it causes finds nothing to
                // cancel. inside was read first and decides the click: a release outside calls it
                // off.
                s->tracking = false;
                s->pressed = false;
                wm::releaseCapture();
                wm::invalidateRect(w);
                if (inside) buttonClicked(w);
            }
            return 0;
        case wm::WM_CAPTURECHANGED:
            if (s->tracking && wm::capture() != w) {
                s->tracking = false;
                s->pressed = false;
                wm::invalidateRect(w);
            }
            return 0;
        case wm::WM_KEYDOWN:
            if (wp == wm::VK_SPACE) {
                // A held key sends WM_KEYDOWN again and again; the flag lets only the first one
                // through. The click itself waits for the key's release.
                if (!s->spaceDown) {
                    s->spaceDown = true;
                    s->pressed = true;
                    wm::invalidateRect(w);
                }
                return 0;
            }
            detail::offerDialogKey(w, int(wp));
            return 0;
        case wm::WM_CHAR:
        case wm::WM_SYSCHAR:
            detail::offerDialogChar(w, char(wp));
            return 0;
        case wm::WM_KEYUP:
            if (wp == wm::VK_SPACE && s->spaceDown) {
                s->spaceDown = false;
                s->pressed = false;
                wm::invalidateRect(w);
                buttonClicked(w);
            }
            return 0;
        case wm::WM_SETFOCUS:
        case wm::WM_KILLFOCUS:
            // The dark frame may move between this button and the default one.
            for (wm::WindowId c : wm::childrenOf(wm::parentOf(w)))
                if (controlStyle(c) & CTL_DEFAULT) wm::invalidateRect(c);
            // Leaving with the space bar still down drops the press, so a later WM_KEYUP does not
            // click.
            if (msg == wm::WM_KILLFOCUS && s->spaceDown) s->spaceDown = s->pressed = false;
            wm::invalidateRect(w);
            return 0;
        case wm::WM_ENABLE:
        case wm::WM_SETTEXT:
            wm::invalidateRect(w);
            return 0;
        default:
            return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

intptr_t staticProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (detail::adoptState(w, msg, lp)) return 0;
    ControlState* s = stateOf(w);
    if (s && msg == wm::WM_PAINT) {
        plat::DrawContext dc = wm::beginPaint(w);
        if (s->kind == ControlKind::GroupBox) paintGroupBox(w, dc, *s);
        else paintLabel(w, dc, *s);
        wm::endPaint(w);
        return 0;
    }
    if (msg == wm::WM_SETTEXT || msg == wm::WM_ENABLE) {
        wm::invalidateRect(w);
        return 0;
    }
    return wm::defaultWindowProc(w, msg, wp, lp);
}

void registerControlClasses() {
    // Every time: the window system may have been reset since (tests), and registering a
    // class that is already there just answers false.
    auto reg = [](const char* name, wm::WindowProc proc, bool dbl) {
        wm::WindowClass cls;
        cls.name = name;
        cls.proc = std::move(proc);
        cls.doubleClicks = dbl;
        wm::registerClass(cls);
    };
    reg(BUTTON_CLASS, buttonProc, false);
    reg(EDIT_CLASS, detail::editProc, false);
    reg(LISTBOX_CLASS, detail::listProc, true);
    reg(STATIC_CLASS, staticProc, false);
}

const char* classFor(ControlKind k) {
    switch (k) {
        case ControlKind::Edit: return EDIT_CLASS;
        case ControlKind::ListBox: return LISTBOX_CLASS;
        case ControlKind::Label:
        case ControlKind::GroupBox: return STATIC_CLASS;
        default: return BUTTON_CLASS;
    }
}

}  // namespace

wm::WindowId createControl(ControlKind kind, int id, const std::string& text, unsigned style, Rect rect,
                           wm::WindowId parent, plat::FontPtr font) {
    registerControlClasses();
    auto state = std::make_unique<ControlState>();
    state->kind = kind;
    state->style = style;
    state->font = font ? font : dialogFont();
    // An edit field keeps its text in its state; the other kinds read theirs from the window.
    if (kind == ControlKind::Edit) state->text = text;
    unsigned ws = wm::WS_CHILD;
    if (!(style & CTL_HIDDEN)) ws |= wm::WS_VISIBLE;
    if (style & CTL_DISABLED) ws |= wm::WS_DISABLED;
    // Ownership leaves the unique_ptr here, as the raw pointer travels through createWindow to
    // adoptState, which takes it over on WM_CREATE.
    ControlState* raw = state.release();
    wm::WindowId w = wm::createWindow(classFor(kind), text, ws, rect, parent, id, raw);
    // A window that failed before its WM_CREATE never adopted the state.
    if (!w && !detail::adopted(raw)) delete raw;
    return w;
}

bool isControl(wm::WindowId w) { return stateOf(w) != nullptr; }

// A window that is no control also answers Label, so ask isControl first where the difference
// matters.
ControlKind controlKind(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? s->kind : ControlKind::Label;
}

unsigned controlStyle(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? s->style : 0;
}

void setControlStyle(wm::WindowId w, unsigned style) {
    if (ControlState* s = stateOf(w)) {
        // Replaces the whole style, so to change one bit start from controlStyle(w). CTL_HIDDEN
        // and CTL_DISABLED became window styles at creation; setting them here neither hides nor
        // disables.
        s->style = style;
        wm::invalidateRect(w);
    }
}

void setControlFont(wm::WindowId w, plat::FontPtr font) {
    if (ControlState* s = stateOf(w)) {
        s->font = font ? font : dialogFont();
        wm::invalidateRect(w);
    }
}

plat::FontPtr controlFont(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? s->font : nullptr;
}

plat::FontPtr dialogFont() {
    static plat::FontPtr font;
    if (!font) font = plat::Font::create("MS Sans Serif", -11, plat::FW_NORMAL, false, plat::VARIABLE_PITCH | plat::FF_SWISS);
    return font;
}

void setControlText(wm::WindowId w, const std::string& text) {
    ControlState* s = stateOf(w);
    if (s && s->kind == ControlKind::Edit) {
        // Longer text is cut: with a limit of 5, "ABCDEFG" becomes "ABCDE". The selection and
        // scroll offset go back to 0, since the old ones could lie past the end of the new text.
        s->text = text.substr(0, size_t(s->limit));
        s->selStart = s->selEnd = 0;
        s->scrollX = 0;
        wm::setWindowText(w, s->text);
    } else {
        wm::setWindowText(w, text);
    }
    wm::invalidateRect(w);
}

std::string controlText(wm::WindowId w) {
    ControlState* s = stateOf(w);
    if (s && s->kind == ControlKind::Edit) return s->text;
    return wm::windowText(w);
}

// Sends no notification, so a program can set a mark without the parent hearing of a click.
// Windows that are not buttons are ignored, and an unchanged state costs no repaint.
void setCheck(wm::WindowId w, int state) {
    ControlState* s = stateOf(w);
    if (!s || !isButtonKind(s->kind)) return;
    if (s->check != state) {
        s->check = state;
        wm::invalidateRect(w);
    }
}

int checkState(wm::WindowId w) {
    ControlState* s = stateOf(w);
    return s ? s->check : BST_UNCHECKED;
}

// Goes straight to buttonClicked: the check changes and the parent gets BN_CLICKED, but the focus
// is not moved and the button is not drawn pressed.
void clickButton(wm::WindowId w) {
    ControlState* s = stateOf(w);
    if (!s || !isButtonKind(s->kind) || !wm::isWindowEnabled(w)) return;
    buttonClicked(w);
}

void drawRaisedEdge(plat::DrawContext& dc, Rect r) {
    if (r.width() < 2 || r.height() < 2) return;
    // The white lines stop one pixel short, leaving the top-right and bottom-left corners to the
    // black ones. In a 10 x 10 box white fills 0 to 8 of the top row, black all of row 9 and gray
    // 1 to 8 of row 8.
    dc.fillRect({r.left, r.top, r.right - 1, r.top + 1}, HIGHLIGHT_COLOUR);
    dc.fillRect({r.left, r.top, r.left + 1, r.bottom - 1}, HIGHLIGHT_COLOUR);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, DARK_SHADOW_COLOUR);
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, DARK_SHADOW_COLOUR);
    dc.fillRect({r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, SHADOW_COLOUR);
    dc.fillRect({r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, SHADOW_COLOUR);
}

void drawSunkenEdge(plat::DrawContext& dc, Rect r) {
    if (r.width() < 2 || r.height() < 2) return;
    dc.fillRect({r.left, r.top, r.right - 1, r.top + 1}, SHADOW_COLOUR);
    dc.fillRect({r.left, r.top, r.left + 1, r.bottom - 1}, SHADOW_COLOUR);
    // The inner ring follows the same pattern, with black at the top-left and the face colour at
    // the bottom-right. Both rings together take two pixels, which is why paintCheckable fills its
    // box from 2 in.
    dc.fillRect({r.left + 1, r.top + 1, r.right - 2, r.top + 2}, DARK_SHADOW_COLOUR);
    dc.fillRect({r.left + 1, r.top + 1, r.left + 2, r.bottom - 2}, DARK_SHADOW_COLOUR);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, HIGHLIGHT_COLOUR);
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, HIGHLIGHT_COLOUR);
    dc.fillRect({r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, FACE_COLOUR);
    dc.fillRect({r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, FACE_COLOUR);
}

void drawGrayedText(plat::DrawContext& dc, const std::string& text, Rect r, unsigned format) {
    // White goes first so the gray text covers it where they overlap. The caller's colour and
    // background mode are kept and put back at the end, as the drawing context goes on being used.
    Colour old = dc.setTextColour(HIGHLIGHT_COLOUR);
    int oldMode = dc.setBkMode(plat::TRANSPARENT);
    dc.drawText(text, r.offset(1, 1), format);
    dc.setTextColour(GRAY_TEXT_COLOUR);
    dc.drawText(text, r, format);
    dc.setTextColour(old);
    dc.setBkMode(oldMode);
}

}  // namespace ui
