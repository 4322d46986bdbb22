#pragma once
// Message-box flags and answers, and where a shown message goes. The smallest platform
// service: no window and no device of its own, so support/ (and sim/ through it) can raise
// a message without linking the windowing. The program points it at the real message box
// (wm::useMessageBoxForMessages) once the screen exists; tests point it at a recorder.
#include <functional>
#include <string>

// Message-box buttons, icons and answers (the values the game's calls are written with).
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_BUTTONMASK = 0x0F,
    MB_ICONMASK = 0xF0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Where shown messages go: given the text and the flags, answers IDOK, IDCANCEL, IDYES or IDNO.
using MessageSink = std::function<int(const std::string& text, unsigned flags)>;

namespace alert {

// Puts `sink` in charge of every shown message; null takes it away again. Called by the
// message box at start-up and by tests around their cases.
void setSink(MessageSink sink);

// Hands one message to the sink. With none installed the text goes to standard error and
// the answer is the first button (OK or Yes). Called by support's showMessage.
int show(const std::string& text, unsigned flags);

}  // namespace alert
