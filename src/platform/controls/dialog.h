#pragma once
// Dialogs built from templates in dialog units, run modally over their owner.
//
// A dialog is a popup window with a frame (and a caption when its template asks) whose
// controls are made from the template. Its procedure answers non-zero for what it handled;
// what it leaves goes to the default handling: Tab and Shift+Tab move between the controls
// that stop there, the arrow keys move inside a group, Enter presses the focused push
// button or else the default one, Escape sends IDCANCEL (which only ends the dialog when
// the procedure says so), the close box sends WM_CLOSE, which by default sends IDCANCEL.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"
#include "platform/alert/alert.h"  // IDOK, IDCANCEL

namespace ui {

// Messages a dialog procedure gets besides the window messages.
enum : unsigned {
    WM_INITDIALOG = 0x0110,  // lparam: the caller's parameter; answer 1 to focus the first tab stop
};

// Dialog template styles.
enum : unsigned {
    DS_CAPTION = 1u << 0,     // a title bar with the caption
    DS_SYSMENU = 1u << 1,     // a close box on the title bar
    DS_MODALFRAME = 1u << 2,  // a raised frame (else a thin black border)
    DS_NOBORDER = 1u << 3,    // neither frame nor border
    DS_CENTER = 1u << 4,      // centred on the screen when it opens (else at x, y from the owner's corner)
};

// One control of a template; positions in dialog units.
struct ControlTemplate {
    ControlKind kind = ControlKind::Label;
    int id = -1;          // -1 for the labels and group boxes nobody asks for
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned style = 0;   // CTL_ flags
};

struct DialogTemplate {
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;  // client size in dialog units
    unsigned style = DS_MODALFRAME | DS_CAPTION;
    std::string fontFace = "MS Sans Serif";
    int pointSize = 8;
    std::vector<ControlTemplate> controls;
};

// The template's shorthands, with each kind's usual styles (tab stops on the controls
// that take the keyboard). Inline: the resource tables use them without the platform.
inline ControlTemplate pushButton(int id, std::string text, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::PushButton, id, std::move(text), x, y, cx, cy, CTL_TABSTOP | extra};
}
inline ControlTemplate defPushButton(int id, std::string text, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::PushButton, id, std::move(text), x, y, cx, cy, CTL_TABSTOP | CTL_DEFAULT | extra};
}
inline ControlTemplate checkBox(int id, std::string text, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::CheckBox, id, std::move(text), x, y, cx, cy, CTL_TABSTOP | extra};
}
inline ControlTemplate radioButton(int id, std::string text, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::RadioButton, id, std::move(text), x, y, cx, cy, extra};
}
inline ControlTemplate editField(int id, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::Edit, id, "", x, y, cx, cy, CTL_TABSTOP | extra};
}
inline ControlTemplate listBox(int id, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::ListBox, id, "", x, y, cx, cy, CTL_TABSTOP | extra};
}
inline ControlTemplate label(int id, std::string text, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::Label, id, std::move(text), x, y, cx, cy, extra};
}
inline ControlTemplate groupBox(std::string text, int x, int y, int cx, int cy, unsigned extra = 0) {
    return {ControlKind::GroupBox, -1, std::move(text), x, y, cx, cy, extra};
}

// Dialog base units of MS Sans Serif 8 pt: 4 horizontal units are 6 pixels, 8 vertical
// units 13 pixels, whatever face the machine puts in its place, so the layouts stay put.
constexpr int DIALOG_BASE_X = 6;
constexpr int DIALOG_BASE_Y = 13;
// A rectangle given as x, y, cx, cy in dialog units (left, top, width, height held in
// left, top, right, bottom) as pixels: left, top, right, bottom.
Rect dialogUnitsToPixels(Rect xywh);

// The dialog procedure: non-zero for a message it handled.
using DialogProc = std::function<intptr_t(wm::WindowId dlg, unsigned msg, uintptr_t wparam, intptr_t lparam)>;

// Makes the dialog (hidden until it is set up), sends WM_INITDIALOG, shows it and runs
// its modal loop over `owner` until endDialog. Returns the result given to endDialog, or
// -1 when it could not be made or the program is quitting. Keyboard focus goes back to
// the owner afterwards.
int dialogBox(const DialogTemplate& tmpl, wm::WindowId owner, const DialogProc& proc, intptr_t param = 0);

// Ends a dialog with `result` once the current message returns.
void endDialog(wm::WindowId dlg, int result);

// True when the window is a dialog made here.
bool isDialog(wm::WindowId w);
// The dialog's client area within its window (the part under the frame and caption),
// in the dialog window's own coordinates. Controls are placed from its corner.
Rect dialogClientRect(wm::WindowId dlg);
// Moves a control to a rectangle in the dialog's client coordinates.
void moveDialogItem(wm::WindowId dlg, int id, Rect clientRect);
// Resizes the dialog so its client area is width x height, keeping its top-left corner.
void setDialogClientSize(wm::WindowId dlg, int width, int height);

// The control with the id, or 0.
wm::WindowId dialogItem(wm::WindowId dlg, int id);
void setItemText(wm::WindowId dlg, int id, const std::string& text);
std::string itemText(wm::WindowId dlg, int id);
// Numbers in a control's text: unsigned decimal; `ok` false when the text is no number.
void setItemInt(wm::WindowId dlg, int id, unsigned value);
unsigned itemInt(wm::WindowId dlg, int id, bool* ok = nullptr);
void checkItem(wm::WindowId dlg, int id, int state);
int itemChecked(wm::WindowId dlg, int id);
// Checks `id` and clears the other radio buttons from `first` to `last`.
void checkRadioButton(wm::WindowId dlg, int first, int last, int id);
// The push button Enter presses (1 when the template names none).
int defaultButtonId(wm::WindowId dlg);

// The dialog's controls in template order (the children of any other window in stacking order).
std::vector<wm::WindowId> dialogControlOrder(wm::WindowId dlg);
// The controls Tab visits, in order (enabled, shown, with CTL_TABSTOP).
std::vector<wm::WindowId> tabOrder(wm::WindowId dlg);

// The dialogs open now, outermost first (tests look for the one on top).
std::vector<wm::WindowId> openDialogs();

// The class of dialog windows.
extern const char* const DIALOG_CLASS;

}  // namespace ui
