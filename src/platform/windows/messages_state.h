#pragma once
// The window system's shared state, seen only by window.cpp, messages.cpp and paint.cpp.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/region.h"
#include "platform/windows/window.h"

namespace wm::detail {

struct Win {
    WindowId id = 0;
    std::string className;
    WindowProc proc;
    std::string text;
    unsigned style = 0;
    Rect rect;                  // in the parent's client coordinates; on the screen for a popup
    WindowId parent = 0;        // the parent of a child, the owner of a popup
    int controlId = 0;
    intptr_t user = 0;
    std::vector<WindowId> children;  // bottom of the stack first
    plat::Region invalid;       // client coordinates
    bool erase = false;
    bool destroying = false;

    bool visible() const { return style & WS_VISIBLE; }
    bool enabled() const { return !(style & WS_DISABLED); }
    bool child() const { return style & WS_CHILD; }
};

struct Timer {
    WindowId window = 0;
    uintptr_t id = 0;
    uint32_t period = 0;
    uint32_t due = 0;
};

struct ClickMemory {
    WindowId window = 0;
    int button = -1;
    uint32_t time = 0;
    Point pt;
};

struct State {
    std::map<std::string, WindowClass> classes;
    std::map<WindowId, std::unique_ptr<Win>> windows;
    std::vector<WindowId> popups;  // the screen's stack, bottom first
    WindowId nextId = 1;

    std::deque<Message> posted;
    std::deque<Message> input;
    bool quit = false;
    int quitCode = 0;
    int nestDepth = 0;   // nested pumps and modal loops
    int procDepth = 0;   // window procedures running
    int modalDepth = 0;

    std::vector<Timer> timers;

    WindowId capture = 0, focus = 0, active = 0;
    bool appActive = true;
    bool keys[VK_COUNT] = {};      // as the devices report them now
    bool syncKeys[VK_COUNT] = {};  // as of the input message taken last: what keyState answers
    bool numLock = true;
    Cursor cursor;
    bool cursorShown = true;
    Point mouse;
    ClickMemory lastClick;

    Surface screen;
    std::vector<Rect> dirty;
};

State& state();
Win* find(WindowId id);
// The window's client top-left on the screen.
Point screenOrigin(const Win& w);
Rect screenRectOf(const Win& w);
// True if `test` holds for the window and every parent up to its popup (false if it is gone).
template <class Test>
bool holdsUpToPopup(WindowId id, Test test) {
    for (Win* w = find(id); w; w = w->child() ? find(w->parent) : nullptr) {
        if (!test(*w)) return false;
        if (!w->child()) return true;
    }
    return false;
}
// Calls a window's procedure with the depth counted.
intptr_t callProc(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Repaints whatever lies under a screen area that just changed (a window moved, hid or went).
void exposeScreenArea(Rect area);
// The first shown window, in painting order, that waits for WM_PAINT (0: none).
WindowId paintCandidate();
// Marks a window and everything in it for a full repaint with erase.
void invalidateTree(WindowId id);
// The shown window that would receive mouse input at a screen point (descends into no disabled
// child), or 0.
WindowId mouseTarget(Point screen);
// Drops timers, capture and focus of a window that goes.
void forgetInputOf(WindowId id);
// The modifier bits (MK_) of mouse messages now.
unsigned mouseKeys();
// Work done as a queued input message is taken: the cursor question, click activation, and
// dropping mouse input for a window a modal loop has disabled. False: drop the message.
bool takeInput(const Message& m);
// The clock's time until the next timer is due (0: one is due now, -1: no timer).
int msUntilNextTimer();

}  // namespace wm::detail
