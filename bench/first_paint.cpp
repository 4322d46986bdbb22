// Whole-program measure: milliseconds from starting the game until its first picture is on the
// X screen. Run on an X server whose root is black (Xvfb -br); the game's window shows the root
// until it paints, so the first screen with a lit pixel is the first painted one.
// Usage: first_paint GAME [ARGS...]; prints the milliseconds, stops the game, exits 0 (1 on time-out).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// True when some pixel of a sparse grid over the screen is more than dark.
bool somethingPainted(Display* d, Window root, int w, int h) {
    XImage* img = XGetImage(d, root, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return false;
    bool lit = false;
    for (int y = 2; y < h && !lit; y += 8) {
        for (int x = 2; x < w && !lit; x += 8) {
            unsigned long p = XGetPixel(img, x, y);
            int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            lit = sum > 60;
        }
    }
    XDestroyImage(img);
    return lit;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s GAME [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(d);
    int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    if (somethingPainted(d, root, w, h)) {
        std::fprintf(stderr, "the screen is not black before the start (run Xvfb with -br)\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t game = fork();
    if (game == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int rc = 1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (somethingPainted(d, root, w, h)) {
            auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%.1f\n", ms);
            rc = 0;
            break;
        }
        if (waitpid(game, nullptr, WNOHANG) == game) {
            game = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (game > 0) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    XCloseDisplay(d);
    return rc;
}
