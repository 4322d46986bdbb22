/*
 * Works out fixed pixel rectangles for the screen's displays and hot spots. makeLayout fills a
 * table for one screen size, setScreenLayout stores a copy, and painting and hit-testing both read
 * that copy through screenLayout.
 */
#include "app/layout.h"

namespace {

Rect box(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// Until setScreenLayout runs, stripRows is 0 and selectorAt finds no row.
Layout current;

}  // namespace

Rect Layout::rowSelector(int row) const {
    // Rows stand 37 pixels apart: at width 1024, row 2 spans x 834 to 854 and y 155 to 167.
    return {width - 190, 81 + 37 * row, width - 170, 93 + 37 * row};
}

int Layout::selectorAt(Point p) const {
    for (int i = 0; i < stripRows; ++i)
        if (rowSelector(i).contains(p)) return i;
    return -1;
}

Layout makeLayout(int w, int h) {
    const bool small = w == 800 && h == 600;
    Layout l;
    l.width = w;
    l.height = h;
    l.fileButton = box(31, 20, 52, 19);
    l.optionsButton = box(93, 20, 52, 19);
    l.helpButton = box(155, 20, 52, 19);
    l.execButton = box(w - 32, h - 112, 14, 68);
    l.scope = box(215, 14, 30, 30);
    l.clock = box(261, 21, 51, 15);
    l.lampGreen = box(320, 16, 28, 28);
    l.lampYellow = box(348, 16, 28, 28);
    l.lampRed = box(376, 16, 28, 28);
    l.ticker = box(443, 19, small ? 340 : 562, 20);
    l.flightPanel = box(w - 155, 71, 139, small ? 371 : 541);
    l.controlPanel = box(w - 200, h - 128, 168, 109);
    l.radar = small ? box(16, 61, 539, 539) : box(70, 70, 686, 686);
    l.systemBox = {2, 1, 8, 7};
    l.dragStrip = {0, 0, w, 5};
    l.scrollUp = {w - 172, 69, w - 161, 78};
    const int b = small ? 436 : 604;
    // Stays below the last selector: row 9 ends at 426 against 436, row 13 at 574 against 604.
    l.scrollDown = {w - 172, b, w - 161, b + 9};
    l.stripRows = small ? 10 : MAX_STRIP_ROWS;
    return l;
}

const Layout& screenLayout() { return current; }
void setScreenLayout(const Layout& layout) { current = layout; }

Point menuPointUnder(const Rect& button) { return {button.left, button.bottom}; }
