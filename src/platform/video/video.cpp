// The video player of platform/video/video.h.
// Implements: the videos held open, each with its decoder and its hidden child window; a
// timer on that window set for each next frame's moment, which decodes every frame now due
// (late frames are decoded and skipped, never shown out of time); the end and damage notices.
// The decoding is done by the video module, loaded with the first video opened: its libraries
// are large and most runs never show a video.
// Leaves out: pausing, seeking, sound (the game plays the soundtrack as a sound of its own).
#include "platform/video/video.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "platform/sdl/video_loader.h"
#include "platform/windows/clock.h"

namespace plat {
namespace {

const char* const VIDEO_CLASS = "qv.video";
constexpr uintptr_t FRAME_TIMER = 1;

// One video of the module, closed with its owner.
class Decoder {
public:
    Decoder(const QvVideoModule* module, void* video) : module_(module), video_(video) {
        module_->format(video_, &format_);
    }
    ~Decoder() { module_->close(video_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    const QvVideoFormat& format() const { return format_; }
    bool nextFrame(Surface& out, bool& damaged) {
        int broken = 0;
        const bool ok = module_->nextFrame(video_, &out, &broken) != 0;
        damaged = broken != 0;
        return ok;
    }

private:
    const QvVideoModule* module_;
    void* video_;
    QvVideoFormat format_{};
};

struct Video {
    std::unique_ptr<Decoder> decoder;
    wm::WindowId window = 0;
    wm::WindowId notify = 0;
    Surface frame;  // the picture the window shows
    bool playing = false;
    uint32_t startMs = 0;
    long shown = 0;
};

std::map<VideoId, Video> videos;
VideoId nextVideo = 1;

Video* find(VideoId id) {
    auto it = videos.find(id);
    return it == videos.end() ? nullptr : &it->second;
}

// The video a window shows: its id is kept in the window's own word, so a window id that the
// window system gives out again never leads to an old video.
Video* ownerOf(wm::WindowId w, VideoId* idOut) {
    *idOut = static_cast<VideoId>(wm::userData(w));
    Video* v = find(*idOut);
    return v && v->window == w ? v : nullptr;
}

void finish(VideoId id, Video& v, unsigned code) {
    v.playing = false;
    if (wm::isWindow(v.window)) wm::killTimer(v.window, FRAME_TIMER);
    wm::postMessage(v.notify, MM_MCINOTIFY, code, id);
}

// Decodes every frame due by now; the last one decoded is the one shown.
void stepFrames(VideoId id, Video& v) {
    const double fps = v.decoder->format().framesPerSecond;
    const uint32_t elapsed = clockMs() - v.startMs;
    const long due = static_cast<long>(std::floor(elapsed * fps / 1000.0)) + 1;
    bool drew = false;
    while (v.playing && v.shown < due) {
        bool damaged = false;
        if (!v.decoder->nextFrame(v.frame, damaged)) {
            finish(id, v, damaged ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL);
            break;
        }
        ++v.shown;
        drew = true;
    }
    if (drew) wm::invalidateRect(v.window);
    // The timer is set afresh for the next frame's own moment, so a late tick never delays
    // the frames after it (nor the end).
    if (v.playing) {
        const double nextAt = std::ceil(double(v.shown) * 1000.0 / fps);
        const double wait = nextAt - double(elapsed);
        wm::setTimer(v.window, FRAME_TIMER, static_cast<uint32_t>(std::max(1.0, wait)));
    }
}

intptr_t videoProc(wm::WindowId w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    VideoId id = 0;
    Video* v = ownerOf(w, &id);
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(w);
            const Rect r = wm::clientRect(w);
            dc.fillRect(r, Colour(0));
            if (v && !v->frame.pixels.empty()) dc.bitBlt(0, 0, v->frame.width, v->frame.height, v->frame, 0, 0);
            wm::endPaint(w);
            return 0;
        }
        case wm::WM_TIMER:
            if (v && wparam == FRAME_TIMER && v->playing) stepFrames(id, *v);
            return 0;
        case wm::WM_DESTROY:
            if (v) {
                if (v->playing) finish(id, *v, MCI_NOTIFY_ABORTED);
                v->window = 0;
            }
            return 0;
        default: return wm::defaultWindowProc(w, msg, wparam, lparam);
    }
}

}  // namespace

VideoId openVideoMemory(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return 0;
    const QvVideoModule* module = codec::videoModule();
    if (!module) return 0;
    void* opened = module->open(bytes, size);
    if (!opened) return 0;
    const VideoId id = nextVideo++;
    videos[id].decoder = std::make_unique<Decoder>(module, opened);
    return id;
}

VideoId openVideo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return 0;
    return openVideoMemory(bytes.data(), bytes.size());
}

VideoInfo videoInfo(VideoId id) {
    VideoInfo info;
    if (Video* v = find(id)) {
        const QvVideoFormat& f = v->decoder->format();
        info = {f.width, f.height, f.framesPerSecond, f.frameCount};
    }
    return info;
}

wm::WindowId attachVideo(VideoId id, wm::WindowId parent) {
    Video* v = find(id);
    if (!v || !wm::isWindow(parent)) return 0;
    if (wm::isWindow(v->window)) return v->window;
    // Refused when already known, which is fine.
    wm::registerClass({VIDEO_CLASS, videoProc, nullptr, false});
    const QvVideoFormat& f = v->decoder->format();
    v->window = wm::createWindow(VIDEO_CLASS, "", wm::WS_CHILD, Rect{0, 0, f.width, f.height}, parent);
    if (v->window) wm::setUserData(v->window, id);
    return v->window;
}

wm::WindowId videoWindow(VideoId id) {
    Video* v = find(id);
    return v && wm::isWindow(v->window) ? v->window : 0;
}

bool playVideo(VideoId id, wm::WindowId notify) {
    Video* v = find(id);
    if (!v || !wm::isWindow(v->window)) return false;
    v->notify = notify;
    v->playing = true;
    v->shown = 0;
    v->startMs = clockMs();
    stepFrames(id, *v);  // the first frame at once, and the timer for the next
    return true;
}

void closeVideo(VideoId id) {
    auto it = videos.find(id);
    if (it == videos.end()) return;
    Video& v = it->second;
    if (v.playing) finish(id, v, MCI_NOTIFY_ABORTED);
    if (wm::isWindow(v.window)) wm::destroyWindow(v.window);
    videos.erase(id);
}

bool videoPlaying(VideoId id) {
    Video* v = find(id);
    return v && v->playing;
}

long videoFramesShown(VideoId id) {
    Video* v = find(id);
    return v ? v->shown : 0;
}

}  // namespace plat
