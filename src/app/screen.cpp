#include "app/screen.h"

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
    if (!display::initDisplay(screenWidth, screenHeight, Windowed == 0)) {
        showNumberedMessage(2, MB_OK | MB_ICONERROR);
        wm::destroyWindow(main);
        return;
    }

    const char* picture = screenWidth == 1024 ? "grf/bkgnd10.grf" : "grf/bkgnd8.grf";
    slotCount = screenWidth == 1024 ? 14 : 10;
    RgbImage image;
    if (readImageFile(image, dataPath(picture), 2) != 0 || imageToBitmap(image, backdrop) != 0) {
        showNumberedMessageWith(1, MB_OK | MB_ICONERROR, {dataPath(picture)});
        wm::destroyWindow(main);
        return;
    }
    freeImage(image);
    selectorUnlit = loadBitmapResource(108).value_or(Bitmap());
    selectorLit = loadBitmapResource(107).value_or(Bitmap());

    for (const ChildDisplay& child : childDisplays())
        if (!child.create(main)) {
            wm::destroyWindow(main);
            return;
        }

    wm::showWindow(main, wm::SW_SHOW);
    wm::invalidateRect(main, nullptr, true);
    stopMusic();
    playMusic("mci/idle.mci", 1);
}

void releaseScreen() {
    for (auto it = childDisplays().rbegin(); it != childDisplays().rend(); ++it)
        if (it->release) it->release();
    backdrop = Bitmap();
    selectorLit = Bitmap();
    selectorUnlit = Bitmap();
}
