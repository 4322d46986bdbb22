// The headless backend: no window and no real time.
// Implements: a pretend desktop (size and depth set by the test), the virtual clock (waiting moves
// it to the next timer or by the timeout), injected keys, typed text, mouse moves, clicks and
// double clicks, the desktop's focus and close button, a hook run whenever the program would wait,
// the screen picture read pixel by pixel or written as a PNG, and a count of presents.
// Leaves out: full-screen scaling, cursors drawn on screen, window titles and icons (kept only).
#include "platform/headless/headless.h"

#include <cstdio>

#include "platform/windows/backend_ops.h"
#include "platform/windows/clock.h"
#include "platform/drawing/image.h"
#include "platform/windows/keys.h"
#include "platform/windows/window.h"

namespace headless {
namespace {

struct HeadlessState {
    display::Size desktop{1280, 1024};
    int depth = 32;
    std::function<void()> hook;
    int presents = 0;
    int idleHookCalls = 0;
};

HeadlessState& hs() {
    static HeadlessState s;
    return s;
}

// Waits with nothing happening this many times in a row mean the test's hook will never act.
constexpr int STUCK_HOOK_CALLS = 100000;

bool workWaiting() {
    wm::Message m;
    return wm::quitPending() || wm::peekMessage(m, wm::PM_NOREMOVE | wm::PM_NOQUIT);
}

void stuck(const char* why) {
    std::fprintf(stderr, "headless: %s; quitting\n", why);
    wm::postQuit(0);
}

bool open(std::string&, display::Size& desktop, int& depth) {
    if (!plat::clockIsVirtual()) plat::useVirtualClock(0);
    desktop = hs().desktop;
    depth = hs().depth;
    return true;
}

bool createScreen(int, int, bool, std::string&) {
    hs().presents = 0;
    return true;
}

bool setFull(bool) { return true; }
void nothing() {}
void setTitle(const std::string&) {}
void setIcon(const Surface&) {}
void present(const Surface&, const std::vector<Rect>&) { ++hs().presents; }
int refreshMs() { return 0; }

bool waitEvents(int timeoutMs) {
    HeadlessState& s = hs();
    if (s.hook) {
        uint32_t before = plat::clockMs();
        s.hook();
        if (plat::clockMs() != before || workWaiting()) {
            s.idleHookCalls = 0;
            return true;
        }
        if (timeoutMs >= 0) {
            plat::advanceClock(static_cast<uint32_t>(timeoutMs));
            return false;
        }
        if (++s.idleHookCalls >= STUCK_HOOK_CALLS) {
            s.idleHookCalls = 0;
            stuck("the wait hook never gives any input");
        }
        return false;
    }
    if (timeoutMs >= 0) {
        plat::advanceClock(static_cast<uint32_t>(timeoutMs));
        return false;
    }
    stuck("waiting for ever with no input, no timer and no wait hook");
    return true;
}

bool readBack(const Surface& screen, Surface& out) {
    out = screen;
    return true;
}

}  // namespace

void keyDown(int vk) { wm::backend::keyEvent(vk, true); }
void keyUp(int vk) { wm::backend::keyEvent(vk, false); }

void pressKey(int vk, char typed) {
    keyDown(vk);
    if (typed) wm::backend::textTyped(std::string(1, typed));
    keyUp(vk);
}

namespace {
// The key a character is typed with on a plain keyboard (0: none, the text arrives alone).
int keyOfChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return wm::VK_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return wm::VK_A + (c - 'A');
    if (c >= '0' && c <= '9') return wm::VK_0 + (c - '0');
    switch (c) {
    case ' ': return wm::VK_SPACE;
    case '.': return wm::VK_OEM_PERIOD;
    case ',': return wm::VK_OEM_COMMA;
    case '-': return wm::VK_OEM_MINUS;
    case '=': return wm::VK_OEM_PLUS;
    case '/': return wm::VK_OEM_2;
    case ';': return wm::VK_OEM_1;
    case '\'': return wm::VK_OEM_7;
    default: return 0;
    }
}
}  // namespace

void typeText(const std::string& cp1252) {
    for (unsigned char c : cp1252) {
        int vk = keyOfChar(c);
        if (c == '\r' || c == '\n') {
            pressKey(wm::VK_RETURN);
        } else if (vk) {
            pressKey(vk, static_cast<char>(c));
        } else {
            wm::backend::textTyped(std::string(1, static_cast<char>(c)));
        }
    }
}

void mouseMove(int x, int y) { wm::backend::mouseMove({x, y}); }

void mouseDown(int x, int y, Button button) {
    mouseMove(x, y);
    wm::backend::mouseButton(button, true, {x, y});
}

void mouseUp(int x, int y, Button button) {
    mouseMove(x, y);
    wm::backend::mouseButton(button, false, {x, y});
}

void click(int x, int y, Button button) {
    mouseDown(x, y, button);
    mouseUp(x, y, button);
}

void doubleClick(int x, int y, Button button) {
    click(x, y, button);
    click(x, y, button);
}

void setAppActive(bool active) { wm::backend::appActivated(active); }
void requestClose() { wm::backend::closeRequested(); }

void setDesktop(int width, int height, int depth) {
    hs().desktop = {width, height};
    hs().depth = depth;
}

void setWaitHook(std::function<void()> hook) {
    hs().hook = std::move(hook);
    hs().idleHookCalls = 0;
}

const Surface& screenSurface() { return wm::screen(); }

Pixel screenPixel(int x, int y) {
    const Surface& s = wm::screen();
    return s.inside(x, y) ? s.at(x, y) & 0xFFFFFF : 0;
}

bool saveScreenPng(const std::string& path) {
    const Surface& s = wm::screen();
    return !s.pixels.empty() && plat::savePng(s, path) == 0;
}

int presentCount() { return hs().presents; }

}  // namespace headless

namespace display::detail {
const BackendOps& headlessOps() {
    static const BackendOps ops{headless::open,     headless::createScreen, headless::setFull,
                                headless::nothing,  headless::nothing,      headless::setTitle,
                                headless::setIcon,  headless::present,      headless::refreshMs,
                                headless::nothing,  headless::waitEvents,   headless::readBack,
                                headless::nothing};
    return ops;
}
}  // namespace display::detail
