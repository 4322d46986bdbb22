// Dialogs from templates: the frame, the caption with its close box, the controls, the
// keyboard between the controls and the modal loop.
#include "platform/controls/dialog.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/controls/controls_state.h"
#include "platform/alert/alert.h"

namespace ui {

// Builds a window and its controls from a template, runs it modally and returns the result.
// dialogBox records a DialogState under the window's id, creates the controls, sends WM_INITDIALOG
// and loops until endDialog marks the state as ended. Meanwhile dialogWindowProc offers each
// message to the caller's procedure first and handles the frame, close box, dragging and keyboard
// itself when that returns 0. Controls pass keys they do not use back through offerDialogKey and
// offerDialogChar, which move the focus or press a button.
const char* const DIALOG_CLASS = "Vesk_Dialog";

namespace {

constexpr int CAPTION_H = 18;
constexpr Colour CAPTION_COLOUR = rgb(0, 0, 128);

// Lives in the map from the creation of the window until dialogBox erases it, and that entry alone
// is what makes a window count as a dialog.
struct DialogState {
    DialogProc proc;
    unsigned style = 0;
    int defaultId = IDOK;
    int result = 0;
    bool ended = false;
    // The control that last offered a key to the dialog; WM_SETFOCUS gives the focus back to it.
    wm::WindowId lastFocus = 0;
    std::vector<wm::WindowId> order;  // the controls in template order (Tab and the groups go by it)
    // Pressed tells whether the pointer is over the box now, tracking whether the press began
    // there; the box closes the dialog only if both hold on release.
    bool closePressed = false;
    bool closeTracking = false;
    bool dragging = false;
    // Pointer position on the screen and window rectangle at the start of a drag, both fixed until
    // it ends.
    Point dragFrom;
    Rect dragRect;
};

// A std::map leaves its elements in place when others are added or erased, so a DialogState
// reference stays valid while a nested dialog opens and closes.
std::map<wm::WindowId, DialogState>& dialogs() {
    static std::map<wm::WindowId, DialogState> d;
    return d;
}

// Open dialogs, the newest last. A dialog joins once its controls exist and leaves when its loop
// is over.
std::vector<wm::WindowId>& dialogStack() {
    static std::vector<wm::WindowId> s;
    return s;
}

DialogState* dialogOf(wm::WindowId w) {
    auto it = dialogs().find(w);
    return it == dialogs().end() ? nullptr : &it->second;
}

int frameWidth(unsigned style) {
    if (style & DS_NOBORDER) return 0;
    return (style & DS_MODALFRAME) ? 3 : 1;
}

int captionHeight(unsigned style) { return (style & DS_CAPTION) ? CAPTION_H : 0; }

// In client coordinates, which start at the outer corner because the frame is painted inside the
// client area. A dialog 200 wide with a frame of 3 has its box from 179 to 195 across and 5 to 19
// down. Empty when the style lacks a caption or a system menu.
Rect closeBoxRect(wm::WindowId dlg, unsigned style) {
    if (!(style & DS_CAPTION) || !(style & DS_SYSMENU)) return {};
    const int f = frameWidth(style);
    const int right = wm::windowRect(dlg).width() - f - 2;
    return {right - 16, f + 2, right, f + 2 + 14};
}

// Without DS_CAPTION the strip has no height, so a press there does not start a drag.
Rect captionRect(wm::WindowId dlg, unsigned style) {
    const int f = frameWidth(style);
    return {f, f, wm::windowRect(dlg).width() - f, f + captionHeight(style)};
}

void paintFrame(wm::WindowId dlg, plat::DrawContext& dc, const DialogState& s) {
    Rect all = wm::clientRect(dlg);
    dc.fillRect(all, FACE_COLOUR);
    if (s.style & DS_MODALFRAME) {
        // Face, white and gray, black: the raised outer frame of a classic dialog.
        dc.fillRect({all.left, all.top, all.right - 1, all.top + 1}, FACE_COLOUR);
        dc.fillRect({all.left, all.top, all.left + 1, all.bottom - 1}, FACE_COLOUR);
        drawRaisedEdge(dc, {all.left + 1, all.top + 1, all.right, all.bottom});
        dc.fillRect({all.right - 1, all.top, all.right, all.bottom}, DARK_SHADOW_COLOUR);
        dc.fillRect({all.left, all.bottom - 1, all.right, all.bottom}, DARK_SHADOW_COLOUR);
    } else if (!(s.style & DS_NOBORDER)) {
        dc.frameRect(all, DARK_SHADOW_COLOUR);
    }
    if (s.style & DS_CAPTION) {
        Rect cap = captionRect(dlg, s.style);
        dc.fillRect(cap, CAPTION_COLOUR);
        // Created at the first painted caption and then shared by all dialogs.
        static plat::FontPtr bold = plat::Font::create("MS Sans Serif", -11, plat::FW_BOLD, false,
                                                       plat::VARIABLE_PITCH | plat::FF_SWISS);
        dc.setFont(bold);
        dc.setBkMode(plat::TRANSPARENT);
        dc.setTextColour(HIGHLIGHT_COLOUR);
        Rect text{cap.left + 3, cap.top, cap.right - 20, cap.bottom};
        dc.drawText(wm::windowText(dlg), text, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        Rect box = closeBoxRect(dlg, s.style);
        if (!box.empty()) {
            dc.fillRect(box, FACE_COLOUR);
            if (s.closePressed) dc.frameRect(box, SHADOW_COLOUR);
            else drawRaisedEdge(dc, box);
            const int o = s.closePressed ? 1 : 0;
            // The cross: two strokes two pixels thick.
            for (int i = 0; i < 6; ++i) {
                // One stroke starts at column 4 and moves right, the other at column 10 and moves
                // left; they meet at column 7 in the fourth row. A pressed box shifts the cross by
                // one pixel.
                int x = box.left + 4 + i + o, y = box.top + 3 + i + o;
                dc.fillRect({x, y, x + 2, y + 1}, DARK_SHADOW_COLOUR);
                dc.fillRect({box.left + 10 - i + o, y, box.left + 12 - i + o, y + 1}, DARK_SHADOW_COLOUR);
            }
        }
    }
}

bool focusable(wm::WindowId c) {
    return isControl(c) && wm::isWindowVisible(c) && wm::isWindowEnabled(c) &&
           controlKind(c) != ControlKind::Label && controlKind(c) != ControlKind::GroupBox;
}

// Used where the dialog itself moves the focus. An edit field gets all its text selected, so
// typing replaces it; a mouse click goes through the field's own code and places the caret
// instead.
void focusControl(wm::WindowId c) {
    wm::setFocus(c);
    if (controlKind(c) == ControlKind::Edit) setEditSelection(c, 0, -1);
}

// The controls of the group `c` belongs to (from its CTL_GROUP control to the next one).
std::vector<wm::WindowId> groupOf(wm::WindowId dlg, wm::WindowId c) {
    std::vector<wm::WindowId> kids = dialogControlOrder(dlg);
    auto me = std::find(kids.begin(), kids.end(), c);
    if (me == kids.end()) return {};
    // Walks back to the nearest CTL_GROUP control, or to the first control if none has the flag.
    // For A (group), B, C (group), D, asking for B gives A and B.
    auto first = me;
    while (first != kids.begin() && !(controlStyle(*first) & CTL_GROUP)) --first;
    std::vector<wm::WindowId> group;
    for (auto it = first; it != kids.end(); ++it) {
        // The first control normally has the flag itself, so it must not end its own group.
        if (it != first && (controlStyle(*it) & CTL_GROUP)) break;
        group.push_back(*it);
    }
    return group;
}

void pressCommand(wm::WindowId dlg, int id) {
    wm::WindowId c = dialogItem(dlg, id);
    if (c) {
        // An existing button is clicked as if by mouse, and a disabled one does nothing. Only when
        // no control has the id is the bare command sent, so Enter works in a dialog without such
        // a button.
        if (wm::isWindowEnabled(c)) clickButton(c);
        return;
    }
    wm::sendMessage(dlg, wm::WM_COMMAND, wm::makeWParam(unsigned(id), BN_CLICKED), 0);
}

// Returns true when the key is used up, even if it had nothing to move to.
bool dialogKey(wm::WindowId dlg, wm::WindowId from, int vk) {
    const wm::WindowId f = wm::focus();
    switch (vk) {
        case wm::VK_TAB: {
            std::vector<wm::WindowId> order = tabOrder(dlg);
            if (order.empty()) return true;
            auto it = std::find(order.begin(), order.end(), f);
            const bool back = wm::keyState(wm::VK_SHIFT);
            // Adding the size before taking one away keeps the unsigned index from going below 0:
            // with 4 stops, going back from 0 gives (0 + 4 - 1) % 4 = 3.
            size_t i = 0;
            // The focus may be on something that is not a tab stop, such as the dialog itself;
            // then Tab starts at the first stop and Shift+Tab at the last.
            if (it == order.end()) i = back ? order.size() - 1 : 0;
            else if (back) i = (size_t(it - order.begin()) + order.size() - 1) % order.size();
            else i = (size_t(it - order.begin()) + 1) % order.size();
            focusControl(order[i]);
            return true;
        }
        case wm::VK_RETURN:
            // A focused push button takes Enter before the default button does.
            if (f && wm::parentOf(f) == dlg && controlKind(f) == ControlKind::PushButton && isControl(f)) {
                clickButton(f);
            } else {
                pressCommand(dlg, defaultButtonId(dlg));
            }
            return true;
        case wm::VK_ESCAPE:
            // Sent whether or not a cancel button exists. Nothing closes by itself here; the
            // dialog's procedure has to answer IDCANCEL with endDialog.
            wm::sendMessage(dlg, wm::WM_COMMAND, wm::makeWParam(IDCANCEL, BN_CLICKED), dialogItem(dlg, IDCANCEL));
            return true;
        case wm::VK_UP:
        case wm::VK_LEFT:
        case wm::VK_DOWN:
        case wm::VK_RIGHT: {
            if (!from || from == dlg) return false;
            std::vector<wm::WindowId> group = groupOf(dlg, from);
            std::vector<wm::WindowId> usable;
            // The starting control stays in the list even if it cannot take the focus now, so the
            // search below finds it.
            for (wm::WindowId c : group)
                if (focusable(c) || c == from) usable.push_back(c);
            if (usable.size() < 2) return true;
            auto it = std::find(usable.begin(), usable.end(), from);
            const bool back = vk == wm::VK_UP || vk == wm::VK_LEFT;
            size_t i = size_t(it - usable.begin());
            i = back ? (i + usable.size() - 1) % usable.size() : (i + 1) % usable.size();
            focusControl(usable[i]);
            // Arrows in a radio group move the choice along with the focus.
            if (controlKind(usable[i]) == ControlKind::RadioButton) clickButton(usable[i]);
            return true;
        }
        default: return false;
    }
}

// The letter after a single "&" in a control's text, lower case; 0 when none.
char mnemonicOf(wm::WindowId c) {
    if (controlStyle(c) & CTL_NOPREFIX) return 0;
    const std::string t = wm::windowText(c);
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&') continue;
        // A doubled "&" is text, so both are skipped: "Save && E&xit" gives 'x'. A lone "&" at the
        // very end has no letter and is not looked at.
        if (t[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(t[i + 1])));
    }
    return 0;
}

// A button with the letter is pressed; a label or group box with it sends the focus to
// the next control that takes it.
bool dialogMnemonic(wm::WindowId dlg, char c) {
    const char want = char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<wm::WindowId> order = dialogControlOrder(dlg);
    for (size_t i = 0; i < order.size(); ++i) {
        wm::WindowId w = order[i];
        // A control without a letter gives 0, which never matches because offerDialogChar turns
        // away everything up to the space.
        if (mnemonicOf(w) != want || !wm::isWindowVisible(w)) continue;
        const ControlKind k = controlKind(w);
        if (k == ControlKind::Label || k == ControlKind::GroupBox) {
            // The next control is found by template order, so a label has to stand before the
            // field it names.
            for (size_t j = i + 1; j < order.size(); ++j)
                if (focusable(order[j])) {
                    focusControl(order[j]);
                    return true;
                }
            return false;
        }
        // A disabled match is passed over, which lets a later control with the same letter answer.
        if (!focusable(w)) continue;
        focusControl(w);
        if (k == ControlKind::PushButton || k == ControlKind::CheckBox || k == ControlKind::RadioButton) clickButton(w);
        return true;
    }
    return false;
}

intptr_t dialogWindowProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t lp) {
    DialogState* s = dialogOf(dlg);
    // Messages that arrive before dialogBox has recorded the state, or after it has erased it,
    // take the default path.
    if (!s) return wm::defaultWindowProc(dlg, msg, wp, lp);
    if (s->proc) {
        // The procedure may end or even destroy the dialog: look it up again afterwards.
        DialogProc proc = s->proc;
        // A copy is called because the stored procedure may be erased during its own call. A
        // nonzero answer is returned as the result and skips the handling below.
        if (intptr_t handled = proc(dlg, msg, wp, lp)) return handled;
        s = dialogOf(dlg);
        if (!s) return 0;
    }
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(dlg);
            paintFrame(dlg, dc, *s);
            wm::endPaint(dlg);
            return 0;
        }
        case wm::WM_CLOSE:
            // Closing is treated as a press of Cancel, so the procedure needs only one place to
            // handle both.
            wm::sendMessage(dlg, wm::WM_COMMAND, wm::makeWParam(IDCANCEL, BN_CLICKED), dialogItem(dlg, IDCANCEL));
            return 0;
        case wm::WM_SYSCOMMAND:
            if (wp == wm::SC_CLOSE) wm::sendMessage(dlg, wm::WM_CLOSE);
            return 0;
        case wm::WM_KEYDOWN:
            dialogKey(dlg, dlg, int(wp));
            return 0;
        case wm::WM_CHAR:
        case wm::WM_SYSCHAR:
            detail::offerDialogChar(dlg, char(wp));
            return 0;
        // The dialog does not keep the focus itself while a control can take it: the last one that
        // offered a key if still usable, otherwise the first tab stop.
        case wm::WM_SETFOCUS: {
            wm::WindowId target = s->lastFocus;
            if (!target || !wm::isWindow(target) || !focusable(target)) {
                std::vector<wm::WindowId> order = tabOrder(dlg);
                target = order.empty() ? 0 : order.front();
            }
            if (target) wm::setFocus(target);
            return 0;
        }
        case wm::WM_COMMAND: return 0;
        case wm::WM_LBUTTONDOWN: {
            Point p = wm::makePoint(lp);
            // The box lies inside the caption, so it has to be tested first or a press on it would
            // start a drag.
            if (closeBoxRect(dlg, s->style).contains(p)) {
                s->closeTracking = s->closePressed = true;
                wm::setCapture(dlg);
                wm::invalidateRect(dlg);
            } else if (captionRect(dlg, s->style).contains(p)) {
                s->dragging = true;
                // Kept in screen coordinates because client coordinates shift as the window moves
                // under the pointer.
                s->dragFrom = wm::clientToScreen(dlg, p);
                s->dragRect = wm::windowRect(dlg);
                wm::setCapture(dlg);
            }
            return 0;
        }
        case wm::WM_MOUSEMOVE: {
            Point p = wm::makePoint(lp);
            if (s->closeTracking) {
                bool in = closeBoxRect(dlg, s->style).contains(p);
                if (in != s->closePressed) {
                    s->closePressed = in;
                    wm::invalidateRect(dlg);
                }
            } else if (s->dragging) {
                Point now = wm::clientToScreen(dlg, p);
                // Always counted from the start of the drag, so rounding or skipped moves cannot
                // add up: a pointer now 30 right and 10 up puts the window exactly there from its
                // first place.
                wm::moveWindow(dlg, s->dragRect.offset(now.x - s->dragFrom.x, now.y - s->dragFrom.y));
            }
            return 0;
        }
        case wm::WM_LBUTTONUP: {
            // Decided before the tracking flags are cleared in the next line.
            const bool close = s->closeTracking && closeBoxRect(dlg, s->style).contains(wm::makePoint(lp));
            s->closeTracking = s->closePressed = s->dragging = false;
            wm::releaseCapture();
            wm::invalidateRect(dlg);
            // Comes last because the procedure may destroy the dialog in answer, after which s
            // must not be used.
            if (close) wm::sendMessage(dlg, wm::WM_CLOSE);
            return 0;
        }
        case wm::WM_CAPTURECHANGED:
            s->closeTracking = s->closePressed = s->dragging = false;
            return 0;
        default: return wm::defaultWindowProc(dlg, msg, wp, lp);
    }
}

plat::FontPtr fontFor(const DialogTemplate& t) {
    if (t.fontFace == "MS Sans Serif" && t.pointSize == 8) return dialogFont();
    // Turns points into pixels at 96 to the inch, where adding 36, half of 72, rounds to the
    // nearest: 10 points give (960 + 36) / 72 = 13.
    return plat::Font::create(t.fontFace, -(t.pointSize * 96 + 36) / 72);
}

}  // namespace

namespace detail {

bool offerDialogKey(wm::WindowId control, int vk) {
    wm::WindowId dlg = wm::parentOf(control);
    if (!isDialog(dlg)) return false;
    // Recorded before the key is handled, since handling it may move the focus or end the dialog.
    if (DialogState* s = dialogOf(dlg)) s->lastFocus = control;
    return dialogKey(dlg, control, vk);
}

bool offerDialogChar(wm::WindowId control, char c) {
    // Accepts the dialog itself as well as a control, because dialogWindowProc passes on
    // characters that reach the dialog directly.
    wm::WindowId dlg = isDialog(control) ? control : wm::parentOf(control);
    if (!isDialog(dlg) || static_cast<unsigned char>(c) <= ' ') return false;
    return dialogMnemonic(dlg, c);
}

}  // namespace detail

// Right and bottom are read as width and height, not as edges. The size is converted apart from
// the position, so controls of equal size stay equal in pixels wherever they stand.
Rect dialogUnitsToPixels(Rect d) {
    // Rounds halves away from zero. Integer division cuts towards zero, so negative values have
    // half a unit subtracted instead: with base 6 and 4 units, 3 gives (18 + 2) / 4 = 5 and -3
    // gives -5.
    auto px = [](int v, int base, int units) { return (v * base + (v >= 0 ? units / 2 : -units / 2)) / units; };
    const int x = px(d.left, DIALOG_BASE_X, 4), y = px(d.top, DIALOG_BASE_Y, 8);
    return {x, y, x + px(d.right, DIALOG_BASE_X, 4), y + px(d.bottom, DIALOG_BASE_Y, 8)};
}

// Does not return until the dialog is over. The result is what endDialog was given, or -1 when the
// window or a control could not be created or the dialog went away without being ended.
int dialogBox(const DialogTemplate& t, wm::WindowId owner, const DialogProc& proc, intptr_t param) {
    wm::WindowClass cls;
    cls.name = DIALOG_CLASS;
    cls.proc = dialogWindowProc;
    wm::registerClass(cls);  // false when already there

    const int f = frameWidth(t.style), cap = captionHeight(t.style);
    Rect client = dialogUnitsToPixels({t.x, t.y, t.cx, t.cy});
    // The template gives the size of the inside; the frame and caption are added around it.
    const int w = client.width() + 2 * f, h = client.height() + 2 * f + cap;
    Point at;
    if (t.style & DS_CENTER) {
        const Surface& scr = wm::screen();
        at = {(scr.width - w) / 2, (scr.height - h) / 2};
    } else {
        // Without DS_CENTER the template's position counts from the owner's client area, or from
        // the screen when there is no owner.
        at = owner ? wm::clientToScreen(owner, {client.left, client.top}) : Point{client.left, client.top};
    }
    wm::WindowId dlg = wm::createWindow(DIALOG_CLASS, t.caption, wm::WS_POPUP, {at.x, at.y, at.x + w, at.y + h}, owner);
    if (!dlg) return -1;
    // This reference stays good while the controls are added. It is not used once WM_INITDIALOG
    // has been sent, as the dialog may be gone by then.
    DialogState& s = dialogs()[dlg];
    s.style = t.style;

    plat::FontPtr font = fontFor(t);
    bool namedDefault = false;
    for (const ControlTemplate& c : t.controls) {
        // Children are placed in the full client area, which includes the painted frame and
        // caption, so template positions are moved past both.
        Rect r = dialogUnitsToPixels({c.x, c.y, c.cx, c.cy}).offset(f, f + cap);
        wm::WindowId cw = createControl(c.kind, c.id, c.text, c.style, r, dlg, font);
        if (!cw) {
            // The state goes first, so messages sent by the destruction find no dialog and take
            // the default path.
            dialogs().erase(dlg);
            wm::destroyWindow(dlg);
            return -1;
        }
        s.order.push_back(cw);
        // If several buttons are marked as default, the first in the template wins.
        if (c.kind == ControlKind::PushButton && (c.style & CTL_DEFAULT) && !namedDefault) {
            s.defaultId = c.id;
            namedDefault = true;
        }
    }
    // Group boxes are frames behind the controls they hold, whatever their place in the
    // template: they go to the bottom of the stack, keeping their order among themselves.
    for (auto it = s.order.rbegin(); it != s.order.rend(); ++it) {
        if (controlKind(*it) != ControlKind::GroupBox) continue;
        // Fetched again for each box, since the previous move changed which child is lowest.
        std::vector<wm::WindowId> kids = wm::childrenOf(dlg);
        if (!kids.empty() && kids.front() != *it)
            wm::setWindowPos(*it, kids.front(), 0, 0, 0, 0, wm::SWP_NOMOVE | wm::SWP_NOSIZE);
    }
    // The procedure joins only now, so that it first hears WM_INITDIALOG.
    s.proc = proc;
    dialogStack().push_back(dlg);

    const intptr_t wantsDefaultFocus = wm::sendMessage(dlg, WM_INITDIALOG, 0, param);
    int result = -1;
    // WM_INITDIALOG may already have ended or destroyed the dialog; then it is never shown and the
    // loop is skipped.
    DialogState* live = dialogOf(dlg);
    if (live && !live->ended && wm::isWindow(dlg)) {
        wm::WindowId target = wm::focus();
        // A return of 0 means the procedure placed the focus itself, which is believed only if the
        // focus really is on a child of this dialog. Otherwise the first tab stop gets it.
        const bool procChose = !wantsDefaultFocus && target && wm::parentOf(target) == dlg;
        wm::showWindow(dlg, wm::SW_SHOW);
        if (procChose) {
            wm::setFocus(target);
        } else {
            std::vector<wm::WindowId> order = tabOrder(dlg);
            if (!order.empty()) focusControl(order.front());
            else wm::setFocus(dlg);
        }
        // The test looks the dialog up by id each time instead of holding a pointer, as its state
        // may disappear while messages are handled.
        wm::runModalLoop(dlg, [dlg] {
            DialogState* d = dialogOf(dlg);
            return !d || d->ended;
        });
    }
    if (DialogState* d = dialogOf(dlg); d && d->ended) result = d->result;
    // Erased before the window is destroyed, so the procedure hears nothing of the destruction.
    dialogs().erase(dlg);
    dialogStack().erase(std::remove(dialogStack().begin(), dialogStack().end(), dlg), dialogStack().end());
    if (wm::isWindow(dlg)) wm::destroyWindow(dlg);
    if (owner && wm::isWindow(owner)) wm::setFocus(owner);
    return result;
}

// Only marks the dialog; the window stays until dialogBox's loop sees the flag, so a procedure can
// still read its controls after the call. A second call before then replaces the result.
void endDialog(wm::WindowId dlg, int result) {
    if (DialogState* s = dialogOf(dlg)) {
        s->result = result;
        s->ended = true;
    }
}

bool isDialog(wm::WindowId w) { return dialogOf(w) != nullptr; }

// The area where template position 0, 0 lies. A 200 by 100 dialog with a modal frame and caption
// gives 3, 21, 197, 97.
Rect dialogClientRect(wm::WindowId dlg) {
    DialogState* s = dialogOf(dlg);
    Rect all = wm::clientRect(dlg);
    if (!s) return all;
    const int f = frameWidth(s->style), cap = captionHeight(s->style);
    return {f, f + cap, all.right - f, all.bottom - f};
}

// The rectangle is in pixels, not dialog units, and counts from inside the frame and caption.
void moveDialogItem(wm::WindowId dlg, int id, Rect r) {
    wm::WindowId c = dialogItem(dlg, id);
    if (!c) return;
    Rect client = dialogClientRect(dlg);
    wm::moveWindow(c, r.offset(client.left, client.top));
}

void setDialogClientSize(wm::WindowId dlg, int width, int height) {
    DialogState* s = dialogOf(dlg);
    if (!s) return;
    const int f = frameWidth(s->style), cap = captionHeight(s->style);
    Rect r = wm::windowRect(dlg);
    // The reverse of dialogClientRect, with the top left corner staying put: an inside of 194 by
    // 76 with modal frame and caption makes a window of 200 by 100.
    wm::moveWindow(dlg, {r.left, r.top, r.left + width + 2 * f, r.top + height + 2 * f + cap});
}

wm::WindowId dialogItem(wm::WindowId dlg, int id) { return wm::childById(dlg, id); }

void setItemText(wm::WindowId dlg, int id, const std::string& text) {
    if (wm::WindowId c = dialogItem(dlg, id)) setControlText(c, text);
}

std::string itemText(wm::WindowId dlg, int id) {
    wm::WindowId c = dialogItem(dlg, id);
    return c ? controlText(c) : "";
}

void setItemInt(wm::WindowId dlg, int id, unsigned value) { setItemText(dlg, id, std::to_string(value)); }

// Reads digits after any leading spaces and stops at the first other character: " 42px" gives 42,
// while "-5" and an empty text give 0 with ok false. Through ok, which may be null, a caller can
// tell a typed 0 from no number.
unsigned itemInt(wm::WindowId dlg, int id, bool* ok) {
    std::string t = itemText(dlg, id);
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    unsigned long long v = 0;
    bool any = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        any = true;
        v = v * 10 + unsigned(t[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // 4294967295 is accepted and 4294967296 is refused as a whole.
        if (v > 0xFFFFFFFFull) {
            any = false;
            break;
        }
    }
    if (ok) *ok = any;
    return any ? unsigned(v) : 0;
}

void checkItem(wm::WindowId dlg, int id, int state) {
    if (wm::WindowId c = dialogItem(dlg, id)) setCheck(c, state);
}

int itemChecked(wm::WindowId dlg, int id) {
    wm::WindowId c = dialogItem(dlg, id);
    return c ? checkState(c) : BST_UNCHECKED;
}

void checkRadioButton(wm::WindowId dlg, int first, int last, int id) {
    // Sets every id in the range and passes over those without a control, so the buttons of a
    // group need consecutive ids with nothing else checkable among them.
    for (int i = first; i <= last; ++i) checkItem(dlg, i, i == id ? BST_CHECKED : BST_UNCHECKED);
}

int defaultButtonId(wm::WindowId dlg) {
    DialogState* s = dialogOf(dlg);
    return s ? s->defaultId : IDOK;
}

std::vector<wm::WindowId> dialogControlOrder(wm::WindowId dlg) {
    DialogState* s = dialogOf(dlg);
    if (!s) return wm::childrenOf(dlg);
    std::vector<wm::WindowId> live;
    // Controls destroyed since creation are left out. The order is the template's and not the
    // window stack's, which moving the group boxes has changed.
    for (wm::WindowId c : s->order)
        if (wm::isWindow(c)) live.push_back(c);
    return live;
}

std::vector<wm::WindowId> tabOrder(wm::WindowId dlg) {
    std::vector<wm::WindowId> order;
    for (wm::WindowId c : dialogControlOrder(dlg)) {
        if (!focusable(c)) continue;
        // A radio group is one stop: its checked button (or its first when none is).
        if (controlKind(c) == ControlKind::RadioButton) {
            // The same stop is worked out for each button of the group and only the button that is
            // the stop adds itself, so the group appears once, in that button's place. CTL_TABSTOP
            // is not asked of radio buttons.
            std::vector<wm::WindowId> group = groupOf(dlg, c);
            wm::WindowId stop = 0;
            for (wm::WindowId g : group)
                if (controlKind(g) == ControlKind::RadioButton && focusable(g) && checkState(g)) stop = g;
            if (!stop)
                for (wm::WindowId g : group)
                    if (controlKind(g) == ControlKind::RadioButton && focusable(g)) {
                        stop = g;
                        break;
                    }
            if (stop == c) order.push_back(c);
            continue;
        }
        if (controlStyle(c) & CTL_TABSTOP) order.push_back(c);
    }
    return order;
}

// Returns a copy, so a caller can walk through it while dialogs open or close.
std::vector<wm::WindowId> openDialogs() { return dialogStack(); }

}  // namespace ui
