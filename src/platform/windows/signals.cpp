// The quit signals. The handler does only what is safe in a signal handler: it notes the signal
// and writes one byte to a pipe. A small thread reads the pipe and calls the backend's waker,
// since a blocked SDL wait does not return for a signal alone.
#include "platform/windows/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <thread>

namespace wm {
namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t caught = 0;
int wakePipe[2] = {-1, -1};
// Joined by releaseQuitSignals. A program ended by exit() on the way (the X library ends it
// so when the display goes away) still has it running: it is let go then, since destroying a
// joinable thread would abort the program instead of letting it end.
struct Watcher {
    std::thread thread;
    ~Watcher() {
        if (thread.joinable()) thread.detach();
    }
} watcher;
std::mutex wakerLock;
std::function<void()> waker;
bool catching = false;

// A byte on the pipe: 's' stops the watcher, anything else is a signal.
constexpr char STOP_BYTE = 's';
constexpr char SIGNAL_BYTE = '!';

void onQuitSignal(int sig) {
    caught = sig;
    if (wakePipe[1] >= 0) {
        char b = SIGNAL_BYTE;
        ssize_t unused = ::write(wakePipe[1], &b, 1);
        (void)unused;
    }
}

void watch() {
    for (;;) {
        char b = 0;
        ssize_t n = ::read(wakePipe[0], &b, 1);
        if (n < 0) continue;  // interrupted by a signal: read again
        if (n == 0 || b == STOP_BYTE) return;
        std::lock_guard<std::mutex> hold(wakerLock);
        if (waker) waker();
    }
}

}  // namespace

void catchQuitSignals() {
    if (catching) return;
    caught = 0;
    if (::pipe2(wakePipe, O_CLOEXEC) == 0) {
        // The handler must never block on a full pipe.
        ::fcntl(wakePipe[1], F_SETFL, ::fcntl(wakePipe[1], F_GETFL) | O_NONBLOCK);
        watcher.thread = std::thread(watch);
    } else {
        wakePipe[0] = wakePipe[1] = -1;
    }
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : QUIT_SIGNALS) ::sigaction(sig, &sa, nullptr);
    catching = true;
}

void releaseQuitSignals() {
    if (!catching) return;
    for (int sig : QUIT_SIGNALS) ::signal(sig, SIG_DFL);
    if (watcher.thread.joinable()) {
        char b = STOP_BYTE;
        while (::write(wakePipe[1], &b, 1) < 0) {
        }
        watcher.thread.join();
    }
    for (int& fd : wakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    catching = false;
}

int caughtQuitSignal() { return caught; }

int takeQuitSignal() {
    int sig = caught;
    if (sig) caught = 0;
    return sig;
}

void setQuitSignalWaker(std::function<void()> w) {
    std::lock_guard<std::mutex> hold(wakerLock);
    waker = std::move(w);
}

}  // namespace wm
