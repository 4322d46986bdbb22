#pragma once
// Numbered messages: the string table's texts formatted with their arguments and shown
// in a modal message box with caption "Quorvan", after a beep that matches the icon.
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>

#include "platform/alert/alert.h"  // MB_..., IDOK..., MessageSink

// One argument of a formatted message: a number or a text.
using MessageArg = std::variant<long, std::string>;

// Longest text a formatted message may have, as the game's 1,024-byte buffer allows.
constexpr size_t MESSAGE_MAX = 1023;

// Formats a template with the game's printf-like rules (%s %d %ld %u %x %c %%, flags
// "-0", width, precision). Safe whatever the arguments: a missing one reads as 0 or "",
// a wrong kind is converted, and the result is cut at MESSAGE_MAX characters.
std::string formatText(const std::string& templ, std::initializer_list<MessageArg> args);

// String `number` of the string table formatted with the arguments.
std::string formatMessage(int number, std::initializer_list<MessageArg> args = {});

// Beeps by icon, then shows the modal message box; returns IDOK, IDCANCEL, IDYES or IDNO.
int showMessage(const std::string& text, unsigned flags);

// Shows string `number` of the string table as it stands (at most 256 characters).
int showNumberedMessage(int number, unsigned flags);

// Shows string `number` formatted with the arguments.
int showNumberedMessageWith(int number, unsigned flags, std::initializer_list<MessageArg> args);

// Where shown messages go (the platform's alert service). The program installs the
// message box at start-up; tests install a recorder. With none installed a message goes to
// standard error and the answer is the first button (OK or Yes).
void setMessageSink(MessageSink sink);

// Text of string `number` of the game's string table, "" when the table has none. Declared
// here and defined by the string table itself (resources/strings.cpp), which every program
// that links support links too, so support never reaches up into resources/.
std::string stringTableText(int number);
