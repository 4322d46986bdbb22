#pragma once
// Loads the video module on the first video the game opens, from the executable's own folder
// or the install's private library folder beside it (../lib/quorvan/), never from a search
// path. Only video.cpp calls it.
#include <string>

#include "platform/sdl/video_module.h"

namespace plat::codec {

// The module's table, loading it on the first call. Null when the module is missing, cannot be
// loaded, lacks its entry or is of another version; the reason is written to stderr once.
const QvVideoModule* videoModule();

// The folders looked in, in order, for `exeFolder` (the executable's own).
std::string videoModuleBeside(const std::string& exeFolder);
std::string videoModuleInstalled(const std::string& exeFolder);

// For tests, whose executables sit apart from the game: look in `folder` alone from now on
// (a module already loaded stays mapped but is no longer used). An empty folder goes back to
// the executable's own.
void lookForVideoModuleIn(const std::string& folder);

}  // namespace plat::codec
