#pragma once
// What every control keeps between messages, shared by the controls' source files.
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"

namespace ui::detail {

struct ControlState {
    ControlKind kind = ControlKind::Label;
    unsigned style = 0;
    plat::FontPtr font;

    // Buttons.
    int check = BST_UNCHECKED;
    bool pressed = false;    // drawn pushed in (mouse held inside, or Space held)
    bool tracking = false;   // the mouse went down on it and is captured
    bool spaceDown = false;

    // Edit fields.
    std::string text;        // edit fields keep their text here (the window text follows it)
    int limit = 32767;
    int selStart = 0, selEnd = 0;  // selEnd is the caret; the anchor is selStart
    int scrollX = 0;         // pixels of text scrolled off to the left
    bool selecting = false;  // mouse drag selection in progress

    // List boxes.
    std::vector<std::string> rows;
    int selection = -1;
    int top = 0;
    std::vector<int> tabStopsPx;
    int dragThumb = -1;      // grab offset while the scroll thumb is dragged, else -1
    int dragStartTop = 0;
};

// The state of a control window, or null.
ControlState* stateOf(wm::WindowId w);
// True when some window holds this state.
bool adopted(const ControlState* s);
// WM_CREATE takes the state handed in through lparam, WM_DESTROY drops it; true for both.
intptr_t adoptState(wm::WindowId w, unsigned msg, intptr_t lp);

// Sends a command notification to the control's parent.
void notifyParent(wm::WindowId w, unsigned code);

// Keys the controls hand to the dialog they sit in (Tab, Enter, Escape, arrows between
// buttons). True when the dialog took the key.
bool offerDialogKey(wm::WindowId control, int vk);
// A typed character the control has no use for: the dialog looks for a control whose
// "&" letter it is. True when one took it.
bool offerDialogChar(wm::WindowId control, char c);

// The procedures of the edit field and the list box (controls_edit.cpp, controls_list.cpp).
intptr_t editProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp);
intptr_t listProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp);

// Height of one list row in the control's font.
int listRowHeight(const ControlState& s);

// Removes "&" prefixes as drawText shows them ("&&" stays one "&").
std::string stripPrefix(const std::string& text);

}  // namespace ui::detail
