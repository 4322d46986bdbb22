#include "displays/ticker.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/screen.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"
#include "platform/windows/clock.h"

namespace {

const char* const TICKER_CLASS = "Vesk_TXSCROLL";

TickerSlot slots[TICKER_SLOTS] = {};
wm::WindowId window = 0;
plat::FontPtr font;
bool classRegistered = false;

int scrolling = 0;
int current = 0;
int scrollX = 0;
int32_t lastScrollTime = 0;
int tickerIdle = 0;
int resultPending = 0;
Bitmap line;  // the current line, rendered once when it starts
std::string tag;   // held at the right end while set
int tagWidth = 0;  // its box, 0 with no tag

// Milliseconds between pixel steps: a wider strip moves faster, so a line crosses either
// strip in about the same time.
int stepInterval() { return screenWidth == 1024 ? 10 : 13; }

int32_t nowMs() { return static_cast<int32_t>(plat::clockMs()); }

void freeLine() { line = Bitmap(); }

// Renders the slot's line on an opaque black ground, with 2 spare black pixels on its
// right that wipe out the previous position's trace at every one-pixel step.
void renderLine(const TickerSlot& slot) {
    line = Bitmap(slot.lineWidth, TICKER_HEIGHT, 0);
    plat::DrawContext dc(line);
    dc.fillRect({0, 0, slot.lineWidth, TICKER_HEIGHT}, rgb(0, 0, 0));
    dc.setFont(font);
    dc.setBkMode(plat::OPAQUE);
    dc.setBkColour(rgb(0, 0, 0));
    dc.setTextColour(tickerColour(slot.kind));
    dc.textOut(0, 0, slot.text);
}

int stripWidth() { return window ? wm::clientRect(window).width() : 0; }

// Spare pixels on either side of the tag's text.
constexpr int TAG_MARGIN = 6;

// The tag in the controller's colour on a dark red box, as a transmitter's lamp.
void drawTag(plat::DrawContext& dc) {
    if (tag.empty()) return;
    const int right = stripWidth();
    dc.fillRect({right - tagWidth, 0, right, TICKER_HEIGHT}, rgb(140, 0, 0));
    dc.setFont(font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColour(tickerColour(TICKER_CONTROLLER));
    dc.textOut(right - tagWidth + TAG_MARGIN, 1, tag);
}

void paintTicker(wm::WindowId w) {
    // Only the black ground and the tag: the moving line comes back with its next step.
    plat::DrawContext dc = wm::beginPaint(w);
    dc.fillRect(wm::clientRect(w), rgb(0, 0, 0));
    drawTag(dc);
    wm::endPaint(w);
}

intptr_t tickerProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: paintTicker(w); return 0;
        // Reports the erase as done, since paintTicker fills the whole client area itself.
        case wm::WM_ERASEBKGND: return 1;
        case wm::WM_DESTROY:
            freeLine();
            scrolling = 0;
            tickerIdle = 0;
            if (w == window) window = 0;
            return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

}  // namespace

Colour tickerColour(int kind) {
    switch (kind) {
        case TICKER_GOOD: return rgb(0, 200, 0);
        case TICKER_FAULT: return rgb(220, 220, 0);
        case TICKER_EMERGENCY: return rgb(220, 0, 0);
        case TICKER_CAPTION: return rgb(200, 170, 255);  // a pilot speaking: no tower colour
        case TICKER_CONTROLLER: return rgb(240, 240, 240);
        default: return rgb(36, 190, 188);
    }
}

bool createTicker(wm::WindowId main) {
    if (!classRegistered) {
        classRegistered = wm::registerClass({TICKER_CLASS, tickerProc, arrowCursor(), true});
        if (!classRegistered) return false;
    }
    font = plat::Font::create({"Arial", -16, 0, plat::FW_BOLD, false, false, plat::VARIABLE_PITCH | plat::FF_SWISS});
    std::memset(slots, 0, sizeof slots);
    scrolling = 0;
    tickerIdle = 1;
    resultPending = 0;
    freeLine();
    window = wm::createWindow(TICKER_CLASS, TICKER_CLASS, wm::WS_CHILD | wm::WS_VISIBLE, screenLayout().ticker, main,
                              ID_TICKER);
    if (!window) return false;
    setIdleTask(IDLE_TICKER, tickerStep, tickerDue);
    return true;
}

void destroyTicker() {
    // The idle task goes first, so the main loop stops calling tickerStep before its window,
    // bitmap and font are taken down.
    setIdleTask(IDLE_TICKER, nullptr);
    if (window && wm::isWindow(window)) wm::destroyWindow(window);
    window = 0;
    freeLine();
    scrolling = 0;
    tickerIdle = 0;
    font.reset();
    if (classRegistered && wm::unregisterClass(TICKER_CLASS)) classRegistered = false;
}

std::function<void(const std::string&, int, bool)> tickerObserver;

namespace {

bool queueLine(const std::string& text, int kind) {
    if (!window) return false;
    // A slot stays queued while its line scrolls, so an emergency keeps out new lines, even a
    // second emergency, until its last step. Lines queued before it keep their slots.
    for (const TickerSlot& s : slots)
        if (s.queued && s.kind == TICKER_EMERGENCY) return false;
    tickerIdle = 0;
    TickerSlot* slot = std::find_if(std::begin(slots), std::end(slots), [](const TickerSlot& s) { return !s.queued; });
    if (slot == std::end(slots)) return false;
    // A text of 70 characters is cut to 63, which leaves text[63] for the terminating zero.
    const size_t length = std::min<size_t>(text.size(), TICKER_TEXT_MAX);
    std::memcpy(slot->text, text.data(), length);
    slot->text[length] = '\0';
    slot->kind = kind;
    slot->queued = -1;
    slot->lineWidth = font->measure(slot->text).cx + 2;
    return true;
}

}  // namespace

bool postTicker(const std::string& text, int kind) {
    const bool accepted = queueLine(text, kind);
    if (tickerObserver) tickerObserver(text, kind, accepted);
    return accepted;
}

int tickerStep() {
    if (scrolling) {
        const int32_t now = nowMs();
        // Signed difference: the 32-bit clock may wrap during a line.
        if (now - lastScrollTime <= stepInterval()) return 1;
        lastScrollTime = now;
        const TickerSlot& slot = slots[current];
        if (window) {
            // A line comes in from under the tag.
            const int shown = std::min(slot.lineWidth, stripWidth() - tagWidth - scrollX);
            plat::DrawContext dc = wm::windowDC(window);
            if (shown > 0) dc.bitBlt(scrollX, 1, shown, TICKER_HEIGHT, line, 0, 0);
        }
        const int rightEnd = scrollX + slot.lineWidth;
        scrollX -= 1;
        if (rightEnd >= 1) return 1;
        slots[current].queued = 0;
        scrolling = 0;
        freeLine();
        return 1;
    }
    if (tickerIdle) return 0;
    for (int i = 0; i < TICKER_SLOTS; ++i) {
        if (!slots[i].queued) continue;
        scrolling = 1;
        current = i;
        scrollX = stripWidth();
        lastScrollTime = nowMs();
        renderLine(slots[i]);
        return 1;
    }
    tickerIdle = 1;
    if (resultPending && window) wm::postMessage(wm::parentOf(window), UM_SHOW_RESULT);
    return 0;
}

uint32_t tickerDue() {
    if (scrolling) {
        const int32_t wait = lastScrollTime + stepInterval() + 1 - nowMs();
        return wait > 0 ? static_cast<uint32_t>(wait) : 0;
    }
    // Not idle and not scrolling means a scan of the queue is due at once, hence 0.
    return tickerIdle ? IDLE_NEVER : 0;
}

void clearTicker() {
    for (TickerSlot& s : slots) s.queued = 0;
    if (scrolling) {
        freeLine();
        scrolling = 0;
    }
    // Makes the next step scan the emptied queue, which is also what lets a pending result be
    // posted.
    tickerIdle = 0;
    if (window) wm::invalidateRect(window);
}

void setTickerTag(const std::string& text) {
    if (text == tag) return;
    tag = text;
    tagWidth = tag.empty() || !font ? 0 : font->measure(tag).cx + 2 * TAG_MARGIN;
    // Drawn at once, and taken away by a repaint of the ground.
    if (!window) return;
    if (tag.empty()) {
        wm::invalidateRect(window);
        return;
    }
    plat::DrawContext dc = wm::windowDC(window);
    drawTag(dc);
}

const std::string& tickerTag() { return tag; }

void setResultPending(bool pending) { resultPending = pending ? 1 : 0; }

const TickerSlot& tickerSlot(int index) { return slots[std::clamp(index, 0, TICKER_SLOTS - 1)]; }
bool tickerScrolling() { return scrolling != 0; }
int tickerCurrent() { return current; }
int tickerScrollX() { return scrollX; }
bool tickerResultPending() { return resultPending != 0; }

void registerTicker() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    registerChildDisplay({"ticker", createTicker, destroyTicker});
}
