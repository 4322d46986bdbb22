#pragma once
// The video player: an AVI file decoded frame by frame into a child window of its own, at the
// file's own frame rate on the millisecond clock, with a notice to a window when it has played
// to its end. The frames are paced by a window timer, so under the headless backend the video
// runs on the virtual clock: it lasts its frame count over its frame rate, and tests can count
// the frames shown. One form for every backend; the decoding itself is FFmpeg's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/music.h"  // MM_MCINOTIFY and its codes
#include "platform/windows/window.h"

namespace plat {

// A video opened by openVideo; ids are never reused.
using VideoId = int;

// What a video file holds.
struct VideoInfo {
    int width = 0, height = 0;
    double framesPerSecond = 0;
    long frameCount = 0;  // as its header says (0: not said)
};

// Opens a video from a file path, or from bytes in memory (copied). 0 when the file is missing,
// is not an AVI, or has no video stream that can be decoded.
VideoId openVideo(const std::string& path);
VideoId openVideoMemory(const uint8_t* bytes, size_t size);
// The size and rate of an open video (all zero for an unknown one).
VideoInfo videoInfo(VideoId id);

// Makes the video's own window: a hidden child of `parent` at (0, 0) with the video's size,
// painting the frame last decoded (black before the first). Returns it; 0 for an unknown
// video or parent. A second call gives the window already made.
wm::WindowId attachVideo(VideoId id, wm::WindowId parent);
// The video's window (0 before attachVideo).
wm::WindowId videoWindow(VideoId id);

// Plays the video from its first frame into its window. `notify` gets MM_MCINOTIFY with
// MCI_NOTIFY_SUCCESSFUL and the id when the last frame has had its time, or
// MCI_NOTIFY_FAILURE when a damaged frame stops it. False for an unknown or unattached video.
bool playVideo(VideoId id, wm::WindowId notify);
// Stops and forgets a video and destroys its window. One still playing tells `notify`
// MCI_NOTIFY_ABORTED.
void closeVideo(VideoId id);
// True from playVideo until the end, a damaged frame or closeVideo.
bool videoPlaying(VideoId id);
// Frames drawn since playVideo.
long videoFramesShown(VideoId id);

}  // namespace plat
