#pragma once
// The radio line: a one-line strip at the top of the screen in which each radio or tower
// message scrolls in from the right, one pixel at a time, coloured by its kind. Eight
// lines wait in a queue; an emergency line blocks every other until it has gone. At the
// end of a shift it tells the main window when the final line has scrolled past.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"

// Colour kinds of a line. A caption is what a pilot says, shown when the voices are off.
enum TickerKind : int {
    TICKER_GOOD = 10,
    TICKER_FAULT = 11,
    TICKER_EMERGENCY = 12,
    TICKER_INFO = 13,
    TICKER_CAPTION = 14,
    TICKER_CONTROLLER = 15,  // what the controller was heard to say (spoken orders)
};

// Lines the queue holds at once.
constexpr int TICKER_SLOTS = 8;
// Most characters of a line; a longer text is cut.
constexpr int TICKER_TEXT_MAX = 63;
// Height of the strip and of a rendered line.
constexpr int TICKER_HEIGHT = 20;

// One place in the queue.
struct TickerSlot {
    char text[TICKER_TEXT_MAX + 1];
    int queued;     // -1 while the line waits or scrolls; 0 free
    int lineWidth;  // the text's width in the ticker font, plus 2
    int kind;
};

// The text colour of a line of `kind` (anything unknown is information).
Colour tickerColour(int kind);

// Makes the Vesk_TXSCROLL window (id 503) at its place on `main`, its font and idle task;
// the queue starts empty. Called by the screen set-up as the first child. False if the
// window cannot be made.
bool createTicker(wm::WindowId main);
// Destroys the window and drops the line being shown and the idle task (shut-down).
void destroyTicker();

// Queues one line (cut to 63 characters) with its colour kind. False when the queue is
// full, when an emergency line is waiting or scrolling, or when there is no ticker.
// Called by the rules for every radio message and by the orders' read-backs.
bool postTicker(const std::string& text, int kind);
// When set, told of every line offered to postTicker, after the queue took or refused it
// (`accepted`). Only the whole-shift tests set it, to compare the radio with the rules.
extern std::function<void(const std::string& text, int kind, bool accepted)> tickerObserver;

// One step of the scroll: moves the current line one pixel left when its interval has
// passed (13 ms at 800 x 600, 10 ms at 1024 x 768), starts the next queued line, or finds
// the queue empty (then posts UM_SHOW_RESULT once if a result is pending). 1 while busy,
// 0 with nothing to show. Idle task 2 of the main loop; the radar painting calls it too
// between planes, so the scroll stays smooth through a long frame.
int tickerStep();
// Milliseconds until tickerStep next has something to do (the main loop's wait).
uint32_t tickerDue();

// Drops every line and blanks the strip (a new shift, the end of a shift, game over).
void clearTicker();

// A short tag held at the strip's right end, over the lines coming in ("TALK" while the
// controller holds the talk key); "" takes it away.
void setTickerTag(const std::string& tag);
const std::string& tickerTag();

// Whether the main window waits for UM_SHOW_RESULT once the queue is empty: set by the
// game-over handling, cleared by the UM_SHOW_RESULT handler.
void setResultPending(bool pending);

// What the ticker holds now, for the tests and the screenshots.
const TickerSlot& tickerSlot(int index);
bool tickerScrolling();
int tickerCurrent();
int tickerScrollX();
bool tickerResultPending();

// Puts the ticker on the list of the screen's child displays (once; later calls do
// nothing). Called by start-up before the screen is set up, first of the displays.
void registerTicker();
