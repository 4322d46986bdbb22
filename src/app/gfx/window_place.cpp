/*
 * Centres a window by applying one rule to each axis separately.
 */
#include "app/gfx/window_place.h"

#include "support/globals.h"

namespace {

int centreOn(int lo, int hi, int size) {
    int at = (lo + hi) / 2 - size / 2;
    if (at < 0) return 0;
    // With lo 300, hi 500 and size 300, the centred 250 would end at 550, so 200 is returned.
    if (at + size > hi) return hi - size;
    return at;
}

}  // namespace

void centreWindow(wm::WindowId window, const Rect* target) {
    Rect t = target ? *target : Rect{0, 0, screenWidth, screenHeight};
    Rect r = wm::windowRect(window);
    wm::setWindowPos(window, wm::HWND_TOP, centreOn(t.left, t.right, r.width()),
                     centreOn(t.top, t.bottom, r.height()), 0, 0, wm::SWP_NOSIZE | wm::SWP_NOZORDER);
}
