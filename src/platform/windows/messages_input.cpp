// Input: keys and mouse from the display backends turned into queued messages, double clicks,
// mouse capture, keyboard focus, activation, key state and the cursor.
#include <algorithm>
#include <cstdlib>

#include "platform/windows/clock.h"
#include "platform/windows/messages_state.h"
#include "platform/windows/window.h"

namespace wm {
using namespace detail;

namespace {

bool isMouseMessage(unsigned msg) { return msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK; }

bool isButtonDown(unsigned msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK;
}

// A window takes input only when it and everything it sits in are enabled.
bool takesInput(WindowId id) {
    return holdsUpToPopup(id, [](const Win& w) { return w.enabled(); });
}

// An unknown window or an unregistered class counts as not wanting double clicks, so its second
// press stays a plain press.
bool classWantsDoubleClicks(WindowId id) {
    Win* w = find(id);
    if (!w) return false;
    auto cls = state().classes.find(w->className);
    return cls != state().classes.end() && cls->second.doubleClicks;
}

// Input has a queue of its own, which peekMessage reads only when no posted message is left. Time
// and mouse position are stamped now, when the event arrives, not when the message is taken.
void queueInput(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    State& s = state();
    s.input.push_back({id, msg, wparam, lparam, plat::clockMs(), s.mouse, 0});
}

// Without a focus window, keys go to the active window; 0 means that nobody can receive them.
WindowId keyTarget() {
    const State& s = state();
    return s.focus ? s.focus : s.active;
}

// A window holding the capture gets the mouse wherever it is, even outside its own area.
WindowId mouseReceiver(Point screen) {
    const State& s = state();
    return s.capture ? s.capture : mouseTarget(screen);
}

intptr_t clientPoint(WindowId id, Point screen) {
    Point c = screenToClient(id, screen);
    return packPoint(c.x, c.y);
}

// Keys and buttons read as they stood when the message being handled happened, so a handler
// sees Shift held for a Shift+Tab even if Shift was let go before the queue got to it.
void noteKeyState(const Message& m) {
    // Two key tables are kept: `keys` changes as soon as an event arrives, `syncKeys` only when
    // its message leaves the queue.
    bool* k = state().syncKeys;
    switch (m.msg) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: k[m.wparam & 0xFF] = true; break;
    case WM_KEYUP: case WM_SYSKEYUP: k[m.wparam & 0xFF] = false; break;
    default:
        if (isMouseMessage(m.msg)) {
            // Mouse messages carry these four states in wparam, so each one both sets and clears
            // them here.
            k[VK_LBUTTON] = m.wparam & MK_LBUTTON;
            k[VK_RBUTTON] = m.wparam & MK_RBUTTON;
            k[VK_SHIFT] = m.wparam & MK_SHIFT;
            k[VK_CONTROL] = m.wparam & MK_CONTROL;
        }
        break;
    }
}

}  // namespace

// Reads the live table, since the result is stored in a message that is only now being queued.
unsigned detail::mouseKeys() {
    const State& s = state();
    unsigned k = 0;
    if (s.keys[VK_LBUTTON]) k |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON]) k |= MK_RBUTTON;
    if (s.keys[VK_SHIFT]) k |= MK_SHIFT;
    if (s.keys[VK_CONTROL]) k |= MK_CONTROL;
    return k;
}

// Called by peekMessage as it removes an input message; false makes it drop the message and try
// the next. The key state is noted before any check, so a release meant for a destroyed window
// still clears its key.
bool detail::takeInput(const Message& m) {
    State& s = state();
    noteKeyState(m);
    if (!find(m.window)) return false;
    if (!isMouseMessage(m.msg)) return true;
    bool usable = takesInput(m.window);
    if (!s.capture) {
        int hit = usable ? HTCLIENT : HTERROR;
        // Low half: the hit code, masked so that a negative one cannot spill into the upper half.
        // High half: the mouse message that caused this.
        callProc(m.window, WM_SETCURSOR, static_cast<uintptr_t>(m.window),
                 static_cast<intptr_t>((hit & 0xFFFF) | (m.msg << 16)));
    }
    // Looked up again because the WM_SETCURSOR handler may have destroyed the window.
    if (!usable || !find(m.window)) return false;
    if (isButtonDown(m.msg) && !s.capture) {
        WindowId top = topLevelOf(m.window);
        if (top != s.active) {
            auto& ps = s.popups;
            // The last popup is the topmost one, so a window already there is activated without
            // being raised.
            if (!ps.empty() && ps.back() != top) raiseWindow(top);
            setActiveWindow(top);
        }
    }
    // Activation runs window procedures too, and the window may not have survived them.
    return find(m.window) != nullptr;
}

// Passing 0 gives the capture up. The new holder is stored before the old one is told, so its
// handler already sees the change. An unknown window changes nothing, and the return value is the
// earlier holder either way.
WindowId setCapture(WindowId id) {
    State& s = state();
    WindowId old = s.capture;
    if (old == id || (id && !find(id))) return old;
    s.capture = id;
    if (old) callProc(old, WM_CAPTURECHANGED, 0, id);
    return old;
}

void releaseCapture() {
    State& s = state();
    WindowId old = s.capture;
    if (!old) return;
    // Cleared before the call, so a handler that releases the capture again finds nothing to do.
    s.capture = 0;
    callProc(old, WM_CAPTURECHANGED, 0, 0);
}

WindowId capture() { return state().capture; }

// Moves the focus in steps, each of which runs handlers that may move it again: the old window
// loses it, the new one's top-level window is activated, then the new one is told. `s.focus` is
// compared with `id` before each later step, so a window that has lost the focus meanwhile gets no
// WM_SETFOCUS.
WindowId setFocus(WindowId id) {
    State& s = state();
    WindowId old = s.focus;
    if (old == id || (id && !find(id))) return old;
    s.focus = id;
    if (old) callProc(old, WM_KILLFOCUS, static_cast<uintptr_t>(id), 0);
    if (id && s.focus == id) {
        WindowId top = topLevelOf(id);
        if (top != s.active) setActiveWindow(top);
        if (s.focus == id) callProc(id, WM_SETFOCUS, static_cast<uintptr_t>(old), 0);
    }
    return old;
}

WindowId focus() { return state().focus; }

WindowId setActiveWindow(WindowId id) {
    State& s = state();
    WindowId top = topLevelOf(id);
    WindowId old = s.active;
    if (top == old) return old;
    s.active = top;
    if (old) callProc(old, WM_ACTIVATE, WA_INACTIVE, top);
    // The loser's handler may have activated another window; then this one is not told that it is
    // active.
    if (top && s.active == top) callProc(top, WM_ACTIVATE, WA_ACTIVE, old);
    return old;
}

WindowId activeWindow() { return state().active; }

bool appActive() { return state().appActive; }

// Answers from the table that follows the handled messages, not from the live one; a code out of
// range reads as up.
bool keyState(int vk) { return vk >= 0 && vk < VK_COUNT && state().syncKeys[vk]; }

bool numLockOn() { return state().numLock; }

void setNumLock(bool on) { state().numLock = on; }

void setCursor(Cursor cursor) { state().cursor = std::move(cursor); }

Cursor currentCursor() { return state().cursor; }

void showCursor(bool show) { state().cursorShown = show; }

bool cursorShown() { return state().cursorShown; }

Point cursorPos() { return state().mouse; }

namespace backend {

void keyEvent(int vk, bool down, bool repeat) {
    if (vk <= 0 || vk >= VK_COUNT) return;
    State& s = state();
    bool wasDown = s.keys[vk];
    s.keys[vk] = down;
    // Toggles on the first press only; while the key is held, repeats find it already down.
    if (vk == VK_NUMLOCK && down && !wasDown) s.numLock = !s.numLock;
    WindowId target = keyTarget();
    if (!target) {
        // No message will carry this change through takeInput, so the handlers' table is updated
        // directly.
        s.syncKeys[vk] = down;
        return;
    }
    // Read after the table was updated: pressing Alt already counts as Alt held, but letting it go
    // does not, hence the separate test for its release below.
    bool alt = s.keys[VK_MENU];
    // Alt combinations and F10 are the system's keys (menus), unless Control is held too.
    bool sys = (alt && !s.keys[VK_CONTROL]) || vk == VK_F10 || (vk == VK_MENU && !down);
    unsigned msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 0 is a repeat count of 1, bit 29 Alt held, bit 30 down before, bit 31 release. A key
    // repeating without Alt gives 0x40000001, and its release 0xC0000001.
    uint32_t bits = 1;
    if (alt) bits |= 1u << 29;
    if (wasDown || repeat) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    queueInput(target, msg, static_cast<uintptr_t>(vk), static_cast<intptr_t>(bits));
}

// Joins typed text to the key press that made it, so keyEvent has to come first; translateMessage
// later turns `typed` into the character message. A press holds one character: with two for one
// press, the first goes into it and the second is queued as a message of its own.
void textTyped(const std::string& cp1252) {
    State& s = state();
    for (unsigned char c : cp1252) {
        if (!c) continue;
        Message* lastKey = nullptr;
        for (auto it = s.input.rbegin(); it != s.input.rend(); ++it) {
            // Mouse messages in between are passed over; the search stops at the newest key or
            // character message.
            if (it->msg >= WM_KEYDOWN && it->msg <= WM_SYSCHAR) {
                lastKey = &*it;
                break;
            }
        }
        if (lastKey && (lastKey->msg == WM_KEYDOWN || lastKey->msg == WM_SYSKEYDOWN) && !lastKey->typed) {
            lastKey->typed = c;
        } else if (WindowId target = keyTarget()) {
            queueInput(target, s.keys[VK_MENU] ? WM_SYSCHAR : WM_CHAR, c, 1);
        }
    }
}

void mouseMove(Point screen) {
    State& s = state();
    s.mouse = screen;
    WindowId target = mouseReceiver(screen);
    if (!target) return;
    intptr_t lp = clientPoint(target, screen);
    // Moves pile up into one: only the latest position matters.
    if (!s.input.empty() && s.input.back().msg == WM_MOUSEMOVE && s.input.back().window == target) {
        s.input.back().lparam = lp;
        s.input.back().pt = screen;
        s.input.back().time = plat::clockMs();
        return;
    }
    queueInput(target, WM_MOUSEMOVE, mouseKeys(), lp);
}

void mouseButton(int button, bool down, Point screen) {
    if (button < 0 || button > 2) return;
    State& s = state();
    s.mouse = screen;
    if (button == 2) {
        // The middle button only ever presses and lets go (the talk button).
        s.keys[VK_MBUTTON] = down;
        if (WindowId target = mouseReceiver(screen))
            queueInput(target, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, mouseKeys(), clientPoint(target, screen));
        return;
    }
    // Set before mouseKeys() is called, so a press reports its own button as held and a release
    // does not.
    s.keys[button == 0 ? VK_LBUTTON : VK_RBUTTON] = down;
    WindowId target = mouseReceiver(screen);
    if (!target) {
        s.syncKeys[button == 0 ? VK_LBUTTON : VK_RBUTTON] = down;
        return;
    }
    unsigned base = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    // Counts on the down, up and double-click codes following one another for each button.
    unsigned msg = down ? base : base + 1;
    if (down) {
        uint32_t now = plat::clockMs();
        const ClickMemory& last = s.lastClick;
        // The offset is doubled because the limit is the full width of a box centred on the first
        // click: with a limit of 4, 2 pixels off passes and 3 does not.
        bool near = std::abs(screen.x - last.pt.x) * 2 <= DOUBLE_CLICK_PIXELS &&
                    std::abs(screen.y - last.pt.y) * 2 <= DOUBLE_CLICK_PIXELS;
        // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        if (classWantsDoubleClicks(target) && last.window == target && last.button == button &&
            now - last.time <= DOUBLE_CLICK_MS && near) {
            msg = base + 2;
            s.lastClick = {};  // a third click starts afresh
        } else {
            s.lastClick = {target, button, now, screen};
        }
    }
    queueInput(target, msg, mouseKeys(), clientPoint(target, screen));
}

void appActivated(bool active) {
    State& s = state();
    if (s.appActive == active) return;
    s.appActive = active;
    if (!active) {
        // Keys let go while another program had the focus would stay down for ever.
        bool numLock = s.numLock;
        for (bool& k : s.keys) k = false;
        for (bool& k : s.syncKeys) k = false;
        s.numLock = numLock;
        releaseCapture();
    }
    // Works on a copy, as the handlers may open or close popups and so change the list. `s.active`
    // is kept while the program is in the background, so the same window is activated on return.
    std::vector<WindowId> ps = s.popups;
    for (WindowId p : ps) callProc(p, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    if (s.active) callProc(s.active, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void closeRequested() {
    State& s = state();
    WindowId target = s.active;
    if (!target && !s.popups.empty()) target = s.popups.back();
    // A popup tracking the mouse (an open menu) closes first, as for a click outside it, and
    // the close goes to the window it was opened for, once its loop has ended. The active
    // window may be one of its submenus, owned by it.
    const WindowId holder = s.capture ? topLevelOf(s.capture) : 0;
    // Climbs from the active window through its owners to the one holding the mouse. With a
    // submenu active over a menu opened from the main window, the second step meets the menu and
    // the target becomes the main window.
    for (WindowId w = target; holder && w; w = parentOf(w)) {
        if (w != holder || !parentOf(holder)) continue;
        // Chosen before the release, whose handler may destroy the popup and with it the link to
        // its owner.
        target = topLevelOf(parentOf(holder));
        releaseCapture();
        break;
    }
    // Posted rather than sent, so it is handled from a message loop and not inside this call.
    if (target) postMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void minimized(bool isMinimized) {
    State& s = state();
    std::vector<WindowId> ps = s.popups;
    for (WindowId p : ps) {
        Rect r = clientRect(p);
        callProc(p, WM_SIZE, isMinimized ? SIZE_MINIMIZED : SIZE_RESTORED, packPoint(r.width(), r.height()));
    }
    if (s.active) {
        unsigned state = isMinimized ? WA_INACTIVE : WA_ACTIVE;
        // The high word tells the window whether the program is minimized.
        callProc(s.active, WM_ACTIVATE, makeWParam(state, isMinimized ? 1 : 0), 0);
    }
    if (!isMinimized) {
        // After a restore every popup repaints and the whole screen counts as changed, so the next
        // present shows all of it.
        for (WindowId p : ps) invalidateTree(p);
        markScreenDirty(s.screen.bounds());
    }
}

// Puts the window system back to its initial state without sending any message. The screen picture
// is moved out first, because the assignment would discard it; it keeps its size and is cleared to
// zero.
void resetAll() {
    State& s = state();
    Surface keep = std::move(s.screen);
    s = State{};
    s.screen = std::move(keep);
    std::fill(s.screen.pixels.begin(), s.screen.pixels.end(), 0);
}

}  // namespace backend
}  // namespace wm
