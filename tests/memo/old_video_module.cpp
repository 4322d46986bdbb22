// Video modules the game must refuse: one of an older build, whose table has another version
// and no calls (a game that trusted it would crash on its first video), and, built with
// QV_OTHER_ENTRY, one whose entry has another name.
#include "platform/sdl/video_module.h"

namespace {
const QvVideoModule oldTable = {VIDEO_MODULE_VERSION - 1, sizeof(QvVideoModule), nullptr, nullptr, nullptr, nullptr};
}

#ifdef QV_OTHER_ENTRY
extern "C" __attribute__((visibility("default"))) const QvVideoModule* quorvan_video_module_v0() { return &oldTable; }
#else
extern "C" __attribute__((visibility("default"))) const QvVideoModule* quorvan_video_module() { return &oldTable; }
#endif
