#pragma once
// The main loop and its idle tasks: every animated part of the game (clock, ticker,
// simulation, lamps, radar, control panel) runs as an idle task when the queue is empty.
#include <cstdint>
#include <functional>

#include "platform/windows/window.h"

// The idle tasks, in the fixed order they run on every pass.
enum IdleSlot {
    IDLE_CLOCK,
    IDLE_TICKER,
    IDLE_SIMULATION,
    IDLE_LAMPS,
    IDLE_RADAR,
    IDLE_CONTROL_PANEL,
    IDLE_SPOKEN_ORDERS,  // collects what the ear heard
    IDLE_SLOTS
};

// An idle task does at most one short step and returns non-zero when it had work.
using IdleTask = int (*)();

// Milliseconds of the platform clock from now until the task next has something to do:
// 0 when it is due now, IDLE_NEVER when only input or a message can give it work.
using IdleDue = uint32_t (*)();
constexpr uint32_t IDLE_NEVER = UINT32_MAX;

// Puts a task into its slot (null empties it), with the question of when it is next due.
// Each display registers its own task when it is created and removes it when it goes; an
// empty slot reports no work. A task without `due` is taken to be due again at once while
// it reports work, and never otherwise.
void setIdleTask(IdleSlot slot, IdleTask task, IdleDue due = nullptr);

// Milliseconds until the earliest idle task is due (IDLE_NEVER when none is, or paused).
uint32_t idleNextDue();

// One pass over the idle tasks: 0 when paused or when no task had work (the loop may
// sleep), -1 when some task is busy.
int idlePass();

// Offers a key message to the accelerator table before it is dispatched; true when the
// table took it. Installed by the main window once it exists.
using AcceleratorFilter = std::function<bool(const wm::Message&)>;
void setAcceleratorFilter(AcceleratorFilter filter);

// Sees every key and mouse-button message before the loop or the nested pump dispatches
// it (after nothing else); true swallows it. Installed by the demo, which any input ends.
using InputWatcher = bool (*)(const wm::Message&);
void setInputWatcher(InputWatcher watcher);

// Sees every message the main loop takes before anything else does (the nested pump's
// too); true swallows it. The push-to-talk key and button.
using TalkFilter = bool (*)(const wm::Message&);
void setTalkFilter(TalkFilter filter);

// The main loop: takes and dispatches messages, runs the idle tasks when the queue is
// empty, sleeps when none has work. Returns the quit message's code.
int runMessageLoop();

// The nested pump of the blocking animations: dispatches everything queued (without
// accelerators), then runs one idle pass and returns its result. A quit stays pending
// for the main loop.
int pumpMessages();
