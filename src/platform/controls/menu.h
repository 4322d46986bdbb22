#pragma once
// Popup menus and accelerator tables.
//
// A menu is a tree of plain items (commands, separators, submenus) that the game builds
// from its resource tables, marks with check marks and grayed states, and opens as a
// popup that tracks the mouse and the keyboard in its own modal loop. The chosen command
// goes to the owner window as a command message.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"

namespace ui {

// Item states (the game's own names for them).
enum : unsigned {
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_CHECKED = 0x0008,
};

struct MenuItem {
    enum Kind : uint8_t { Command, Separator, Popup };
    Kind kind = Command;
    int id = 0;                    // command id (Command only)
    std::string text;              // Windows-1252; "&" marks the key letter, "\t" starts the key hint
    unsigned state = MF_ENABLED;   // MF_GRAYED | MF_CHECKED
    std::vector<MenuItem> items;   // the submenu (Popup only)
};

// A menu: its items in order. A menu resource is a bar with one popup; the game opens
// that first popup (`subMenu(menu, 0)`).
struct Menu {
    std::vector<MenuItem> items;
};

// Shorthands for building menu tables (inline: the resource tables use them without
// linking the platform).
inline MenuItem menuCommand(int id, std::string text, unsigned state = MF_ENABLED) {
    return {MenuItem::Command, id, std::move(text), state, {}};
}
inline MenuItem menuSeparator() { return {MenuItem::Separator, 0, {}, MF_ENABLED, {}}; }
inline MenuItem menuPopup(std::string text, std::vector<MenuItem> items) {
    return {MenuItem::Popup, 0, std::move(text), MF_ENABLED, std::move(items)};
}

// The submenu of item `index` of `menu` as a menu of its own; empty when there is none.
Menu subMenu(const Menu& menu, int index);

// Sets or clears the check mark of every item with command id `id` (in submenus too).
// Returns false when no item has that id.
bool checkMenuItem(Menu& menu, int id, bool checked);
// Grays or enables every item with command id `id`. Returns false when none has it.
bool grayMenuItem(Menu& menu, int id, bool grayed);
// Gives every item with command id `id` a new text. Returns false when none has it.
bool setMenuItemText(Menu& menu, int id, const std::string& text);
// Removes every item with command id `id` (the radar drops the VORs an airport lacks).
// Returns false when none has it.
bool removeMenuItem(Menu& menu, int id);
// The first item with command id `id`, or null.
const MenuItem* findMenuItem(const Menu& menu, int id);

// Splits an item text into the label (without "&"), the index in it of the underlined
// letter (-1 when none) and the key hint after the tab.
struct ItemText {
    std::string label;
    int underline = -1;
    std::string hint;
};
ItemText splitItemText(const std::string& text);

// Popup tracking flags.
enum : unsigned {
    TPM_LEFTBUTTON = 0x0000,   // items are chosen with the left button
    TPM_RIGHTBUTTON = 0x0002,  // either button chooses
    TPM_RETURNCMD = 0x0100,    // return the command instead of sending it to the owner
};

// Opens `menu` as a popup with its top-left corner at screen point `at` (moved to stay on
// the screen), runs its modal loop until an item is chosen or the menu is dismissed, and
// posts a command message with the chosen id to `owner`. Returns the chosen id with
// TPM_RETURNCMD, else 1 when an item was chosen; 0 when the menu was dismissed.
// Called by the main window for its buttons and system box, and by the radar.
int trackPopupMenu(const Menu& menu, unsigned flags, Point at, wm::WindowId owner);

// True while a popup menu is open.
bool popupMenuOpen();
// The popup windows open now, outermost first (tests look at their items and places).
std::vector<wm::WindowId> openPopupWindows();
// The items a popup window shows (null for another window), the highlighted one (-1 for
// none) and an item's rectangle in the popup's client coordinates.
const std::vector<MenuItem>* popupItems(wm::WindowId popup);
int popupHotItem(wm::WindowId popup);
Rect popupItemRect(wm::WindowId popup, int index);
// The class of popup menu windows.
extern const char* const MENU_CLASS;

// --- Accelerator tables ---

enum : uint8_t {
    FVIRTKEY = 0x01,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};

// One accelerator: a virtual key with its exact modifiers, and its command.
struct Accelerator {
    uint8_t flags = FVIRTKEY;
    int key = 0;
    int command = 0;
};
using AcceleratorTable = std::vector<Accelerator>;

// Offers a key message to the table: on a match (key and Shift, Ctrl, Alt all as the
// entry says) sends a command message with the entry's command to `window` and returns
// true. Called by the main loop for every message before it is dispatched.
bool translateAccelerator(wm::WindowId window, const AcceleratorTable& table, const wm::Message& msg);

}  // namespace ui
