#pragma once
// The standard dialog controls: push buttons, check boxes, radio buttons, single-line
// edit fields, list boxes, static labels and group boxes, drawn like a plain grey 3-D
// desktop toolkit. Each control is a child window with its own procedure; it tells its
// parent what happened with a command message (control id in the low word, notification
// in the high word, the control's window in lparam).
// The controls service (this folder): the controls below, dialogs from templates (dialog.h),
// menus, popups and accelerators (menu.h) and the message box (msgbox.h).
// Leaves out: combo boxes, scroll bars, multi-line edit fields, owner-drawn controls, tooltips.
#include <string>
#include <vector>

#include "platform/drawing/font.h"
#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"

namespace ui {

enum class ControlKind : uint8_t {
    PushButton,
    CheckBox,     // toggles itself when clicked
    RadioButton,  // checks itself and clears the others of its group when clicked
    Edit,         // one line of text
    ListBox,
    Label,
    GroupBox,
};

// Control styles (any mix that makes sense for the kind).
enum : unsigned {
    CTL_TABSTOP = 1u << 0,      // Tab stops here
    CTL_GROUP = 1u << 1,        // first control of a group (radio buttons, arrow-key moves)
    CTL_DISABLED = 1u << 2,     // created disabled
    CTL_DEFAULT = 1u << 3,      // push button: the default button (Enter), drawn with a dark frame
    CTL_MULTILINE = 1u << 4,    // push button: the text broken at "\r" or "\n" into centred lines
    CTL_CENTER = 1u << 5,       // label: centred
    CTL_RIGHT = 1u << 6,        // label: right-aligned
    CTL_SUNKEN = 1u << 7,       // label: a sunken edge round it
    CTL_NOWRAP = 1u << 8,       // label: one line, no word wrap
    CTL_READONLY = 1u << 9,     // edit field: shows but cannot be typed in
    CTL_SORT = 1u << 10,        // list box: keeps its rows sorted as text
    CTL_TABSTOPS = 1u << 11,    // list box: tabs in rows move to the tab stops
    CTL_NOTIFY = 1u << 12,      // list box: reports selection changes and double clicks
    CTL_VSCROLL = 1u << 13,     // list box: a vertical scroll bar, always shown
    CTL_HIDDEN = 1u << 14,      // created hidden
    CTL_NOPREFIX = 1u << 15,    // "&" is an ordinary character in the text
};

// Notifications (high word of the command's wparam).
enum : unsigned {
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    EN_CHANGE = 0x0300,
};

// Check states of check boxes and radio buttons.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };

// List box answers.
constexpr int LB_ERR = -1;

// The window classes of the controls (for tests that look for them).
extern const char* const BUTTON_CLASS;
extern const char* const EDIT_CLASS;
extern const char* const LISTBOX_CLASS;
extern const char* const STATIC_CLASS;

// Makes a control as a child of `parent` at `rect` (parent client pixels), shown unless
// CTL_HIDDEN. The font is used for its text (null: the dialog font, MS Sans Serif 8 pt).
// Returns 0 on failure.
wm::WindowId createControl(ControlKind kind, int id, const std::string& text, unsigned style, Rect rect,
                           wm::WindowId parent, plat::FontPtr font = nullptr);

// What a control is, or nothing for a window that is not one.
bool isControl(wm::WindowId w);
ControlKind controlKind(wm::WindowId w);
unsigned controlStyle(wm::WindowId w);
// Adds or clears style bits (CTL_DEFAULT when the dialog moves the default).
void setControlStyle(wm::WindowId w, unsigned style);

// The control's font (null when the window is not a control).
void setControlFont(wm::WindowId w, plat::FontPtr font);
plat::FontPtr controlFont(wm::WindowId w);

// The dialog font: MS Sans Serif 8 pt (11 px character height at 96 dpi).
plat::FontPtr dialogFont();

// Text of a control (wm::setWindowText works too; these also repaint and keep the edit
// field's limit and caret in order).
void setControlText(wm::WindowId w, const std::string& text);
std::string controlText(wm::WindowId w);

// Check boxes and radio buttons.
void setCheck(wm::WindowId w, int state);
int checkState(wm::WindowId w);

// Clicks a button as the mouse would (a disabled one does nothing).
void clickButton(wm::WindowId w);

// Edit fields: the most characters it takes (text longer is cut), the selection (start,
// end; end -1 means to the end of the text), and what is selected now.
void setEditLimit(wm::WindowId w, int maxChars);
int editLimit(wm::WindowId w);
void setEditSelection(wm::WindowId w, int start, int end);
std::pair<int, int> editSelection(wm::WindowId w);

// List boxes. Rows are Windows-1252 text; with CTL_SORT a row goes where its text sorts.
int listAddString(wm::WindowId w, const std::string& text);  // its index, or LB_ERR
void listReset(wm::WindowId w);
int listCount(wm::WindowId w);
std::string listText(wm::WindowId w, int index);  // "" outside the list
// Selects a row (-1: none) and scrolls it into view; LB_ERR when out of range.
int listSetSelection(wm::WindowId w, int index);
int listSelection(wm::WindowId w);  // LB_ERR when none
// Tab stops in dialog template units (converted with the dialog font's base units).
void listSetTabStops(wm::WindowId w, const std::vector<int>& stopsDialogUnits);
// The first row shown and how many rows fit.
int listTopIndex(wm::WindowId w);
int listVisibleRows(wm::WindowId w);
// The row under a client point of the list, or -1.
int listRowAt(wm::WindowId w, Point client);

// The classic colours.
constexpr Colour FACE_COLOUR = rgb(192, 192, 192);
constexpr Colour HIGHLIGHT_COLOUR = rgb(255, 255, 255);
constexpr Colour SHADOW_COLOUR = rgb(128, 128, 128);
constexpr Colour DARK_SHADOW_COLOUR = rgb(0, 0, 0);
constexpr Colour SELECTION_COLOUR = rgb(0, 0, 128);
constexpr Colour GRAY_TEXT_COLOUR = rgb(128, 128, 128);

// Bevels shared by the controls, menus and dialog frames.
// A raised edge (light top-left, dark bottom-right), two pixels deep.
void drawRaisedEdge(plat::DrawContext& dc, Rect r);
// A sunken edge, two pixels deep (edit fields, list boxes).
void drawSunkenEdge(plat::DrawContext& dc, Rect r);
// Text drawn grayed: a white copy one pixel down and right under a gray one.
void drawGrayedText(plat::DrawContext& dc, const std::string& text, Rect r, unsigned format);

}  // namespace ui
