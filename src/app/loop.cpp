#include "app/loop.h"

#include <algorithm>

#include "support/globals.h"

namespace {

IdleTask tasks[IDLE_SLOTS] = {};
IdleDue dues[IDLE_SLOTS] = {};
int lastBusy[IDLE_SLOTS] = {};
AcceleratorFilter acceleratorFilter;
InputWatcher inputWatcher = nullptr;
TalkFilter talkFilter = nullptr;

bool isKeyMessage(unsigned msg) {
    return msg == wm::WM_KEYDOWN || msg == wm::WM_SYSKEYDOWN || msg == wm::WM_KEYUP ||
           msg == wm::WM_SYSKEYUP || msg == wm::WM_CHAR || msg == wm::WM_SYSCHAR;
}

bool isInputMessage(unsigned msg) {
    return msg == wm::WM_KEYDOWN || msg == wm::WM_SYSKEYDOWN || msg == wm::WM_LBUTTONDOWN ||
           msg == wm::WM_RBUTTONDOWN || msg == wm::WM_LBUTTONDBLCLK ||
           msg == wm::WM_RBUTTONDBLCLK;
}

// True when the talk filter or the watcher takes the message.
bool watched(const wm::Message& m) {
    if (talkFilter && talkFilter(m)) return true;
    return inputWatcher && isInputMessage(m.msg) && inputWatcher(m);
}

}  // namespace

void setInputWatcher(InputWatcher watcher) { inputWatcher = watcher; }
void setTalkFilter(TalkFilter filter) { talkFilter = filter; }

void setIdleTask(IdleSlot slot, IdleTask task, IdleDue due) {
    tasks[slot] = task;
    dues[slot] = task ? due : nullptr;
    lastBusy[slot] = 0;
}

uint32_t idleNextDue() {
    if (paused) return IDLE_NEVER;
    uint32_t next = IDLE_NEVER;
    for (int i = 0; i < IDLE_SLOTS; ++i) {
        if (!tasks[i]) continue;
        uint32_t due = dues[i] ? dues[i]() : (lastBusy[i] ? 0 : IDLE_NEVER);
        if (due < next) next = due;
    }
    return next;
}

void setAcceleratorFilter(AcceleratorFilter filter) { acceleratorFilter = std::move(filter); }

int idlePass() {
    if (paused) return 0;
    int busy = 0;
    // Every task runs on every pass, busy or not, so none is starved by another.
    for (int i = 0; i < IDLE_SLOTS; ++i) {
        lastBusy[i] = tasks[i] ? tasks[i]() != 0 : 0;
        if (lastBusy[i]) busy = 1;
    }
    return busy ? -1 : 0;
}

int runMessageLoop() {
    wm::Message m;
    for (;;) {
        while (wm::peekMessage(m, wm::PM_REMOVE)) {
            if (m.msg == wm::WM_QUIT) return static_cast<int>(m.wparam);
            if (watched(m)) continue;
            if (isKeyMessage(m.msg) && acceleratorFilter && acceleratorFilter(m)) continue;
            wm::translateMessage(m);
            wm::dispatchMessage(m);
        }
        // Sleep until input, the next timer or the earliest idle task's due time (at least
        // a millisecond, so a task that is always due cannot spin the loop). The wait
        // shows the screen picture first.
        idlePass();
        uint32_t due = idleNextDue();
        wm::waitMessage(due == IDLE_NEVER ? -1 : static_cast<int>(std::clamp<uint32_t>(due, 1, 1000)));
    }
}

int pumpMessages() {
    wm::NestedLoop nested;
    wm::Message m;
    while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) {
        if (watched(m)) continue;
        wm::translateMessage(m);
        wm::dispatchMessage(m);
    }
    return idlePass();
}
