#include "app/loop.h"

#include "support/globals.h"

namespace {

IdleTask tasks[IDLE_SLOTS] = {};
AcceleratorFilter acceleratorFilter;

bool isKeyMessage(unsigned msg) {
    return msg == wm::WM_KEYDOWN || msg == wm::WM_SYSKEYDOWN || msg == wm::WM_KEYUP ||
           msg == wm::WM_SYSKEYUP || msg == wm::WM_CHAR || msg == wm::WM_SYSCHAR;
}

}  // namespace

void setIdleTask(IdleSlot slot, IdleTask task) { tasks[slot] = task; }

void setAcceleratorFilter(AcceleratorFilter filter) { acceleratorFilter = std::move(filter); }

int idlePass() {
    if (paused) return 0;
    int busy = 0;
    // Every task runs on every pass, busy or not, so none is starved by another.
    for (IdleTask task : tasks)
        if (task && task() != 0) busy = 1;
    return busy ? -1 : 0;
}

int runMessageLoop() {
    wm::Message m;
    for (;;) {
        while (wm::peekMessage(m, wm::PM_REMOVE)) {
            if (m.msg == wm::WM_QUIT) return static_cast<int>(m.wparam);
            if (isKeyMessage(m.msg) && acceleratorFilter && acceleratorFilter(m)) continue;
            wm::translateMessage(m);
            wm::dispatchMessage(m);
        }
        // With work to do, look for input again within a millisecond; with none, sleep
        // until input or the next timer. Either wait shows the screen picture first.
        wm::waitMessage(idlePass() != 0 ? 1 : -1);
    }
}

int pumpMessages() {
    wm::NestedLoop nested;
    wm::Message m;
    while (wm::peekMessage(m, wm::PM_REMOVE | wm::PM_NOQUIT)) {
        wm::translateMessage(m);
        wm::dispatchMessage(m);
    }
    return idlePass();
}
