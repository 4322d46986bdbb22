// The message queue: posting and sending, the quit that waits for the outermost loop,
// taking messages in their order, waiting, key translation, timers and modal loops.
#include <algorithm>

#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "platform/windows/messages_state.h"
#include "platform/windows/signals.h"
#include "platform/windows/window.h"

namespace wm {
using namespace detail;

namespace {

// Stamps the message with the clock and the mouse position of this moment, so for a posted message
// they tell when it was posted, not when it is handled.
Message makeMessage(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    return {id, msg, wparam, lparam, plat::clockMs(), state().mouse, 0};
}

// How late a changed picture may be shown so that it needs no wake of its own.
constexpr int PRESENT_LATE_MS = 8;

// The signed difference keeps this right when the 32-bit clock wraps: a timer due at 0xFFFFFFFB is
// due at clock 5, since 5 minus that is 10. It holds while the two times lie less than 2^31 ms
// apart.
bool due(const Timer& t, uint32_t now) { return static_cast<int32_t>(now - t.due) >= 0; }

// The most overdue timer, or null.
Timer* dueTimer() {
    uint32_t now = plat::clockMs();
    Timer* best = nullptr;
    for (Timer& t : state().timers)
        if (due(t, now) && (!best || static_cast<int32_t>(best->due - t.due) > 0)) best = &t;
    return best;
}

// Only the outermost loop, outside every window procedure, may take the quit.
bool mayTakeQuit(unsigned flags) {
    const State& s = state();
    return !(flags & PM_NOQUIT) && s.nestDepth == 0 && s.procDepth == 0;
}

// Must cover whatever peekMessage can hand out, or waitMessage would sleep on it. A quit counts
// even for a nested loop that may not take it: getMessage and runModalLoop test quitPending()
// themselves and stop.
bool hasWork() {
    const State& s = state();
    return !s.posted.empty() || !s.input.empty() || s.quit || caughtQuitSignal() != 0 || paintCandidate() != 0 ||
           msUntilNextTimer() == 0;
}

}  // namespace

int detail::msUntilNextTimer() {
    uint32_t now = plat::clockMs();
    int best = -1;
    for (const Timer& t : state().timers) {
        // With a timer due at 1000 and the clock at 970 this gives 30; an overdue one gives 0,
        // never a negative number, because -1 means there is no timer.
        int left = due(t, now) ? 0 : static_cast<int>(static_cast<int32_t>(t.due - now));
        if (best < 0 || left < best) best = left;
    }
    return best;
}

// Window 0 is accepted and queued, though dispatchMessage calls no procedure for it. Fails only
// when a window is named that does not exist.
bool postMessage(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (id && !find(id)) return false;
    state().posted.push_back(makeMessage(id, msg, wparam, lparam));
    return true;
}

// Runs the procedure at once and returns its answer; messages already queued stay behind and are
// handled later.
intptr_t sendMessage(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    return callProc(id, msg, wparam, lparam);
}

// The quit is a flag, not a queued message, so posted messages and input are still handed out
// before it. A second call replaces the exit code.
void postQuit(int code) {
    State& s = state();
    s.quit = true;
    s.quitCode = code;
}

bool quitPending() { return state().quit; }

int quitCode() { return state().quitCode; }

// Sources are asked in a fixed order: posted messages, input, the quit, painting, timers. A later
// one is served only when the earlier ones have nothing to give.
bool peekMessage(Message& out, unsigned flags) {
    display::pollEvents();
    // A quit signal becomes the quit here, whatever loop is asking: every modal and nested
    // loop then gives way, and the outermost one ends the program.
    if (int sig = takeQuitSignal()) postQuit(128 + sig);
    State& s = state();
    bool remove = flags & PM_REMOVE;
    if (!s.posted.empty()) {
        out = s.posted.front();
        if (remove) s.posted.pop_front();
        return true;
    }
    while (!s.input.empty()) {
        Message m = s.input.front();
        // A mere look skips takeInput, so no window is activated and no key state changes; the
        // message may still be dropped when it is really taken.
        if (!remove) {
            out = m;
            return true;
        }
        s.input.pop_front();
        if (!takeInput(m)) continue;
        out = m;
        return true;
    }
    if (s.quit && mayTakeQuit(flags)) {
        out = makeMessage(0, WM_QUIT, static_cast<uintptr_t>(s.quitCode), 0);
        // Only taking the quit ends it. quitCode stays readable afterwards.
        if (remove) s.quit = false;
        return true;
    }
    if (WindowId p = paintCandidate()) {
        // Nothing is removed here, whatever the flags: the same window is offered again until
        // beginPaint or validateRect empties its invalid region, and timers wait behind it.
        out = makeMessage(p, WM_PAINT, 0, 0);
        return true;
    }
    if (Timer* t = dueTimer()) {
        out = makeMessage(t->window, WM_TIMER, t->id, 0);
        if (remove) {
            uint32_t now = plat::clockMs();
            // Counting from the due time keeps the rhythm: period 100, due 1000, taken at 1030
            // gives 1100. Taken at 1250, 1100 is already past, so the next tick is 1350.
            t->due += t->period;
            if (due(*t, now)) t->due = now + t->period;  // fallen behind: no burst of catch-up ticks
        }
        return true;
    }
    return false;
}

// Returns false for the quit and true for anything else, sleeping in waitMessage while there is
// nothing to take.
bool getMessage(Message& out) {
    for (;;) {
        if (peekMessage(out, PM_REMOVE)) return out.msg != WM_QUIT;
        // A nested caller is never handed the quit; it learns of it here and stops.
        if (quitPending()) {
            // The flag is left set, so each loop further out sees the quit too, until the
            // outermost takes it.
            out = makeMessage(0, WM_QUIT, static_cast<uintptr_t>(quitCode()), 0);
            return false;
        }
        waitMessage(-1);
    }
}

bool waitMessage(int timeoutMs) {
    display::present();
    display::pollEvents();
    if (hasWork()) return true;
    if (timeoutMs == 0) return false;
    uint32_t start = plat::clockMs();
    for (;;) {
        int wait = -1;
        if (timeoutMs > 0) {
            int elapsed = static_cast<int>(plat::clockMs() - start);
            if (elapsed >= timeoutMs) return false;
            wait = timeoutMs - elapsed;
        }
        int timer = msUntilNextTimer();
        if (timer >= 0) wait = wait < 0 ? timer : std::min(wait, timer);
        if (screenDirty()) {
            // The changed picture rides on a wake due soon after the next refresh anyway (the
            // sweep's, the ticker's): one wake instead of two, the picture a few ms later.
            const int p = display::msUntilPresent();
            if (wait < 0 || wait > p + PRESENT_LATE_MS) wait = p;
        }
        display::waitEvents(wait);
        // Woken for the caller's timeout: it shows the picture when it waits again, with
        // whatever its idle work has changed by then.
        if (timeoutMs > 0 && static_cast<int>(plat::clockMs() - start) >= timeoutMs) return false;
        display::present();
        display::pollEvents();
        if (hasWork()) return true;
    }
}

// Posts the character message belonging to a key press and returns true if there was one. The text
// the backend attached to the key comes first; the key code is used only when there is none.
bool translateMessage(const Message& m) {
    if (m.msg != WM_KEYDOWN && m.msg != WM_SYSKEYDOWN) return false;
    int vk = static_cast<int>(m.wparam);
    unsigned ch = m.typed;
    if (!ch) {
        // Control with a letter gives its control code, so Ctrl+C is 3; with Alt held as well it
        // gives nothing. Under a system key, letters turn to lower case unless Shift is held.
        if (vk == VK_RETURN) ch = '\r';
        else if (vk == VK_BACK) ch = '\b';
        else if (vk == VK_TAB) ch = '\t';
        else if (vk == VK_ESCAPE) ch = 0x1B;
        else if (vk >= VK_A && vk <= VK_Z && keyState(VK_CONTROL) && !keyState(VK_MENU)) ch = unsigned(vk - VK_A + 1);
        else if (m.msg == WM_SYSKEYDOWN && ((vk >= VK_A && vk <= VK_Z) || (vk >= VK_0 && vk <= VK_9)))
            ch = unsigned(vk >= VK_A && !keyState(VK_SHIFT) ? vk + 32 : vk);
    }
    if (!ch) return false;
    unsigned msg = m.msg == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Copying the key message keeps its window, time and mouse position. The copy goes to the
    // posted queue, which is read before input, so the character is handled before the next key.
    Message c = m;
    c.msg = msg;
    c.wparam = ch;
    c.typed = 0;
    state().posted.push_back(c);
    return true;
}

// The window may have been destroyed while its message was queued; such a message is dropped with
// 0.
intptr_t dispatchMessage(const Message& m) {
    if (!m.window || !find(m.window)) return 0;
    return callProc(m.window, m.msg, m.wparam, m.lparam);
}

// While one of these exists, mayTakeQuit refuses the quit. The destructor restores the depth
// however the loop is left.
NestedLoop::NestedLoop() { ++state().nestDepth; }
NestedLoop::~NestedLoop() { --state().nestDepth; }

// Returns false if a quit broke the loop off, true if done() held or the window went. In each case
// the owner and the active window are put back before it returns.
bool runModalLoop(WindowId modalWindow, const std::function<bool()>& done) {
    State& s = state();
    WindowId owner = parentOf(modalWindow);
    WindowId activeBefore = s.active;
    // An owner disabled before this call, perhaps by an outer modal loop, must stay disabled
    // afterwards.
    bool ownerWasDisabled = owner && !isWindowEnabled(owner);
    if (owner) enableWindow(owner, false);
    if (isWindowVisible(modalWindow) && topLevelOf(modalWindow) != s.active) setActiveWindow(modalWindow);
    bool finished = true;
    {
        NestedLoop nested;
        ++s.modalDepth;
        // The window is tested before done(), since any dispatched message may have destroyed it.
        while (isWindow(modalWindow) && !done()) {
            if (quitPending()) {
                finished = false;
                break;
            }
            Message m;
            if (peekMessage(m, PM_REMOVE | PM_NOQUIT)) {
                translateMessage(m);
                dispatchMessage(m);
                continue;
            }
            waitMessage(-1);
        }
        --s.modalDepth;
    }
    // The owner comes back before the modal window goes. The window that was active
    // before is activated again: a box opened over a dialog hands back to the dialog,
    // not to the main window the dialog still holds disabled.
    if (owner && isWindow(owner) && !ownerWasDisabled) enableWindow(owner, true);
    if (activeBefore && activeBefore != modalWindow && isWindow(activeBefore) && isWindowEnabled(activeBefore))
        setActiveWindow(activeBefore);
    else if (owner && isWindow(owner))
        setActiveWindow(owner);
    return finished;
}

int modalDepth() { return state().modalDepth; }

// A window's timer id is unique: setting it again restarts that timer with the new period.
bool setTimer(WindowId id, uintptr_t timerId, uint32_t ms) {
    if (!find(id)) return false;
    State& s = state();
    // A period of 0 would leave the timer due at every look, and waitMessage would never sleep.
    uint32_t period = std::max<uint32_t>(ms, 1);
    uint32_t now = plat::clockMs();
    for (Timer& t : s.timers) {
        if (t.window == id && t.id == timerId) {
            t.period = period;
            t.due = now + period;
            return true;
        }
    }
    s.timers.push_back({id, timerId, period, now + period});
    return true;
}

bool killTimer(WindowId id, uintptr_t timerId) {
    return std::erase_if(state().timers, [&](const Timer& t) { return t.window == id && t.id == timerId; }) > 0;
}

}  // namespace wm
