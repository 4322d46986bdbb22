#pragma once
// Where the program lives: its folder (the program folder, home of all data) and its
// options file, named after the executable and kept beside it.
#include <string>

// The options file of an executable: its path with the extension of the file name
// replaced by ".ini", or ".ini" appended when the file name has none. A dot in a
// folder name never cuts the path.
std::string iniPathFor(const std::string& exePath);

// The folder of a path, ending in "/".
std::string folderOf(const std::string& path);

// The running executable's full path (from /proc/self/exe; argv0 as a fallback).
std::string executablePath(const char* argv0);

// True when the command line asks to skip the splash: exactly "/NOSPLASH" or
// "--nosplash", in any case, and nothing else.
bool wantsNoSplash(const std::string& commandLine);
