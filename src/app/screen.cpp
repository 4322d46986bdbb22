#include "app/screen.h"

#include <cstdio>

#include "app/game.h"
#include "media/music.h"
#include "platform/windows/display.h"
#include "app/gfx/dib.h"
#include "app/gfx/image.h"
#include "support/messages.h"
#include "support/util.h"

Bitmap backdrop;
Bitmap selectorLit;
Bitmap selectorUnlit;
int slotCount = 0;

namespace {

bool screenUp = false;
// Presents made before the game screen was shown; one more means it reached the screen.
int presentsAtSetup = 0;

// A start that cannot go on: the reason on standard error, then the main window goes, which
// ends the loop; the exit code says the start failed.
void abandonStart(wm::WindowId main, const char* why) {
    std::fprintf(stderr, "Quorvan: the game cannot start: %s\n", why);
    wm::destroyWindow(main);
    wm::postQuit(START_FAILED);
}

std::vector<ChildDisplay>& childDisplays() {
    static std::vector<ChildDisplay> list;
    return list;
}

}  // namespace

void registerChildDisplay(ChildDisplay display) { childDisplays().push_back(std::move(display)); }

void setupScreen(wm::WindowId main) {
    wm::releaseCapture();
    // The keypad digits are heading orders.
    wm::setNumLock(true);

    int depth = display::displayDepth();
    if (Windowed && depth < 16) showNumberedMessage(43, MB_OK | MB_ICONWARNING);
    displayBpp = depth < 16 ? 16 : depth;

    // The display mode is never switched for real: full screen is a desktop-sized window
    // showing the game's picture scaled, so only a failure to make that window is fatal.
    // Start-up has made it already, so that its messages could be seen; it is made only once.
    const bool screenMade = wm::screen().width == screenWidth && wm::screen().height == screenHeight &&
                            display::isFullScreen() == (Windowed == 0);
    if (!screenMade && !display::initDisplay(screenWidth, screenHeight, Windowed == 0)) {
        showNumberedMessage(2, MB_OK | MB_ICONERROR);
        abandonStart(main, "the game's screen could not be made");
        return;
    }

    const char* picture = screenWidth == 1024 ? "grf/bkgnd10.grf" : "grf/bkgnd8.grf";
    slotCount = screenWidth == 1024 ? 14 : 10;
    RgbImage image;
    // Every child copies its background from the backdrop at its own place, so a picture of
    // any other size than the screen would leave them drawing outside it.
    const bool fits = readImageFile(image, dataPath(picture), 2) == 0 && image.width == screenWidth &&
                      image.height == screenHeight;
    if (!fits || imageToBitmap(image, backdrop) != 0) {
        freeImage(image);
        showNumberedMessageWith(1, MB_OK | MB_ICONERROR, {dataPath(picture)});
        abandonStart(main, "the screen picture cannot be read");
        return;
    }
    freeImage(image);
    selectorUnlit = loadBitmapResource(108).value_or(Bitmap());
    selectorLit = loadBitmapResource(107).value_or(Bitmap());

    for (const ChildDisplay& child : childDisplays())
        if (!child.create(main)) {
            std::fprintf(stderr, "Quorvan: the %s could not be made\n", child.name);
            abandonStart(main, "a display of the game screen could not be made");
            return;
        }

    wm::showWindow(main, wm::SW_SHOW);
    wm::invalidateRect(main, nullptr, true);
    stopMusic();
    // Loading a piece takes a while: the player sees the screen first, then hears it.
    presentsAtSetup = display::presentCount();
    wm::setTimer(main, IDLE_MUSIC_TIMER, 1);
    screenUp = true;
}

bool screenIsUp() { return screenUp; }

void idleMusicTimer(wm::WindowId main) {
    if (display::presentCount() <= presentsAtSetup) return;
    wm::killTimer(main, IDLE_MUSIC_TIMER);
    playMusic("mci/idle.mci", 1);
}

void releaseScreen() {
    screenUp = false;
    for (auto it = childDisplays().rbegin(); it != childDisplays().rend(); ++it)
        if (it->release) it->release();
    backdrop = Bitmap();
    selectorLit = Bitmap();
    selectorUnlit = Bitmap();
}
