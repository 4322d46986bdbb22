// The SDL video backend.
// Implements: the desktop's size and depth; the game's window, full screen as a borderless
// desktop-sized window with the picture scaled to fit and its aspect kept (letterbox), windowed
// at the game's size (a whole multiple larger on a dense screen) in a window the player may
// resize, the picture then scaled by whole steps where they fit (letterboxed otherwise) and
// the mouse mapped back alike; a request to come to the front (a second start of the game
// knocked) raises the window, restored if minimized; the real display mode is never
// changed; the picture on the window's own surface (see below); keys with the keypad
// kept apart, typed text (UTF-8 to Windows-1252), mouse in game pixels, the desktop's focus,
// minimize, restore and close (the close button asks the game, as its Exit does); a video
// driver that shows nothing (offscreen, dummy) only when SDL_VIDEODRIVER names it, else "no
// display"; the quit signals left to the game, with a wake for the wait; the mouse held by
// the window while the game captures it; the
// game's cursors as colour cursors; title and icon.
// The picture goes to the window's own surface (on X11 a shared-memory image): only the changed
// rectangles are scaled (full screen, dense screens) and sent to the screen. No GL renderer is ever made: on the
// software GL most machines without a driver have it costs ~110 ms and ~84 MB to make, ~10 ms of
// CPU a present, and SDL makes the X window a second time for it; the surface costs ~0.35 ms a
// present everywhere.
// Leaves out: audio (the sound system opens its own), dragging the window by the game's own strip.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/screen_scale.h"
#include "platform/sdl/x11_check.h"
#include "platform/sdl/x11_wait.h"
#include "platform/windows/backend_ops.h"
#include "platform/windows/keys.h"
#include "platform/windows/raise_request.h"
#include "platform/windows/signals.h"
#include "platform/drawing/text.h"
#include "platform/windows/window.h"

namespace display::detail {
namespace {

struct SdlState {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the window's own, owned by SDL; remade when the size changes
    Size surfaceSize{};
    ScreenScale scale;
    std::vector<uint32_t> scratch;   // the scaled picture, for a window surface not of 32-bit pixels
    std::vector<SDL_Rect> sent;      // the window rectangles of one present
    int width = 0, height = 0;
    Size desktop{};
    int refreshMs = 16;
    std::string title = "Quorvan";
    Surface icon;
    wm::Cursor appliedCursor;
    bool cursorApplied = false;
    SDL_Cursor* sdlCursor = nullptr;
    bool cursorShown = true;
    bool mouseCaptured = false;
    bool closeSeen = false;  // the close button was pressed: the SDL_QUIT after it is the same request
    bool plainFullScreen = false;  // full screen as a bare window over the desktop (no window manager)
    bool fullScreen = false;       // else windowed: resizable, scaled by whole steps
    uint32_t askedAt = UINT32_MAX; // SDL's tick of the last ask for new input
};

SdlState& ss() {
    static SdlState s;
    return s;
}

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

void destroyScreen() {
    SdlState& s = ss();
    x11WaitDetach();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    s.surface = nullptr;
    s.scratch.clear();
    s.scratch.shrink_to_fit();
}

// The window's surface, with the picture's place in it fitted again when it is new or has
// changed size (then it is cleared, so the bars round the picture are black). Null when SDL has
// none to give. `fresh` says the whole picture must be sent again.
SDL_Surface* windowSurface(bool& fresh) {
    SdlState& s = ss();
    fresh = false;
    SDL_Surface* out = s.window ? SDL_GetWindowSurface(s.window) : nullptr;
    if (!out) return nullptr;
    if (out != s.surface || out->w != s.surfaceSize.width || out->h != s.surfaceSize.height) {
        s.surface = out;
        s.surfaceSize = {out->w, out->h};
        s.scale.fit(s.width, s.height, out->w, out->h, !s.fullScreen);
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        fresh = true;
    }
    return out;
}

// True when the surface's pixels are 32-bit 0x??RRGGBB, as the game's: scaled straight into it.
bool sameLayout(const SDL_Surface* out) {
    return out->format->format == SDL_PIXELFORMAT_RGB888 || out->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// True when a window manager runs; other video drivers than X11 are taken to have one.
bool windowManagerRuns() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "x11") != 0 || x11WindowManagerRuns();
}

// Full screen without a window manager: the bare window placed over the whole desktop.
void coverDesktop(bool cover) {
    SdlState& s = ss();
    SDL_SetWindowBordered(s.window, cover ? SDL_FALSE : SDL_TRUE);
    if (cover) {
        SDL_SetWindowPosition(s.window, 0, 0);
        SDL_SetWindowSize(s.window, s.desktop.width, s.desktop.height);
    }
}

// A windowed game grows by whole steps while it still fits nine tenths of the desktop.
int windowScale(int width, int height) {
    const Size d = ss().desktop;
    int sx = d.width * 9 / 10 / width, sy = d.height * 9 / 10 / height;
    return std::max(1, std::min(sx, sy));
}

void applyIcon() {
    SdlState& s = ss();
    if (!s.window || s.icon.pixels.empty()) return;
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(s.icon.pixels.data(), s.icon.width, s.icon.height, 32,
                                                          s.icon.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!pic) return;
    SDL_SetWindowIcon(s.window, pic);
    SDL_FreeSurface(pic);
}

void applyCursor() {
    SdlState& s = ss();
    wm::Cursor wanted = wm::currentCursor();
    if (!s.cursorApplied || wanted != s.appliedCursor) {
        SDL_Cursor* made = nullptr;
        if (wanted && !wanted->image.pixels.empty()) {
            Surface& img = const_cast<Surface&>(wanted->image);  // SDL reads it; the surface is freed at once
            SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32,
                                                                  img.width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (pic) {
                made = SDL_CreateColorCursor(pic, wanted->hotSpot.x, wanted->hotSpot.y);
                SDL_FreeSurface(pic);
            }
        }
        SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
        if (s.sdlCursor) SDL_FreeCursor(s.sdlCursor);
        s.sdlCursor = made;
        s.appliedCursor = wanted;
        s.cursorApplied = true;
    }
    bool shown = wm::cursorShown();
    if (shown != s.cursorShown) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        s.cursorShown = shown;
    }
}

bool setInEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Drivers that make a window nobody can see: a game on them runs unseen and never ends.
bool showsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool startVideo(std::string& error) {
    const bool named = setInEnvironment("SDL_VIDEODRIVER");
    if (!named && !setInEnvironment("DISPLAY") && !setInEnvironment("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER names a driver to use anyway)";
        return false;
    }
    // SIGINT and SIGTERM are the game's own: they end it at once, whatever is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display: " + sdlError("the SDL video could not start");
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!named && showsNothing(driver)) {
        error = std::string("no display: only SDL's \"") + driver + "\" video driver would start, which shows nothing";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void wakeForQuitSignal() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    x11WaitWake();
}

bool open(std::string& error, Size& desktop, int& depth) {
    SdlState& s = ss();
    if (!s.videoStarted) {
        if (!startVideo(error)) return false;
        s.videoStarted = true;
        wm::setQuitSignalWaker(wakeForQuitSignal);
        wm::setRaiseWaker(wakeForQuitSignal);
    }
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        error = sdlError("the desktop's display mode could not be read");
        return false;
    }
    s.desktop = {mode.w, mode.h};
    s.refreshMs = mode.refresh_rate > 0 ? std::max(1, 1000 / mode.refresh_rate) : 16;
    desktop = s.desktop;
    depth = SDL_BYTESPERPIXEL(mode.format) * 8;
    return true;
}

bool createScreen(int width, int height, bool fullScreen, std::string& error) {
    SdlState& s = ss();
    destroyScreen();
    // The window's surface must be the system's own image, not a GL texture SDL would pick
    // for it by itself (making the window again to do so).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int scale = windowScale(width, height);
    s.plainFullScreen = fullScreen && !windowManagerRuns();
    s.fullScreen = fullScreen;
    Uint32 flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE) |
                   (fullScreen && !s.plainFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const int at = s.plainFullScreen ? 0 : SDL_WINDOWPOS_CENTERED;
    s.window = SDL_CreateWindow(plat::cp1252ToUtf8(s.title).c_str(), at, at,
                                fullScreen ? s.desktop.width : width * scale,
                                fullScreen ? s.desktop.height : height * scale, flags);
    if (!s.window) {
        error = sdlError("the game's window could not be made");
        return false;
    }
    s.width = width;
    s.height = height;
    bool fresh = false;
    if (!windowSurface(fresh)) {
        error = sdlError("no picture for the game's window");
        destroyScreen();
        return false;
    }
    x11WaitAttach(s.window);
    applyIcon();
    SDL_StartTextInput();
    s.cursorApplied = false;
    applyCursor();
    return true;
}

bool setFull(bool fullScreen) {
    SdlState& s = ss();
    if (!s.window) return false;
    const bool plain = !windowManagerRuns();
    if (s.plainFullScreen && !plain) {  // a window manager came since: leave the bare form
        coverDesktop(false);
        s.plainFullScreen = false;
    }
    if (plain) {
        if (SDL_SetWindowFullscreen(s.window, 0) != 0) return false;
        coverDesktop(fullScreen);
        s.plainFullScreen = fullScreen;
    } else if (SDL_SetWindowFullscreen(s.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    s.fullScreen = fullScreen;
    s.surfaceSize = {};  // fitted again at the next present, by whole steps or not
    SDL_SetWindowResizable(s.window, fullScreen ? SDL_FALSE : SDL_TRUE);
    if (!fullScreen) {
        int scale = windowScale(s.width, s.height);
        SDL_SetWindowSize(s.window, s.width * scale, s.height * scale);
        SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
}

void minimize() {
    if (ss().window) SDL_MinimizeWindow(ss().window);
}

void restore() {
    if (ss().window) SDL_RestoreWindow(ss().window);
}

void setTitle(const std::string& title) {
    SdlState& s = ss();
    s.title = title;
    if (s.window) SDL_SetWindowTitle(s.window, plat::cp1252ToUtf8(title).c_str());
}

void setIcon(const Surface& icon) {
    ss().icon = icon;
    applyIcon();
}

// Scales the changed rectangles into the window's surface; the window rectangles go to `sent`.
void drawChanged(SDL_Surface* out, const Surface& screen, const std::vector<Rect>& changed) {
    SdlState& s = ss();
    s.sent.clear();
    const bool direct = sameLayout(out);
    if (!direct) s.scratch.resize(size_t(out->w) * size_t(out->h));
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
    for (const Rect& r : changed) {
        Rect w = direct ? s.scale.scaleInto(screen, r, static_cast<uint32_t*>(out->pixels), out->pitch)
                        : s.scale.scaleInto(screen, r, s.scratch.data(), out->w * 4);
        if (w.empty()) continue;
        if (!direct) {
            // Another pixel layout (a 16-bit desktop): converted rectangle by rectangle.
            const uint32_t* from = s.scratch.data() + size_t(w.top) * size_t(out->w) + size_t(w.left);
            auto* to = static_cast<uint8_t*>(out->pixels) + w.top * out->pitch + w.left * out->format->BytesPerPixel;
            SDL_ConvertPixels(w.width(), w.height(), SDL_PIXELFORMAT_RGB888, from, out->w * 4, out->format->format, to,
                              out->pitch);
        }
        s.sent.push_back({w.left, w.top, w.width(), w.height()});
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
}

void present(const Surface& screen, const std::vector<Rect>& changed) {
    SdlState& s = ss();
    if (!s.window || screen.width != s.width || screen.height != s.height) return;
    bool fresh = false;
    SDL_Surface* out = windowSurface(fresh);
    if (!out) return;
    // A change of the whole picture (a new size, an expose) sends the whole window, bars too.
    bool whole = fresh;
    for (const Rect& r : changed) whole = whole || r == screen.bounds();
    if (whole) {
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        drawChanged(out, screen, {screen.bounds()});
        SDL_UpdateWindowSurface(s.window);
    } else {
        drawChanged(out, screen, changed);
        if (!s.sent.empty()) SDL_UpdateWindowSurfaceRects(s.window, s.sent.data(), static_cast<int>(s.sent.size()));
    }
    applyCursor();
}

int refreshMs() { return ss().refreshMs; }

// Win32-style key numbers: the keypad by its physical keys, everything else by its meaning.
int virtualKey(const SDL_Keysym& k) {
    switch (k.scancode) {
    case SDL_SCANCODE_KP_0: return wm::VK_NUMPAD0;
    case SDL_SCANCODE_KP_1: return wm::VK_NUMPAD1;
    case SDL_SCANCODE_KP_2: return wm::VK_NUMPAD2;
    case SDL_SCANCODE_KP_3: return wm::VK_NUMPAD3;
    case SDL_SCANCODE_KP_4: return wm::VK_NUMPAD4;
    case SDL_SCANCODE_KP_5: return wm::VK_NUMPAD5;
    case SDL_SCANCODE_KP_6: return wm::VK_NUMPAD6;
    case SDL_SCANCODE_KP_7: return wm::VK_NUMPAD7;
    case SDL_SCANCODE_KP_8: return wm::VK_NUMPAD8;
    case SDL_SCANCODE_KP_9: return wm::VK_NUMPAD9;
    case SDL_SCANCODE_KP_PERIOD: return wm::VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return wm::VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return wm::VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return wm::VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return wm::VK_ADD;
    case SDL_SCANCODE_KP_ENTER: return wm::VK_RETURN;
    default: break;
    }
    SDL_Keycode sym = k.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return wm::VK_A + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return wm::VK_0 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return wm::VK_F1 + (sym - SDLK_F1);
    switch (sym) {
    case SDLK_BACKSPACE: return wm::VK_BACK;
    case SDLK_TAB: return wm::VK_TAB;
    case SDLK_RETURN: return wm::VK_RETURN;
    case SDLK_ESCAPE: return wm::VK_ESCAPE;
    case SDLK_SPACE: return wm::VK_SPACE;
    case SDLK_PAUSE: return wm::VK_PAUSE;
    case SDLK_CAPSLOCK: return wm::VK_CAPITAL;
    case SDLK_PAGEUP: return wm::VK_PRIOR;
    case SDLK_PAGEDOWN: return wm::VK_NEXT;
    case SDLK_END: return wm::VK_END;
    case SDLK_HOME: return wm::VK_HOME;
    case SDLK_LEFT: return wm::VK_LEFT;
    case SDLK_UP: return wm::VK_UP;
    case SDLK_RIGHT: return wm::VK_RIGHT;
    case SDLK_DOWN: return wm::VK_DOWN;
    case SDLK_PRINTSCREEN: return wm::VK_SNAPSHOT;
    case SDLK_INSERT: return wm::VK_INSERT;
    case SDLK_DELETE: return wm::VK_DELETE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return wm::VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return wm::VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return wm::VK_MENU;
    case SDLK_NUMLOCKCLEAR: return wm::VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return wm::VK_SCROLL;
    case SDLK_SEMICOLON: return wm::VK_OEM_1;
    case SDLK_EQUALS: return wm::VK_OEM_PLUS;
    case SDLK_COMMA: return wm::VK_OEM_COMMA;
    case SDLK_MINUS: return wm::VK_OEM_MINUS;
    case SDLK_PERIOD: return wm::VK_OEM_PERIOD;
    case SDLK_SLASH: return wm::VK_OEM_2;
    case SDLK_BACKQUOTE: return wm::VK_OEM_3;
    case SDLK_LEFTBRACKET: return wm::VK_OEM_4;
    case SDLK_BACKSLASH: return wm::VK_OEM_5;
    case SDLK_RIGHTBRACKET: return wm::VK_OEM_6;
    case SDLK_QUOTE: return wm::VK_OEM_7;
    default: return 0;
    }
}

Point gamePoint(int x, int y) { return ss().scale.toGame(x, y); }

void closeButtonPressed() {
    ss().closeSeen = true;
    wm::backend::closeRequested();
}

void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (int vk = virtualKey(e.key.keysym))
            wm::backend::keyEvent(vk, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
    case SDL_TEXTINPUT:
        wm::backend::textTyped(plat::utf8ToCp1252(e.text.text));
        break;
    case SDL_MOUSEMOTION:
        wm::backend::mouseMove(gamePoint(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
        if (button >= 0)
            wm::backend::mouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, gamePoint(e.button.x, e.button.y));
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: wm::backend::appActivated(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: wm::backend::appActivated(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: noteMinimized(true); break;
        case SDL_WINDOWEVENT_RESTORED: noteMinimized(false); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: wm::markScreenDirty(wm::screen().bounds()); break;
        case SDL_WINDOWEVENT_CLOSE:
            // The desktop's close button or its Alt+F4: the game asks, as its Exit does.
            closeButtonPressed();
            break;
        default: break;
        }
        break;
    case SDL_QUIT:
        // SDL follows the last window's close with a quit: one request, not two.
        if (!ss().closeSeen) wm::backend::closeRequested();
        ss().closeSeen = false;
        break;
    default:
        break;
    }
}

void pollEvents() {
    SdlState& s = ss();
    if (!s.videoStarted) return;
    applyCursor();
    // A drag the game captured goes on outside a windowed game's window.
    bool captured = wm::capture() != 0;
    if (captured != s.mouseCaptured && s.window) {
        SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
        s.mouseCaptured = captured;
    }
    // SDL is asked for new input only when there is some, while a drag is captured (SDL
    // follows the mouse outside the window then), and every ASK_MS for its own timed work
    // (focus changes): a wake runs several peeks in a few microseconds, and each ask of SDL
    // is a handful of reads on the X connection. What SDL already holds is taken at once.
    constexpr uint32_t ASK_MS = 50;
    const uint32_t now = SDL_GetTicks();
    if (captured || now - s.askedAt >= ASK_MS || x11InputWaiting()) {
        SDL_PumpEvents();
        s.askedAt = now;
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
    if (wm::takeRaiseRequest() && s.window) {
        if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(s.window);
        SDL_RaiseWindow(s.window);
    }
}

bool waitEvents(int timeoutMs) {
    SdlState& s = ss();
    if (!s.videoStarted) return false;
    if (!x11WaitAttached()) {
        const bool input = SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
        s.askedAt = SDL_GetTicks();  // the wait asked the window system last
        return input;
    }
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    if (!x11WaitForInput(timeoutMs)) return false;
    SDL_PumpEvents();
    s.askedAt = SDL_GetTicks();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The window's surface as it was last sent, in the game's pixel layout.
bool readBack(const Surface&, Surface& out) {
    SdlState& s = ss();
    if (!s.window || !s.surface || SDL_GetWindowSurface(s.window) != s.surface) return false;
    SDL_Surface* from = s.surface;
    out = Surface(from->w, from->h);
    if (SDL_MUSTLOCK(from) && SDL_LockSurface(from) != 0) return false;
    int rc = SDL_ConvertPixels(from->w, from->h, from->format->format, from->pixels, from->pitch,
                               SDL_PIXELFORMAT_RGB888, out.pixels.data(), from->w * 4);
    if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
    for (Pixel& p : out.pixels) p &= 0xFFFFFF;
    return rc == 0;
}

void close() {
    SdlState& s = ss();
    wm::setQuitSignalWaker(nullptr);
    wm::setRaiseWaker(nullptr);
    destroyScreen();
    if (s.sdlCursor) SDL_FreeCursor(s.sdlCursor);
    s.sdlCursor = nullptr;
    s.appliedCursor = nullptr;
    s.cursorApplied = false;
    if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoStarted = false;
}

}  // namespace

const BackendOps& sdlOps() {
    static const BackendOps ops{open,    createScreen, setFull,     minimize,   restore, setTitle, setIcon,
                                present, refreshMs,    pollEvents,  waitEvents, readBack, close};
    return ops;
}

}  // namespace display::detail
