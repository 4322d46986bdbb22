#pragma once
// The main loop and its idle tasks: every animated part of the game (clock, ticker,
// simulation, lamps, radar, control panel) runs as an idle task when the queue is empty.
#include <functional>

#include "platform/window.h"

// The six idle tasks, in the fixed order they run on every pass.
enum IdleSlot { IDLE_CLOCK, IDLE_TICKER, IDLE_SIMULATION, IDLE_LAMPS, IDLE_RADAR, IDLE_CONTROL_PANEL, IDLE_SLOTS };

// An idle task does at most one short step and returns non-zero when it had work.
using IdleTask = int (*)();

// Puts a task into its slot (null empties it). Each display registers its own task when
// it is created and removes it when it goes; an empty slot reports no work.
void setIdleTask(IdleSlot slot, IdleTask task);

// One pass over the idle tasks: 0 when paused or when no task had work (the loop may
// sleep), -1 when some task is busy.
int idlePass();

// Offers a key message to the accelerator table before it is dispatched; true when the
// table took it. Installed by the main window once it exists.
using AcceleratorFilter = std::function<bool(const wm::Message&)>;
void setAcceleratorFilter(AcceleratorFilter filter);

// The main loop: takes and dispatches messages, runs the idle tasks when the queue is
// empty, sleeps when none has work. Returns the quit message's code.
int runMessageLoop();

// The nested pump of the blocking animations: dispatches everything queued (without
// accelerators), then runs one idle pass and returns its result. A quit stays pending
// for the main loop.
int pumpMessages();
