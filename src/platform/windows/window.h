#pragma once
// The window system: windows with ids and procedures, one message queue, lazy paint
// into the one screen picture, timers, mouse capture, keyboard focus, cursors and
// modal loops. Everything runs on the main thread. The display backends (display.h)
// feed input in through the "backend" calls at the end and show the screen picture.
// The windows service (this folder): windows and their stack, messages and the queue, paint
// (messages_paint.cpp), input routing (messages_input.cpp), the clock, quit signals and the
// display front (display.h) the two backends fill in.
// Leaves out: window frames drawn by a desktop, non-client areas, more than one thread,
// drag and drop, the clipboard.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/draw.h"
#include "platform/drawing/geometry.h"
#include "platform/windows/keys.h"
#include "platform/drawing/region.h"
#include "platform/drawing/surface.h"

namespace wm {

// A window's id; 0 is no window.
using WindowId = int;

// Message numbers, numbered the way the game's code is written.
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_ENABLE = 0x000A;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_SHOWWINDOW = 0x0018;
constexpr unsigned WM_ACTIVATEAPP = 0x001C;
constexpr unsigned WM_SETCURSOR = 0x0020;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCHAR = 0x0106;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;  // the middle button: no double clicks
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
constexpr unsigned WM_USER = 0x0400;

// Window styles.
constexpr unsigned WS_POPUP = 0x80000000u;  // top-level: stands in the z-ordered stack of the screen
constexpr unsigned WS_CHILD = 0x40000000u;  // clipped to its parent, placed in the parent's client area
constexpr unsigned WS_VISIBLE = 0x10000000u;
constexpr unsigned WS_DISABLED = 0x08000000u;

// Hit-test values in the low word of WM_SETCURSOR's lparam (the mouse message is the high word).
constexpr int HTERROR = -2;  // over a disabled window (a modal loop's owner)
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;

// WM_ACTIVATE's wparam.
constexpr unsigned WA_INACTIVE = 0;
constexpr unsigned WA_ACTIVE = 1;
constexpr unsigned WA_CLICKACTIVE = 2;

// Mouse messages' wparam: buttons and modifiers held.
constexpr unsigned MK_LBUTTON = 0x01;
constexpr unsigned MK_RBUTTON = 0x02;
constexpr unsigned MK_SHIFT = 0x04;
constexpr unsigned MK_CONTROL = 0x08;

// WM_SIZE's wparam.
constexpr unsigned SIZE_RESTORED = 0;
constexpr unsigned SIZE_MINIMIZED = 1;

// WM_SYSCOMMAND's wparam: the display backend sends SC_CLOSE when the desktop asks to close.
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

// peekMessage flags.
constexpr unsigned PM_NOREMOVE = 0x0000;
constexpr unsigned PM_REMOVE = 0x0001;
constexpr unsigned PM_NOQUIT = 0x0100;  // a nested pump: never hand out the quit, leave it pending

// showWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// setWindowPos flags.
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_NOREDRAW = 0x0008;
// setWindowPos's insertAfter: the top of the stack.
constexpr WindowId HWND_TOP = 0;

// How long apart, in ms, and how many pixels apart two clicks may be to make a double click.
constexpr uint32_t DOUBLE_CLICK_MS = 500;
constexpr int DOUBLE_CLICK_PIXELS = 4;

// Points travel in lparam as x in the low 16 bits and y in the high 16 bits, both signed.
constexpr intptr_t packPoint(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr Point makePoint(intptr_t lparam) {
    return {static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
}
// Two 16-bit halves of a word parameter (WM_COMMAND: control id low, notification high).
constexpr unsigned loWord(uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
constexpr unsigned hiWord(uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
constexpr uintptr_t makeWParam(unsigned lo, unsigned hi) { return (uintptr_t(hi & 0xFFFF) << 16) | (lo & 0xFFFF); }

// One queued message. `time` is the clock when it was queued, `pt` the cursor on the screen then.
// `typed` is the Windows-1252 character a key-down typed (0: none); translateMessage turns it into WM_CHAR.
struct Message {
    WindowId window = 0;
    unsigned msg = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
    uint32_t time = 0;
    Point pt;
    uint8_t typed = 0;
};

// A window procedure: handles one message and returns its result.
using WindowProc = std::function<intptr_t(WindowId, unsigned msg, uintptr_t wparam, intptr_t lparam)>;

// A mouse cursor: a small picture drawn by the display backend with its hot spot on the mouse point.
// Pixels with alpha 0 (high byte) are see-through; makeCursor sets that from a key colour.
struct CursorShape {
    Surface image;   // 0xAARRGGBB; alpha 0 transparent, anything else opaque
    Point hotSpot;
};
using Cursor = std::shared_ptr<const CursorShape>;  // null: the backend's plain arrow

// Makes a cursor from a picture: pixels of `key` become transparent. Called once per cursor resource.
Cursor makeCursor(const Surface& picture, Point hotSpot, Pixel key);

// What a window class gives its windows.
struct WindowClass {
    std::string name;
    WindowProc proc;
    Cursor cursor;             // set by defaultWindowProc on WM_SETCURSOR over the client area
    bool doubleClicks = false; // true: a second click soon and near becomes a DBLCLK message
};

// Registers a class; false if the name is taken or the procedure is empty. Called at start-up.
bool registerClass(const WindowClass& cls);
// Forgets a class; false if unknown or a window of it still exists. Called at shut-down.
bool unregisterClass(const std::string& name);

// Creates a window (WM_CREATE is sent with `param` as lparam; a result of -1 cancels the creation).
// `rect` is in the parent's client coordinates (a child) or on the screen (a popup, whose `parent`
// is its owner). Children are stacked above their earlier siblings; a new popup goes on top.
// Returns 0 on failure (unknown class, no such parent, WM_CREATE refused).
WindowId createWindow(const std::string& className, const std::string& text, unsigned style, Rect rect,
                      WindowId parent = 0, int controlId = 0, void* param = nullptr);
// Destroys a window: hides it, sends WM_DESTROY to it and then to its children (and owned popups),
// drops its timers, capture and focus, then forgets it. Posts nothing itself. False if no such window.
bool destroyWindow(WindowId id);
// True while the window exists.
bool isWindow(WindowId id);

// Shows (SW_SHOW) or hides (SW_HIDE) a window; a popup shown is activated. Returns whether it was visible.
bool showWindow(WindowId id, int command);
// Moves and sizes a window (WM_MOVE and WM_SIZE when they change); what it uncovers is repainted.
bool moveWindow(WindowId id, Rect rectInParent, bool repaint = true);
// Moves, sizes and restacks a window; SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER keep what they name.
// `insertAfter` HWND_TOP puts it on top of its siblings (or of the screen's stack).
bool setWindowPos(WindowId id, WindowId insertAfter, int x, int y, int width, int height, unsigned flags);
// Puts a window on top of its siblings (a popup on top of the screen).
void raiseWindow(WindowId id);

// The window's rectangle on the screen.
Rect windowRect(WindowId id);
// The window's client rectangle: (0, 0, width, height).
Rect clientRect(WindowId id);
// The window's rectangle in its parent's client coordinates (on the screen for a popup).
Rect rectInParent(WindowId id);
// Client coordinates to the screen and back.
Point clientToScreen(WindowId id, Point p);
Point screenToClient(WindowId id, Point p);

// The window's text (title of a popup, label of a control). Setting it sends WM_SETTEXT
// (lparam: the new text) after storing it, so a control can repaint.
void setWindowText(WindowId id, const std::string& text);
std::string windowText(WindowId id);
// The window's class name ("" if no such window).
std::string classNameOf(WindowId id);
// The window's style bits as they stand now (WS_VISIBLE and WS_DISABLED follow the calls below).
unsigned styleOf(WindowId id);

// Enables or disables a window (WM_ENABLE when it changes). Returns whether it was disabled before.
bool enableWindow(WindowId id, bool enable);
// The window's own enabled flag.
bool isWindowEnabled(WindowId id);
// True if the window and all its ancestors are shown.
bool isWindowVisible(WindowId id);

// The parent of a child, the owner of a popup, 0 for neither.
WindowId parentOf(WindowId id);
// The top-level window a window belongs to (itself for a popup).
WindowId topLevelOf(WindowId id);
// The control id given at creation.
int controlIdOf(WindowId id);
// The child of `parent` with the control id, 0 if none.
WindowId childById(WindowId parent, int controlId);
// The children of a window, bottom of the stack first.
std::vector<WindowId> childrenOf(WindowId id);
// The popups on the screen, bottom of the stack first.
std::vector<WindowId> topLevelWindows();
// The deepest shown window under a screen point, 0 if none.
WindowId windowFromPoint(Point screen);

// A word of the caller's own per window (the displays keep their state pointer here).
void setUserData(WindowId id, intptr_t value);
intptr_t userData(WindowId id);

// Replaces a window's procedure (controls built over a class); returns the old one.
WindowProc setWindowProc(WindowId id, WindowProc proc);
// Calls a window's procedure directly (a subclass calling its base).
intptr_t callWindowProc(const WindowProc& proc, WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam);

// The default handling: WM_CLOSE destroys, WM_SETCURSOR asks the parent first and otherwise sets the
// class cursor of the window under the mouse, WM_ERASEBKGND reports nothing erased, WM_ACTIVATE takes
// the focus, WM_PAINT validates, WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; everything else gives 0.
intptr_t defaultWindowProc(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam);

// ---- The queue ----

// Queues a message (first in, first out, ahead of queued input). False if the window is gone.
// Window 0 is allowed: such a message is returned by peekMessage but dispatched to no one.
bool postMessage(WindowId id, unsigned msg, uintptr_t wparam = 0, intptr_t lparam = 0);
// Calls the window's procedure at once and returns its answer (0 if no such window).
intptr_t sendMessage(WindowId id, unsigned msg, uintptr_t wparam = 0, intptr_t lparam = 0);
// Asks the program to end with `code`. The quit stays pending until the outermost loop takes it:
// peekMessage hands it out only when called without PM_NOQUIT outside every nested or modal loop and
// outside every window procedure; everywhere else it stays queued.
void postQuit(int code);
// True while a quit is waiting to be taken (nested loops stop early when it is).
bool quitPending();
// The code of the pending (or last taken) quit.
int quitCode();

// Takes the next message if there is one (PM_REMOVE) or only looks at it (PM_NOREMOVE). Order: posted
// messages, input, the quit (when the caller may have it), a WM_PAINT for a window with an invalid
// region, a WM_TIMER that is due. Also polls the display backend for new input.
bool peekMessage(Message& out, unsigned flags = PM_REMOVE);
// Blocks until a message comes and takes it; returns false for the quit (the main loop's form).
bool getMessage(Message& out);
// Blocks until input, a posted message, a paint, a due timer or the quit is there, for at most
// `timeoutMs` (0 polls, -1 waits for ever). Returns true if there is something to take.
// Shows the screen picture first when it has changed. Under the headless backend, waiting moves the
// virtual clock to the next timer (or by the timeout) instead of sleeping.
bool waitMessage(int timeoutMs = -1);
// For a WM_KEYDOWN that typed a character, queues WM_CHAR (WM_SYSCHAR for a WM_SYSKEYDOWN) next.
// Enter, Backspace, Tab and Escape type their control characters. Returns true if it queued one.
bool translateMessage(const Message& m);
// Sends a taken message to its window's procedure and returns the answer.
intptr_t dispatchMessage(const Message& m);

// Marks a nested pump (a blocking animation's loop) while it lives: no quit is handed out inside.
class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
};

// Runs a modal loop for `modalWindow`: its owner (parentOf) is disabled meanwhile and enabled again
// (and activated) afterwards. Takes and dispatches messages with keys translated; runs no idle tasks.
// Returns when done() is true, the modal window is gone, or a quit is pending (left pending).
// Returns false only in that last case. Dialogs, message boxes and popup menus call it.
bool runModalLoop(WindowId modalWindow, const std::function<bool()>& done);
// How many modal loops are running now.
int modalDepth();

// ---- Painting ----

// Adds a rectangle (client coordinates; null: the whole client area) to the window's invalid region.
// `erase` asks for WM_ERASEBKGND before the next paint.
void invalidateRect(WindowId id, const Rect* r = nullptr, bool erase = false);
// The same with a region in client coordinates.
void invalidateRegion(WindowId id, const plat::Region& r, bool erase = false);
// Removes a rectangle (null: all) from the invalid region.
void validateRect(WindowId id, const Rect* r = nullptr);
// Sends the window its WM_PAINT now if it has an invalid region (and then its children's).
void updateWindow(WindowId id);
// The window's invalid region in client coordinates (empty when nothing waits).
plat::Region invalidRegion(WindowId id);
// True if some shown window waits for WM_PAINT.
bool paintPending();

// Starts painting inside WM_PAINT: a drawing surface on the screen picture with its origin at the
// window's client top-left, clipped to the window's visible area and its invalid region, which is
// then validated (WM_ERASEBKGND is sent first when asked for). `paintRect` gets the clip's bounds in
// client coordinates when given.
plat::DrawContext beginPaint(WindowId id, Rect* paintRect = nullptr);
// Ends the paint begun by beginPaint and marks what it covered for upload.
void endPaint(WindowId id);
// A drawing surface for drawing at once outside a paint (radar sweep, blinking planes): clipped to
// the window's visible area. Its whole area is marked for upload now; take a new one each frame.
plat::DrawContext windowDC(WindowId id);
// The window's visible area on the screen: its rectangle within its ancestors' client areas, less
// its later siblings, its children and the popups above it.
plat::Region visibleRegion(WindowId id, bool clipChildren = true);

// The screen picture everything paints into (the game's size). Made by display::initDisplay.
Surface& screen();
// Makes a fresh screen picture of the given size (black) and marks it all for upload.
void initScreen(int width, int height);
// Marks a screen rectangle for upload (drawing done straight on screen()).
void markScreenDirty(Rect r);
// Hands the display backend the changed rectangles and forgets them.
std::vector<Rect> takeDirtyRects();
// True if some screen rectangle waits for upload.
bool screenDirty();

// ---- Timers ----

// Starts (or restarts) a timer: WM_TIMER with wparam `timerId` every `ms` milliseconds. False if no window.
bool setTimer(WindowId id, uintptr_t timerId, uint32_t ms);
// Stops a timer; false if there was none.
bool killTimer(WindowId id, uintptr_t timerId);

// ---- Input state ----

// Sends all mouse input to `id` until released (WM_CAPTURECHANGED to the one losing it). Returns the old.
WindowId setCapture(WindowId id);
void releaseCapture();
WindowId capture();

// Gives the keyboard focus (WM_KILLFOCUS to the old, WM_SETFOCUS to the new). Returns the old focus.
WindowId setFocus(WindowId id);
WindowId focus();

// The active top-level window (WM_ACTIVATE to the old and the new when it changes).
WindowId setActiveWindow(WindowId id);
WindowId activeWindow();
// True while the program's window has the desktop's focus.
bool appActive();

// True while the key (or mouse button VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) is held.
bool keyState(int vk);
// Num Lock: the game switches it on at screen set-up; the keypad works either way.
bool numLockOn();
void setNumLock(bool on);

// Shows a cursor from now on (null: the plain arrow). Called by WM_SETCURSOR handlers.
void setCursor(Cursor cursor);
// The cursor shown now.
Cursor currentCursor();
// Shows or hides the cursor (the splash hides it).
void showCursor(bool show);
bool cursorShown();
// The mouse position on the screen (game pixels).
Point cursorPos();

// ---- Called by the display backends (and the headless injection) only ----
namespace backend {
// A key went down (repeat: the key was already down) or up. The message goes to the focus
// (or the active window); Alt held or F10 makes WM_SYSKEYDOWN/WM_SYSKEYUP.
void keyEvent(int vk, bool down, bool repeat = false);
// Text typed by the last key, as Windows-1252 bytes: attached to its WM_KEYDOWN for translateMessage,
// or queued as WM_CHAR when no key-down waits for it.
void textTyped(const std::string& cp1252);
// The mouse moved to a screen point (game pixels).
void mouseMove(Point screen);
// A mouse button (0 left, 1 right, 2 middle) went down or up at a screen point.
void mouseButton(int button, bool down, Point screen);
// The desktop gave or took the program's focus (WM_ACTIVATEAPP to every popup).
void appActivated(bool active);
// The desktop asked to close the program: WM_SYSCOMMAND SC_CLOSE to the active or first popup. An
// open menu (a popup holding the mouse) is closed instead and the close goes to its owner.
void closeRequested();
// The program's window was minimized or restored: WM_SIZE to the popups, repaint on restore.
void minimized(bool isMinimized);
// Forgets every window, class, message, timer and input state (tests; shut-down).
void resetAll();
}  // namespace backend

}  // namespace wm
