#pragma once
// Accelerator table 103: the keys of the main window's commands. The keypad keys are
// their own virtual keys, apart from the main keys.
#include "platform/controls/menu.h"

constexpr int ACCELERATORS_MAIN = 103;

// A copy of accelerator table `id`; empty for an unknown id.
ui::AcceleratorTable loadAccelerators(int id);
