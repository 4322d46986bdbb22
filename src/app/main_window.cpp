#include "app/main_window.h"

#include <cstdio>
#include <cstring>

#include "app/commands.h"
#include "app/game_over.h"
#include "app/loop.h"
#include "app/screen.h"
#include "control/strip_selection.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/controls/controls.h"
#include "platform/windows/display.h"
#include "platform/drawing/image.h"
#include "platform/controls/menu.h"
#include "platform/controls/msgbox.h"
#include "resources/embedded.h"
#include "support/messages.h"
#include "resources/menus.h"

const char* const MAIN_WINDOW_CLASS = "Vesk_ATC";

wm::WindowId mainWindow = 0;
plat::FontPtr uiFont;
int slotLit[MAX_STRIP_ROWS] = {};

namespace {

wm::Cursor arrow, hand;

// The first picture of an icon or cursor resource (an icon directory: type 1 icon, 2
// cursor) and, for a cursor, its hot spot. False when the resource is missing or damaged.
bool loadIconPicture(int number, unsigned type, Surface& picture, Point& hot) {
    const EmbeddedResource* res = findResource(number);
    if (!res || res->size < 22) return false;
    const unsigned char* d = res->data;
    auto u16 = [d](size_t at) { return unsigned(d[at] | (d[at + 1] << 8)); };
    auto u32 = [d](size_t at) { return unsigned(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (unsigned(d[at + 3]) << 24)); };
    if (u16(0) != 0 || u16(2) != type || u16(4) < 1) return false;
    hot = {int(u16(10)), int(u16(12))};
    const unsigned size = u32(14), offset = u32(18);
    if (offset >= res->size || size > res->size - offset) return false;
    return plat::loadSurfaceMemory(d + offset, size, picture) == 0;
}

// A cursor resource. The picture decoder gives no alpha, so the see-through part is told
// from the outline: the cursors are white bodies with a one-pixel black outline, and
// black that touches no white is background.
wm::Cursor loadCursorResource(int number) {
    Surface picture;
    Point hot;
    if (!loadIconPicture(number, 2, picture, hot)) return nullptr;
    const Pixel white = 0xFFFFFF, key = 0xFF00FF;
    Surface shape = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != 0) continue;
            bool outline = false;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                if (picture.inside(nx, ny) && picture.at(nx, ny) == white) outline = true;
            }
            if (!outline) shape.row(y)[x] = key;
        }
    return wm::makeCursor(shape, hot, key);
}

// Stand-in for a cursor resource that cannot be read: a white finger with a black outline
// pointing up, its hot spot at the tip. The arrow's stand-in is the backend's own arrow.
wm::Cursor standInHand() {
    const Pixel key = 0xFF00FF;
    Surface pic(16, 20, key);
    auto fill = [&](int l, int t, int r, int b, Pixel c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) pic.row(y)[x] = c;
    };
    fill(4, 0, 9, 12, 0);     // the finger's outline
    fill(2, 8, 15, 20, 0);    // the hand's outline
    fill(5, 1, 8, 12, 0xFFFFFF);
    fill(3, 9, 14, 19, 0xFFFFFF);
    return wm::makeCursor(pic, {6, 0}, key);
}

wm::WindowId makeButton(int id, const char* text, const Rect& r, unsigned style) {
    return ui::createControl(ui::ControlKind::PushButton, id, text, style, r, mainWindow, uiFont);
}

// Full screen was left for a minimize and comes back when the window is active again.
bool leftFullScreen = false;

void paintMain(wm::WindowId w) {
    Rect area;
    plat::DrawContext dc = wm::beginPaint(w, &area);
    if (!backdrop.pixels.empty()) dc.bitBlt(area.left, area.top, area.width(), area.height(), backdrop, area.left, area.top);
    else dc.fillRect(area, 0);
    const Layout& l = screenLayout();
    for (int i = 0; i < slotCount && i < l.stripRows; ++i) {
        Rect r = l.rowSelector(i);
        if (intersect(r, area).empty()) continue;
        const Bitmap& pic = slotLit[i] ? selectorLit : selectorUnlit;
        if (!pic.pixels.empty()) {
            dc.bitBlt(r.left, r.top, r.width(), r.height(), pic, 0, 0);
        } else {
            // No selector picture: a raised or pressed grey key of the same size.
            dc.fillRect(r, ui::FACE_COLOUR);
            if (slotLit[i]) ui::drawSunkenEdge(dc, r);
            else ui::drawRaisedEdge(dc, r);
        }
    }
    wm::endPaint(w);
}

int rowUnder(Point p) {
    int row = screenLayout().selectorAt(p);
    return row < slotCount ? row : -1;
}

bool rowSelectable(int row) {
    return running && row >= 0 && stripActions().selectable && stripActions().selectable(row);
}

void clickAt(Point p) {
    const Layout& l = screenLayout();
    if (l.systemBox.contains(p)) {
        ui::Menu popup = ui::subMenu(loadMenu(MENU_SYSTEM), 0);
        ui::trackPopupMenu(popup, ui::TPM_LEFTBUTTON, wm::clientToScreen(mainWindow, {2, 7}), mainWindow);
        return;
    }
    // The drag strip moves a captioned window; ours is placed by the desktop, so the
    // strip only keeps its clicks from reaching anything else.
    if (l.dragStrip.contains(p)) return;
    const int row = rowUnder(p);
    if (rowSelectable(row)) {
        if (stripActions().select) stripActions().select(row);
        return;
    }
    if (l.scrollUp.contains(p) && stripActions().scroll) stripActions().scroll(-1);
    if (l.scrollDown.contains(p) && stripActions().scroll) stripActions().scroll(1);
}

// Activation changes to and from a popup menu are no change of the game's window: a
// menu opened over a running shift does not pause it.
bool otherIsMenu(intptr_t other) {
    return other && wm::classNameOf(wm::WindowId(other)) == ui::MENU_CLASS;
}

void onActivate(wm::WindowId w, uintptr_t wp, intptr_t lp) {
    const unsigned state = wm::loWord(wp);
    const bool minimized = wm::hiWord(wp) != 0;
    if (!otherIsMenu(lp) && !minimized) {
        if (state == wm::WA_INACTIVE) {
            setPaused(1);
        } else {
            setPaused(0);
            if (leftFullScreen && Windowed == 0) display::setFullScreen(true);
            leftFullScreen = false;
        }
    }
    wm::defaultWindowProc(w, wm::WM_ACTIVATE, wp, lp);
}

// The desktop's close button and a window manager's Alt+F4 take the path of Exit, with its
// question while a shift runs.
void onClose() { dispatchCommand(CMD_EXIT); }

// Keys the main window answers besides table 103: Alt+H opens the Help menu, as Alt+F and
// Alt+O open theirs (the H of its button is underlined).
const ui::AcceleratorTable& extraAccelerators() {
    static const ui::AcceleratorTable table = {{ui::FVIRTKEY | ui::FALT, 'H', CMD_HELP_MENU}};
    return table;
}

// Messages are boxes owned by the main window. Until the game screen is up they also go to
// standard error, so that a start that goes wrong can be read from a terminal too.
int showInBox(const std::string& text, unsigned flags) {
    if (!screenIsUp()) std::fprintf(stderr, "Quorvan: %s\n", text.c_str());
    return wm::messageBox(mainWindow && wm::isWindow(mainWindow) ? mainWindow : 0, text, "Quorvan", flags);
}

}  // namespace

void leaveFullScreenAndMinimize() {
    if (display::isFullScreen()) {
        display::setFullScreen(false);
        leftFullScreen = true;
    }
    display::minimizeWindow();
}

StripActions& stripActions() {
    static StripActions actions = {stripRowSelectable, selectStripRow, scrollStrips};
    return actions;
}

wm::Cursor arrowCursor() { return arrow; }
wm::Cursor handCursor() { return hand; }

wm::Cursor cursorAt(Point p) {
    if (!running) return arrow;
    const Layout& l = screenLayout();
    if (l.systemBox.contains(p) || l.scrollUp.contains(p) || l.scrollDown.contains(p)) return hand;
    if (rowSelectable(rowUnder(p))) return hand;
    return arrow;
}

void lightRow(int row) {
    const Layout& l = screenLayout();
    for (int i = 0; i < MAX_STRIP_ROWS; ++i) {
        if (!slotLit[i]) continue;
        slotLit[i] = 0;
        Rect r = l.rowSelector(i);
        if (mainWindow) wm::invalidateRect(mainWindow, &r);
    }
    if (row < 0 || row >= MAX_STRIP_ROWS) return;
    slotLit[row] = 1;
    Rect r = l.rowSelector(row);
    if (mainWindow) wm::invalidateRect(mainWindow, &r);
}

intptr_t mainWindowProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_DESTROY:
            stopMusic();
            stopAllSounds();
            mainWindow = 0;
            wm::postQuit(0);
            return 0;
        case wm::WM_SIZE:
            if (wp == wm::SIZE_MINIMIZED && running) setPaused(1);
            return 0;
        case wm::WM_ACTIVATE: onActivate(w, wp, lp); return 0;
        case wm::WM_CLOSE: onClose(); return 0;
        case wm::WM_TIMER:
            if (wp == IDLE_MUSIC_TIMER) idleMusicTimer(w);
            return 0;
        case wm::WM_PAINT: paintMain(w); return 0;
        case wm::WM_ERASEBKGND: return 1;  // the paint covers everything from the backdrop
        case wm::WM_SETCURSOR:
            wm::setCursor(cursorAt(wm::screenToClient(w, wm::cursorPos())));
            return 1;
        case wm::WM_COMMAND: dispatchCommand(int(wm::loWord(wp))); return 0;
        case wm::WM_LBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK: clickAt(wm::makePoint(lp)); return 0;
        case UM_SETUP_SCREEN: setupScreen(w); return 0;
        case UM_GAME_OVER:
            shiftHooks().gameOver(int(intptr_t(wp)));
            return 0;
        case UM_SHOW_RESULT: showResult(); return 0;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

bool createMainWindow() {
    // The display itself is opened by start-up; without it there is no screen to own.
    if (!display::displayOpen()) return false;
    setScreenLayout(makeLayout(screenWidth, screenHeight));
    const Layout& l = screenLayout();

    wm::WindowClass cls;
    cls.name = MAIN_WINDOW_CLASS;
    cls.proc = mainWindowProc;
    cls.doubleClicks = true;
    if (!wm::registerClass(cls)) {
        std::fprintf(stderr, "Quorvan: the main window's class could not be registered\n");
        return false;
    }
    if (!arrow) arrow = loadCursorResource(129);
    if (!hand) hand = loadCursorResource(126);
    if (!hand) hand = standInHand();

    mainWindow = wm::createWindow(MAIN_WINDOW_CLASS, "Quorvan", wm::WS_POPUP, {0, 0, l.width, l.height});
    if (!mainWindow) {
        std::fprintf(stderr, "Quorvan: the main window could not be made\n");
        return false;
    }
    display::setWindowTitle("Quorvan");
    Surface icon;
    Point unused;
    if (loadIconPicture(101, 1, icon, unused)) display::setWindowIcon(icon);
    std::memset(slotLit, 0, sizeof slotLit);

    uiFont = plat::Font::create("Arial", -11, plat::FW_NORMAL, false, plat::VARIABLE_PITCH | plat::FF_SWISS);
    makeButton(ID_FILE_BUTTON, "&File", l.fileButton, 0);
    makeButton(ID_OPTIONS_BUTTON, "&Options", l.optionsButton, 0);
    makeButton(ID_HELP_BUTTON, "&Help", l.helpButton, 0);
    makeButton(ID_EXEC_BUTTON, "E\rX\rE\rC", l.execButton, ui::CTL_MULTILINE | ui::CTL_DISABLED);

    // Messages shown from now on are owned by the main window.
    setMessageSink(showInBox);
    if (!initSound()) {
        std::fprintf(stderr, "Quorvan: the sound system could not start\n");
        wm::destroyWindow(mainWindow);
        return false;
    }
    initMusic(mainWindow);
    running = 0;
    paused = 0;
    setAcceleratorFilter([](const wm::Message& m) {
        // Keys for the main window or any of its displays are the game's accelerators.
        if (!mainWindow || wm::topLevelOf(m.window) != mainWindow) return false;
        return ui::translateAccelerator(mainWindow, mainAccelerators(), m) ||
               ui::translateAccelerator(mainWindow, extraAccelerators(), m);
    });
    return true;
}

void releaseMainWindow() {
    setAcceleratorFilter(nullptr);
    uiFont.reset();
    arrow.reset();
    hand.reset();
    wm::unregisterClass(MAIN_WINDOW_CLASS);
}
