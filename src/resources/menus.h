#pragma once
// The program's menu resources: 102 File, 113 System, 114 Options, 130 Help, 156 Plane.
#include "platform/controls/menu.h"

enum : int {
    MENU_FILE = 102,
    MENU_SYSTEM = 113,
    MENU_OPTIONS = 114,
    MENU_HELP = 130,
    MENU_PLANE = 156,
};

// A fresh copy of menu resource `id` (a bar holding one popup); empty for an unknown id.
// Callers change check marks and grayed states on their copy before opening it.
ui::Menu loadMenu(int id);
