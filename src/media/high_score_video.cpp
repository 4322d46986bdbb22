#include "media/high_score_video.h"

#include <optional>

#include "app/game.h"
#include "app/game_over.h"
#include "app/gfx/dib.h"
#include "dialogs/hiscores.h"
#include "media/sound.h"
#include "platform/drawing/draw.h"
#include "support/util.h"

namespace {

const char* const VIDEO_CLASS = "Vesk_GRAD";
constexpr int PICTURE = 132;
constexpr int PICTURE_WIDTH = 600;
constexpr int PICTURE_HEIGHT = 240;
constexpr int VIDEO_INSET = 280;  // the video runs in the picture's empty right part
constexpr uintptr_t CLOSABLE_TIMER = 66;
constexpr uint32_t CLOSABLE_AFTER_MS = 5000;
constexpr Colour FRAME_COLOUR = rgb(0, 0, 128);

// The celebration's state while it is open.
wm::WindowId window = 0;
plat::VideoId video = 0;
int pendingRank = -1;
bool closable = false;

void paintCelebration(wm::WindowId w) {
    plat::DrawContext dc = wm::beginPaint(w);
    dc.fillRect(wm::clientRect(w), rgb(0, 0, 0));
    const Rect picture = highScorePictureRect(screenWidth, screenHeight);
    if (auto bitmap = loadBitmapResource(PICTURE))
        blitBitmap(dc, picture, *bitmap, {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT}, plat::SRCCOPY);
    // The striped navy border of the high-score table.
    Rect frame = picture;
    for (int i = 0; i < 8; ++i) {
        frame = {frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2};
        dc.frameRect(frame, FRAME_COLOUR);
    }
    wm::endPaint(w);
}

// Closes the celebration and shows the table. The table is modal, so it runs after the window
// has gone rather than inside its destruction.
void finishCelebration(wm::WindowId w) {
    const int rank = pendingRank;
    wm::destroyWindow(w);
    showHighScores(rank);
    shiftScreensClosed();
}

intptr_t celebrationProc(wm::WindowId w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
        case wm::WM_PAINT: paintCelebration(w); return 0;
        case wm::WM_TIMER:
            if (wparam == CLOSABLE_TIMER) {
                closable = true;
                wm::showCursor(true);
                wm::setCursor(nullptr);
                wm::killTimer(w, CLOSABLE_TIMER);
            }
            return 0;
        case plat::MM_MCINOTIFY:
            if (wparam == plat::MCI_NOTIFY_SUCCESSFUL && video && static_cast<plat::VideoId>(lparam) == video)
                finishCelebration(w);
            return 0;
        case wm::WM_KEYDOWN:
        case wm::WM_SYSKEYDOWN:
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK:
            if (closable) finishCelebration(w);
            return 0;
        case wm::WM_SETCURSOR:
            if (closable) wm::setCursor(nullptr);
            return 1;
        case wm::WM_DESTROY:
            // The soundtrack rings on: the table's music starts over it.
            if (video) plat::closeVideo(video);
            video = 0;
            if (wm::capture() == w) wm::releaseCapture();
            wm::showCursor(true);
            window = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wparam, lparam);
    }
}

// Opens grf/main.avi in the window at its place and starts it with its soundtrack. False when
// the video cannot be had; the picture alone is shown then.
bool startVideo(wm::WindowId w) {
    video = plat::openVideo(dataPath("grf/main.avi"));
    if (!video) return false;
    const wm::WindowId own = plat::attachVideo(video, w);
    if (!own) {
        plat::closeVideo(video);
        video = 0;
        return false;
    }
    wm::showWindow(own, wm::SW_SHOW);
    const Point at = highScoreVideoCorner(screenWidth, screenHeight);
    wm::setWindowPos(own, wm::HWND_TOP, at.x, at.y, 0, 0, wm::SWP_NOSIZE | wm::SWP_NOZORDER);
    plat::playVideo(video, w);
    playSoundFile("grf/main.snd");
    return true;
}

}  // namespace

Rect highScorePictureRect(int screenW, int screenH) {
    const int left = (screenW - PICTURE_WIDTH) / 2, top = (screenH - PICTURE_HEIGHT) / 2;
    return {left, top, left + PICTURE_WIDTH, top + PICTURE_HEIGHT};
}

Point highScoreVideoCorner(int screenW, int screenH) {
    const Rect picture = highScorePictureRect(screenW, screenH);
    return {picture.left + VIDEO_INSET, picture.top};
}

wm::WindowId highScoreVideoWindow() { return window; }

plat::VideoId highScoreVideo() { return video; }

void showNewHighScore(int rank) {
    pendingRank = rank;
    closable = false;
    if (window && wm::isWindow(window)) wm::destroyWindow(window);  // one celebration at a time
    wm::registerClass({VIDEO_CLASS, celebrationProc, nullptr, false});  // refused when known, which is fine
    window = wm::createWindow(VIDEO_CLASS, VIDEO_CLASS, wm::WS_POPUP, Rect{0, 0, screenWidth, screenHeight});
    if (!window) return;
    wm::setTimer(window, CLOSABLE_TIMER, CLOSABLE_AFTER_MS);
    startVideo(window);
    wm::showWindow(window, wm::SW_SHOW);
    wm::raiseWindow(window);
    wm::setActiveWindow(window);
    wm::setFocus(window);
    wm::updateWindow(window);
    wm::showCursor(false);
    wm::setCapture(window);
}

