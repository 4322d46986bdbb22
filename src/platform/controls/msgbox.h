#pragma once
// The message box: a modal window centred on the screen with an icon, the word-wrapped text and
// one or two buttons, owned by a window that stays disabled while it is open.
#include <string>
#include <vector>

#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"
#include "platform/alert/alert.h"

namespace wm {

// Beeps by the icon in `flags`, shows the box and waits for an answer: IDOK, IDCANCEL, IDYES or IDNO.
// Enter presses the focused button (the first at the start), Escape gives Cancel or No where the box
// has one (OK for a lone OK), Tab moves between the buttons, a click presses one. A quit arriving
// meanwhile closes the box with the Escape answer and stays pending. Called by the numbered messages.
int messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags);

// The window class the box uses ("Vesk_MsgBox"), for tests that look for the open box.
extern const char* const MESSAGE_BOX_CLASS;

// The box's layout, worked out from its text and flags (rectangles in the box's client coordinates).
struct MessageBoxLayout {
    Rect box;                 // the box's rectangle on the screen
    Rect icon;                // empty when the flags ask for no icon
    Rect text;
    std::vector<Rect> buttons;
    std::vector<int> answers;  // the answer of each button
    std::vector<std::string> labels;
};
// Lays out a box for a screen of the given size. Used by messageBox and its tests.
MessageBoxLayout layoutMessageBox(const std::string& text, const std::string& caption, unsigned flags,
                                  int screenWidth, int screenHeight);
// The answers of the buttons for the flags, first (default) button first.
std::vector<int> messageBoxAnswers(unsigned flags);
// The answer Escape gives for the flags.
int messageBoxEscapeAnswer(unsigned flags);

// Installs messageBox as the sink of the numbered messages, owned by `owner` (the main window).
void useMessageBoxForMessages(WindowId owner);

}  // namespace wm
