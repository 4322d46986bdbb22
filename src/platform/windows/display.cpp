// The display front: picks a backend, keeps the desktop facts and the window's mode, and
// paces the presents of the screen picture to one per display refresh.
#include "platform/windows/display.h"

#include <cstdio>

#include "platform/windows/backend_ops.h"
#include "platform/windows/clock.h"
#include "platform/windows/window.h"

namespace display {
namespace {

// A null ops means the display is closed, and screenMade says whether initDisplay has succeeded
// since it was opened. The two are separate because presenting, reading back and changing mode
// need both.
struct DisplayState {
    Backend backend = Backend::Headless;
    const detail::BackendOps* ops = nullptr;
    bool screenMade = false;
    std::string error;
    Size desktop{};
    int depth = 32;
    bool fullScreen = false;
    bool minimized = false;
    uint32_t lastPresent = 0;
    bool presentedOnce = false;
    int presents = 0;
};

DisplayState& ds() {
    static DisplayState s;
    return s;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool fail(const std::string& why) {
    ds().error = why;
    std::fprintf(stderr, "Quorvan: %s\n", why.c_str());
    return false;
}

}  // namespace

bool openDisplay(Backend b) {
    DisplayState& s = ds();
    // The old backend is closed before the new one is tried, so a failed open leaves the display
    // closed with the reason in lastError.
    if (s.ops) closeDisplay();
    const detail::BackendOps& ops = b == Backend::Sdl ? detail::sdlOps() : detail::headlessOps();
    std::string error;
    Size desktop{};
    int depth = 32;
    if (!ops.open(error, desktop, depth)) return fail(error);
    s.backend = b;
    s.ops = &ops;
    s.desktop = desktop;
    s.depth = depth;
    s.error.clear();
    return true;
}

Backend backend() { return ds().backend; }

bool displayOpen() { return ds().ops != nullptr; }

std::string lastError() { return ds().error; }

Size desktopSize() { return ds().desktop; }

int displayDepth() { return ds().depth; }

bool initDisplay(int width, int height, bool fullScreen) {
    DisplayState& s = ds();
    if (!s.ops) return fail("the display is not open");
    if (width <= 0 || height <= 0) return fail("the game's screen size is not valid");
    std::string error;
    // The backend goes first: when it refuses, the window system's screen and the recorded mode
    // stay as they were.
    if (!s.ops->createScreen(width, height, fullScreen, error)) return fail(error);
    wm::initScreen(width, height);
    s.screenMade = true;
    s.fullScreen = fullScreen;
    s.minimized = false;
    // Lets the first present of the new screen go out without waiting for a refresh.
    s.presentedOnce = false;
    s.presents = 0;
    return true;
}

bool setFullScreen(bool fullScreen) {
    DisplayState& s = ds();
    if (!s.ops || !s.screenMade) return false;
    if (!s.ops->setFullScreen(fullScreen)) return false;
    s.fullScreen = fullScreen;
    // Marks the whole screen changed, so the next present redraws all of it in the new mode.
    wm::markScreenDirty(wm::screen().bounds());
    return true;
}

bool isFullScreen() { return ds().fullScreen; }

void minimizeWindow() {
    DisplayState& s = ds();
    if (!s.ops || s.minimized) return;
    s.ops->minimize();
    s.minimized = true;
    wm::backend::minimized(true);
}

void restoreWindow() {
    DisplayState& s = ds();
    if (!s.ops || !s.minimized) return;
    s.ops->restore();
    s.minimized = false;
    wm::backend::minimized(false);
}

bool isMinimized() { return ds().minimized; }

void setWindowTitle(const std::string& title) {
    if (ds().ops) ds().ops->setTitle(title);
}

void setWindowIcon(const Surface& icon) {
    if (ds().ops) ds().ops->setIcon(icon);
}

int msUntilPresent() {
    DisplayState& s = ds();
    if (!s.ops || !s.presentedOnce) return 0;
    // The unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 is 16 ms.
    // With a refresh of 20 ms, 4 ms are then left.
    int since = static_cast<int>(plat::clockMs() - s.lastPresent);
    int left = s.ops->refreshMs() - since;
    return left > 0 ? left : 0;
}

bool present() {
    DisplayState& s = ds();
    // The changed rectangles are taken only after these checks pass, so a call that comes too
    // early leaves them for a later one.
    if (!s.ops || !s.screenMade || !wm::screenDirty() || msUntilPresent() > 0) return false;
    std::vector<Rect> changed = wm::takeDirtyRects();
    s.ops->present(wm::screen(), changed);
    s.lastPresent = plat::clockMs();
    s.presentedOnce = true;
    ++s.presents;
    return true;
}

int presentCount() { return ds().presents; }

void pollEvents() {
    if (ds().ops) ds().ops->pollEvents();
}

bool waitEvents(int timeoutMs) {
    if (!ds().ops) {
        // With no backend the wait is a plain sleep, which moves the virtual clock when that is in
        // use; zero or a negative timeout returns at once.
        if (timeoutMs > 0) plat::sleepMs(static_cast<uint32_t>(timeoutMs));
        return false;
    }
    return ds().ops->waitEvents(timeoutMs);
}

void detail::noteMinimized(bool minimized) {
    DisplayState& s = ds();
    // A report that matches the recorded state stops here, so one arriving after minimizeWindow or
    // restoreWindow has finished does not notify the window system again.
    if (s.minimized == minimized) return;
    s.minimized = minimized;
    wm::backend::minimized(minimized);
}

bool readBack(Surface& out) {
    DisplayState& s = ds();
    if (!s.ops || !s.screenMade) return false;
    return s.ops->readBack(wm::screen(), out);
}

// A second call finds ops null and skips the backend. The last error, desktop size and present
// count stay readable after closing.
void closeDisplay() {
    DisplayState& s = ds();
    if (s.ops) s.ops->close();
    s.ops = nullptr;
    s.screenMade = false;
    s.backend = Backend::Headless;
}

}  // namespace display
