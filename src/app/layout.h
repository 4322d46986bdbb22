#pragma once
// The game screen's layout: where every child display and button stands, and the hot
// spots that the main window paints and hit-tests itself. One table for both sizes.
#include "app/game.h"
#include "platform/drawing/geometry.h"

// Most flight-strip rows a screen has (1024 x 768).
constexpr int MAX_STRIP_ROWS = 14;

struct Layout {
    int width = 0, height = 0;
    Rect fileButton, optionsButton, helpButton, execButton;
    Rect scope, clock, lampGreen, lampYellow, lampRed, ticker, flightPanel, controlPanel, radar;
    Rect systemBox, dragStrip, scrollUp, scrollDown;
    int stripRows = 0;  // 10 at 800 x 600, 14 at 1024 x 768

    // The selector button beside flight-strip row `row` (0 <= row < stripRows).
    Rect rowSelector(int row) const;
    // The first row whose selector holds `p`, or -1.
    int selectorAt(Point p) const;
};

// The layout for a screen of `width` x `height` (800 x 600 or 1024 x 768; any other
// size is laid out like 1024 x 768 from the right and bottom edges).
Layout makeLayout(int width, int height);

// The layout of the running game's resolution (set by createMainWindow).
const Layout& screenLayout();
void setScreenLayout(const Layout& layout);

// Where each menu button's popup opens: right under the button, in client coordinates.
Point menuPointUnder(const Rect& button);
