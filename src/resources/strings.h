#pragma once
// The numbered string table: every message text the game shows or posts.
#include <string>

// Text of string `number`, or an empty string when the table has none.
std::string stringTableText(int number);
