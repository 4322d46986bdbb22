#include "app/splash.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "app/game.h"
#include "app/gfx/dib.h"
#include "app/gfx/image.h"
#include "app/loop.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/drawing/draw.h"
#include "platform/sound/audio.h"
#include "platform/sound/beep.h"
#include "platform/windows/clock.h"
#include "platform/windows/display.h"
#include "support/filebuffer.h"
#include "support/messages.h"
#include "support/util.h"

const char* const SLIDE_WINDOW_CLASS = "Vesk_SLIDE";
const char* const SPLASH_WINDOW_CLASS = "Vesk_SPLASH";

wm::WindowId slideWindow = 0;
wm::WindowId splashWindow = 0;
wm::WindowId splashNotifyWindow = 0;
Bitmap desktopCopy;
Bitmap splashPicture;
bool slideArmed = false;

namespace {

constexpr const char* SPLASH_PICTURE = "grf/splash.grf";
constexpr const char* SCROLL_SOUND = "snd/scroll.snd";
constexpr const char* FADE_MUSIC = "mci/fade.mci";

// The slide moves one pixel a step and stops, at the latest, as a strip this high.
constexpr uint32_t SLIDE_STEP_MS = 20;
constexpr int SLIDE_STRIP = 10;
// Below this height the slide shows black instead of the desktop's top.
constexpr int SLIDE_PICTURE_MIN_HEIGHT = 200;
// The capture stays on the splash this long after the fade music starts.
constexpr uint32_t FADE_HOLD_MS = 2000;
constexpr int FINAL_BEEPS = 5;
// How often the waits for the end of a sound or of the music look again.
constexpr uint32_t SOUND_POLL_MS = 10;
constexpr uint32_t MUSIC_POLL_MS = 50;

// The desktop as it looked before the game's first window (empty: none could be had).
Surface keptDesktop;

bool gone(wm::WindowId w) { return !w || !wm::isWindow(w) || wm::quitPending(); }

// True once the clock has reached `when` (the difference read signed, so a wrap is harmless).
bool reached(uint32_t when) { return static_cast<int32_t>(plat::clockMs() - when) >= 0; }

uint32_t msUntil(uint32_t when) { return reached(when) ? 0 : when - plat::clockMs(); }

// Keeps the program going with the nested pump until `done` says so. False when `watched`
// (the window the step depends on) went away first, or the program is asked to end. `nextMs`
// says how long the pump may sleep before looking again.
bool pumpUntil(const wm::WindowId& watched, const std::function<bool()>& done,
               const std::function<uint32_t()>& nextMs) {
    for (;;) {
        pumpMessages();
        if (gone(watched)) return false;
        if (done()) return true;
        const uint32_t wait = std::min(nextMs(), idleNextDue());
        if (wait > 0) wm::waitMessage(static_cast<int>(std::min<uint32_t>(wait, 1000)));
    }
}

bool pumpUntilTime(const wm::WindowId& watched, uint32_t when) {
    return pumpUntil(watched, [when] { return reached(when); }, [when] { return msUntil(when); });
}

// Where the picture sits: centred by the absolute difference of the sizes.
Point picturePlace(int w, int h) {
    return {std::abs(splashPicture.width - w) / 2, std::abs(splashPicture.height - h) / 2};
}

// The splash picture, or nothing (and message 1) when it cannot be read.
void loadSplashPicture() {
    splashPicture = Bitmap();
    RgbImage image;
    if (readImageFile(image, dataPath(SPLASH_PICTURE), plat::IMAGE_PNG) != 0 || imageToBitmap(image, splashPicture) != 0) {
        freeImage(image);
        splashPicture = Bitmap();
        showNumberedMessageWith(1, MB_OK | MB_ICONERROR, {std::string(SPLASH_PICTURE)});
        return;
    }
    freeImage(image);
}

void destroyIfThere(wm::WindowId w) {
    if (w && wm::isWindow(w)) wm::destroyWindow(w);
}

// The end of the show from any step: the capture given back, both windows gone.
void endShow() {
    wm::releaseCapture();
    destroyIfThere(slideWindow);
    destroyIfThere(splashWindow);
}

// The whole show, run inside the splash window's handler of UM_SPLASH_SHOW.
void runShow() {
    const int w = desktopWidth, h = desktopHeight;
    const uint32_t t0 = plat::clockMs();
    playSoundFile(SCROLL_SOUND);  // without a device or with Effects off the show goes on silent

    loadSplashPicture();
    wm::setCapture(slideWindow);
    wm::showCursor(false);
    slideArmed = true;

    pumpMessages();
    if (gone(slideWindow)) return endShow();

    // Still phase: the screen seems to stay as it was.
    const uint32_t stillEnd = t0 + stillPhaseMs(w);
    if (!pumpUntil(slideWindow, [stillEnd] { return Effects == 0 || reached(stillEnd); },
                   [stillEnd] { return Effects == 0 ? 0 : msUntil(stillEnd); }))
        return endShow();

    // Slide phase: one pixel down every 20 ms until the scroll sound ends.
    uint32_t d = plat::clockMs();
    for (int i = 0; i < h - SLIDE_STRIP; ++i) {
        if (gone(slideWindow)) return endShow();
        if (!pumpUntilTime(slideWindow, d + SLIDE_STEP_MS)) return endShow();
        d = plat::clockMs();
        wm::moveWindow(slideWindow, {0, i, w, h});
        wm::updateWindow(slideWindow);
        if (Effects != 0 && !isAnySoundPlaying()) break;
    }

    wm::invalidateRect(slideWindow, nullptr, true);
    wm::updateWindow(slideWindow);
    pumpMessages();
    if (gone(slideWindow)) return endShow();
    if (!pumpUntil(slideWindow, [] { return !isAnySoundPlaying(); }, [] { return SOUND_POLL_MS; }))
        return endShow();

    // The fade: the splash holds the mouse for two seconds, then the music plays out.
    wm::releaseCapture();
    wm::setCapture(splashWindow);
    playMusic(FADE_MUSIC, 0);
    wm::invalidateRect(splashWindow, nullptr, true);
    wm::updateWindow(splashWindow);
    const uint32_t t1 = plat::clockMs();
    if (!pumpUntilTime(splashWindow, t1 + FADE_HOLD_MS)) return endShow();
    wm::releaseCapture();
    wm::showCursor(true);
    if (!pumpUntil(splashWindow, [] { return !isMusicPlaying(); }, [] { return MUSIC_POLL_MS; }))
        return endShow();

    // Five beeps one after the other: each waits for the last to have sounded.
    const uint32_t beepMs = plat::soundMs(wm::beepSamples(0).size());
    for (int n = 0; n < FINAL_BEEPS; ++n) {
        wm::beep(0);
        if (n + 1 < FINAL_BEEPS && !pumpUntilTime(splashWindow, plat::clockMs() + beepMs)) return endShow();
    }
    endShow();
}

// The desktop's close button during the show asks the program to end, as it would later.
bool forwardClose(unsigned msg, uintptr_t wp) {
    if (msg != wm::WM_SYSCOMMAND || (wp & 0xFFF0) != wm::SC_CLOSE) return false;
    if (splashNotifyWindow && wm::isWindow(splashNotifyWindow)) wm::postMessage(splashNotifyWindow, wm::WM_CLOSE);
    return true;
}

intptr_t slideProc(wm::WindowId win, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(win);
            const Rect client = wm::clientRect(win);
            if (client.height() >= SLIDE_PICTURE_MIN_HEIGHT && !desktopCopy.pixels.empty()) {
                // The top of the desktop moves down with the window.
                const Rect all{0, 0, desktopCopy.width, desktopCopy.height};
                blitBitmap(dc, all, desktopCopy, all, plat::SRCCOPY);
            } else {
                dc.fillRect(client, rgb(0, 0, 0));
            }
            wm::endPaint(win);
            return 0;
        }
        case wm::WM_LBUTTONDOWN:
            if (slideArmed) wm::destroyWindow(win);
            return 0;
        case wm::WM_DESTROY:
            stopAllSounds();
            wm::releaseCapture();
            desktopCopy = Bitmap();
            slideWindow = 0;
            return 0;
        default:
            if (forwardClose(msg, wp)) return 0;
            return wm::defaultWindowProc(win, msg, wp, lp);
    }
}

intptr_t splashProc(wm::WindowId win, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(win);
            const Rect client = wm::clientRect(win);
            dc.fillRect(client, rgb(0, 0, 0));
            if (!splashPicture.pixels.empty()) {
                const Point at = picturePlace(client.width(), client.height());
                const Rect src{0, 0, splashPicture.width, splashPicture.height};
                blitBitmap(dc, src.offset(at.x, at.y), splashPicture, src, plat::SRCCOPY);
            }
            wm::endPaint(win);
            return 0;
        }
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK:
            wm::destroyWindow(win);
            return 0;
        case UM_SPLASH_SHOW:
            runShow();
            return 0;
        case wm::WM_DESTROY:
            stopMusic();
            wm::releaseCapture();
            // However the show ended, the game screen gets its mouse pointer back.
            wm::showCursor(true);
            splashPicture = Bitmap();
            splashWindow = 0;
            if (splashNotifyWindow && wm::isWindow(splashNotifyWindow))
                wm::postMessage(splashNotifyWindow, UM_SETUP_SCREEN);
            return 0;
        default:
            if (forwardClose(msg, wp)) return 0;
            return wm::defaultWindowProc(win, msg, wp, lp);
    }
}

// The desktop copy: the picture taken before the first window, or a plain dark desktop.
Bitmap makeDesktopCopy(int w, int h) {
    if (keptDesktop.width == w && keptDesktop.height == h && !keptDesktop.pixels.empty()) return keptDesktop;
    return Bitmap(w, h, PLAIN_DESKTOP);
}

}  // namespace

uint32_t stillPhaseMs(int width) {
    if (width >= 1024) return 9000;
    if (width >= 800) return 13000;
    return 17000;
}

void keepDesktopPicture() {
    keptDesktop = Surface();
    if (!display::captureDesktop(keptDesktop)) keptDesktop = Surface();
}

bool startSplash() {
    for (const char* file : {SPLASH_PICTURE, SCROLL_SOUND, FADE_MUSIC})
        if (!fileExists(dataPath(file))) return false;
    wm::registerClass({SPLASH_WINDOW_CLASS, splashProc, nullptr, false});
    wm::registerClass({SLIDE_WINDOW_CLASS, slideProc, nullptr, false});

    const int w = desktopWidth, h = desktopHeight;
    slideWindow = wm::createWindow(SLIDE_WINDOW_CLASS, SLIDE_WINDOW_CLASS, wm::WS_POPUP, {0, 0, w, h});
    if (!slideWindow) return false;
    slideArmed = false;
    desktopCopy = makeDesktopCopy(w, h);
    keptDesktop = Surface();
    wm::showWindow(slideWindow, wm::SW_SHOW);

    splashWindow = wm::createWindow(SPLASH_WINDOW_CLASS, SPLASH_WINDOW_CLASS, wm::WS_POPUP, {0, 0, w, h});
    if (!splashWindow) {
        destroyIfThere(slideWindow);
        return false;
    }
    wm::showWindow(splashWindow, wm::SW_SHOW);
    // The slide stays on top: the screen seems unchanged until it moves.
    wm::raiseWindow(slideWindow);

    pumpMessages();
    wm::postMessage(splashWindow, UM_SPLASH_SHOW);
    return true;
}

void releaseSplash() {
    destroyIfThere(slideWindow);
    destroyIfThere(splashWindow);
    slideWindow = splashWindow = 0;
    slideArmed = false;
    desktopCopy = Bitmap();
    splashPicture = Bitmap();
    keptDesktop = Surface();
    wm::unregisterClass(SLIDE_WINDOW_CLASS);
    wm::unregisterClass(SPLASH_WINDOW_CLASS);
}
