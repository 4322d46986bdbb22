/*
 * Covers the screen with a black popup window carrying a white memo sheet. showPressRelease copies
 * both planes and the date into file-level state, creates the font and window, and starts a timer;
 * each paint then builds the texts afresh from that state. Keys and clicks are swallowed until the
 * timer sets `closable`, after which either one destroys the window. The destroy handler drops the
 * font, starts the idle music and reports the screen as closed.
 */
#include "displays/press_release.h"

#include <string>

#include "app/game.h"
#include "app/game_over.h"
#include "app/gfx/dib.h"
#include "media/music.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"
#include "support/messages.h"

namespace {

const char* const MEMO_CLASS = "Vesk_MEMO";
constexpr int MEMO_WIDTH = 450;
constexpr int MEMO_HEIGHT = 580;
constexpr int LETTERHEAD_WIDTH = 250;
constexpr int LETTERHEAD_HEIGHT = 100;
constexpr int LETTERHEAD = 131;
constexpr uintptr_t CLOSABLE_TIMER = 9;
constexpr uint32_t CLOSABLE_AFTER_MS = 1000;

// The memo's state while it is open.
wm::WindowId memoWindow = 0;
// Copies rather than references, so repainting does not depend on the caller's planes staying
// alive or unchanged.
Plane planeA{}, planeB{};
std::tm memoDate{};
plat::FontPtr memoFont;
bool closable = false;

std::tm today() {
    const auto now = std::time_t(plat::calendarSeconds());
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// Altitude in feet from the plane's current leg, stored in thousands: an `alt` of 7 gives 7000. A
// leg number outside the array falls back to leg 0 instead of reading past it.
int altitudeFeet(const Plane& p) {
    const int leg = p.leg >= 0 && p.leg < LEG_SLOTS ? p.leg : 0;
    return p.legs[leg].alt * 1000;
}

// Measures the text word-wrapped in `box` (which then ends where the text does) and draws it.
void drawParagraph(plat::DrawContext& dc, const std::string& text, Rect& box) {
    // DT_CALCRECT only measures: it sets the box's height to the wrapped text and draws nothing.
    // The second call draws into that box, and the caller reads box.bottom to place the next
    // paragraph.
    dc.drawText(text, box, plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_CALCRECT);
    dc.drawText(text, box, plat::DT_WORDBREAK | plat::DT_NOPREFIX);
}

void paintMemo(wm::WindowId w) {
    plat::DrawContext dc = wm::beginPaint(w);
    const Rect client = wm::clientRect(w);
    dc.fillRect(client, rgb(0, 0, 0));
    const Rect sheet = memoSheetRect(screenWidth, screenHeight);
    dc.fillRect(sheet, rgb(255, 255, 255));

    // The shadow below and to the right, two pixels deep.
    dc.setPen(plat::Pen::solid(rgb(128, 128, 128)));
    dc.moveTo(sheet.left + 1, sheet.bottom + 1);
    dc.lineTo(sheet.right + 3, sheet.bottom + 1);
    dc.moveTo(sheet.left + 1, sheet.bottom + 2);
    dc.lineTo(sheet.right + 3, sheet.bottom + 2);
    dc.moveTo(sheet.right + 1, sheet.top + 1);
    dc.lineTo(sheet.right + 1, sheet.bottom + 2);
    dc.moveTo(sheet.right + 2, sheet.top + 1);
    dc.lineTo(sheet.right + 2, sheet.bottom + 2);

    const int headLeft = (screenWidth - LETTERHEAD_WIDTH) / 2;
    const int headTop = sheet.top + 20;
    if (auto head = loadBitmapResource(LETTERHEAD))
        blitBitmap(dc, {headLeft, headTop, headLeft + LETTERHEAD_WIDTH, headTop + LETTERHEAD_HEIGHT}, *head,
                   {0, 0, LETTERHEAD_WIDTH, LETTERHEAD_HEIGHT}, plat::SRCCOPY);
    // Computed whether or not the picture loaded, so a missing letterhead leaves a blank space and
    // the text does not move.
    const int headBottom = headTop + LETTERHEAD_HEIGHT;

    dc.setFont(memoFont);
    dc.setBkColour(rgb(255, 255, 255));
    dc.setTextColour(rgb(0, 0, 0));
    dc.setBkMode(plat::OPAQUE);
    const int lh = dc.measureText("0").cy;
    const auto texts = pressReleaseTexts(planeA, planeB, memoDate);

    Rect box{sheet.left + 5, headBottom + 10, sheet.right - 50, headBottom + 30};
    drawParagraph(dc, texts[0], box);
    // Blank space above the second and third texts, in line heights: two lines after the date, one
    // after the report.
    const int gaps[2] = {2 * lh, lh};
    for (int i = 1; i < 3; ++i) {
        const int top = box.bottom + gaps[i - 1];
        box = {sheet.left + 5, top, sheet.right - 50, top + 20};
        drawParagraph(dc, texts[size_t(i)], box);
    }
    wm::endPaint(w);
}

void closeIfClosable(wm::WindowId w) {
    if (closable) wm::destroyWindow(w);
}

intptr_t memoProc(wm::WindowId w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
        case wm::WM_PAINT: paintMemo(w); return 0;
        case wm::WM_TIMER:
            if (wparam == CLOSABLE_TIMER) {
                closable = true;
                // A window timer repeats until killed, and one tick is enough here.
                wm::killTimer(w, CLOSABLE_TIMER);
            }
            return 0;
        case wm::WM_KEYDOWN:
        // Handled here so that Alt combinations also close the memo instead of reaching the
        // default window handling.
        case wm::WM_SYSKEYDOWN:
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK: closeIfClosable(w); return 0;
        case wm::WM_SETCURSOR: wm::setCursor(nullptr); return 1;
        case wm::WM_DESTROY:
            if (wm::capture() == w) wm::releaseCapture();
            memoFont.reset();
            // Cleared before shiftScreensClosed, so code run from there finds no memo open.
            memoWindow = 0;
            playMusic("mci/idle.mci", 0);
            shiftScreensClosed();
            return 0;
        default: return wm::defaultWindowProc(w, msg, wparam, lparam);
    }
}

}  // namespace

// Centres the sheet: on 1024 x 768 it is left 287, top 94, right 737, bottom 674; on 800 x 600 the
// top margin is just 10 pixels.
Rect memoSheetRect(int screenW, int screenH) {
    const int left = (screenW - MEMO_WIDTH) / 2, top = (screenH - MEMO_HEIGHT) / 2;
    return {left, top, left + MEMO_WIDTH, top + MEMO_HEIGHT};
}

std::string formatMemoDate(const std::tm& date) {
    // Our own names: strftime would follow the user's locale.
    static const char* const days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    // An out-of-range weekday or month falls back to the first name, which keeps the array lookups
    // in bounds.
    const int day = date.tm_wday >= 0 && date.tm_wday < 7 ? date.tm_wday : 0;
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    // tm_year counts from 1900 and tm_mon from 0, so weekday 1, month 2, day 5 and year 101 give
    // "Monday, March 05, 2001".
    return formatText("%s, %s %02d, %d", {std::string(days[day]), std::string(months[month]), long(date.tm_mday),
                                          long(date.tm_year) + 1900});
}

std::array<std::string, 3> pressReleaseTexts(const Plane& hit, const Plane& moving, const std::tm& date) {
    // A null airport name becomes empty text, because a std::string must not be built from a null
    // pointer.
    const std::string airport = airspace.airportName ? airspace.airportName : "";
    const std::string name = airspace.controllerName;
    return {formatMessage(21, {formatMemoDate(date)}),
            formatMessage(23, {airport, std::string(hit.callSign), std::string(moving.callSign), long(altitudeFeet(hit))}),
            formatMessage(24, {name, name})};
}

wm::WindowId pressReleaseWindow() { return memoWindow; }

void showPressRelease(const Plane& hit, const Plane& moving) {
    closable = false;
    wm::registerClass({MEMO_CLASS, memoProc, nullptr, false});  // refused when known, which is fine
    planeA = hit;
    planeB = moving;
    // Forces a terminator into both copies, since pressReleaseTexts turns the call signs into
    // strings by reading up to the zero byte.
    planeA.callSign[sizeof planeA.callSign - 1] = 0;
    planeB.callSign[sizeof planeB.callSign - 1] = 0;
    memoDate = today();
    // Must come before the font is created: the old window's WM_DESTROY handling resets memoFont
    // and would take the new font with it.
    if (memoWindow && wm::isWindow(memoWindow)) wm::destroyWindow(memoWindow);  // one memo at a time
    memoFont = plat::Font::create("Courier New", 12, plat::FW_NORMAL, false, plat::FIXED_PITCH | plat::FF_MODERN);
    memoWindow = wm::createWindow(MEMO_CLASS, MEMO_CLASS, wm::WS_POPUP | wm::WS_VISIBLE,
                                  Rect{0, 0, screenWidth, screenHeight});
    if (!memoWindow) {
        memoFont.reset();
        return;
    }
    wm::raiseWindow(memoWindow);
    wm::setActiveWindow(memoWindow);
    wm::setFocus(memoWindow);
    // Sends mouse input to the memo while it is open; WM_DESTROY releases the capture if the memo
    // still holds it.
    wm::setCapture(memoWindow);
    wm::setCursor(nullptr);
    wm::showCursor(true);
    wm::setTimer(memoWindow, CLOSABLE_TIMER, CLOSABLE_AFTER_MS);
}

