#pragma once
// What display.cpp asks of a backend; each backend fills one table.
#include <string>
#include <vector>

#include "platform/windows/display.h"
#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

namespace display::detail {

struct BackendOps {
    bool (*open)(std::string& error, Size& desktop, int& depth);
    bool (*createScreen)(int width, int height, bool fullScreen, std::string& error);
    bool (*setFullScreen)(bool fullScreen);
    void (*minimize)();
    void (*restore)();
    void (*setTitle)(const std::string& title);
    void (*setIcon)(const Surface& icon);
    // Shows the screen picture with the given rectangles changed since the last call.
    void (*present)(const Surface& screen, const std::vector<Rect>& changed);
    // Milliseconds between two presents (one display refresh).
    int (*refreshMs)();
    void (*pollEvents)();
    bool (*waitEvents)(int timeoutMs);
    bool (*readBack)(const Surface& screen, Surface& out);
    void (*close)();
};

// The desktop minimized or restored the program's window by itself (the SDL backend says so).
void noteMinimized(bool minimized);

const BackendOps& sdlOps();
const BackendOps& headlessOps();

}  // namespace display::detail
