#pragma once
// Custom Skill Level Setup (dialog 134): the planes and length of a custom shift, and
// the bonus points they are worth.
#include <string>

#include "platform/windows/window.h"

// Shows CustomPlanes, CustomSched in minutes and CustomBonus; on an OK that passes the
// checks (messages 37, 38, 40) stores the three options. Returns IDOK or IDCANCEL.
// Called by the New Game dialog's OK while Custom is the chosen skill.
int runCustomSkillDialog(wm::WindowId owner);

// A field's text as the dialog reads it: an unsigned decimal number, 0 for empty text or
// anything else. Numbers past the range of an int read as the largest int.
int readCustomNumber(const std::string& text);
