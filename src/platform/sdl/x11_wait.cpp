#include "platform/sdl/x11_wait.h"

#include <SDL_syswm.h>
#include <SDL_timer.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace display::detail {
namespace {

Display* display = nullptr;
// An eventfd: a wake adds one, the wait takes them all. Made once and kept for the whole
// run, so a wake from another thread never writes to a descriptor closed under it.
std::atomic<int> wakeFd{-1};

}  // namespace

bool x11WaitAttach(SDL_Window* window) {
    x11WaitDetach();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    if (wakeFd.load() < 0) {
        const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (fd < 0) return false;
        wakeFd.store(fd);
    }
    display = info.info.x11.display;
    return true;
}

void x11WaitDetach() { display = nullptr; }

bool x11WaitAttached() { return display != nullptr; }

bool x11WaitForInput(int timeoutMs) {
    const int fd = wakeFd.load();
    if (!display || fd < 0) return false;
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {fd, POLLIN, 0}};
    const int n = poll(fds, 2, timeoutMs < 0 ? -1 : timeoutMs);
    if (n <= 0) return n < 0 && errno == EINTR;  // a signal ends the wait as input would
    if (fds[1].revents & POLLIN) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(fd, &count, sizeof count);
    }
    return true;
}

bool x11InputWaiting() {
    if (!display) return true;
    if (XEventsQueued(display, QueuedAlready) > 0) return true;
    // The connection is looked at once a millisecond: a wake peeks several times in a row,
    // and input that comes between two looks ends the next wait at once anyway.
    static uint32_t lookedAt = 0;
    const uint32_t now = SDL_GetTicks();
    if (now == lookedAt) return false;
    lookedAt = now;
    pollfd x{ConnectionNumber(display), POLLIN, 0};
    return poll(&x, 1, 0) > 0;
}

void x11WaitWake() {
    const int fd = wakeFd.load();
    if (fd < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = ::write(fd, &one, sizeof one);
}

}  // namespace display::detail
