// The picture of the desktop for the splash, taken before the game maps a window of its own.
// Implements: X11, through a libX11 connection of its own to the server SDL uses: the root
// window's pixels over the first display's bounds, any depth the server gives (a plain copy
// of 32-bit true-colour rows, else pixel by pixel through the visual's masks).
// Leaves out: Wayland (no picture without a desktop portal), every other video driver, and the
// headless backend: there is no picture, and the splash slides a plain dark desktop instead.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/windows/display.h"

// After our own headers: Xlib's macros (None, Bool, Status, ...) reach only this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display {
namespace {

bool xErrorSeen = false;

// An error of the server (a root window that cannot be read) must not end the program.
int noteXError(::Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// The lowest set bit of a colour mask, and the 8-bit channel it selects from a pixel.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const int shift = shiftOf(mask);
    const unsigned long top = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

// Copies the X image into `out` at (0, 0): 0x00RRGGBB pixels.
void copyImage(XImage* img, Surface& out) {
    const int w = std::min(img->width, out.width), h = std::min(img->height, out.height);
    const bool plain = img->bits_per_pixel == 32 && img->byte_order == LSBFirst && img->red_mask == 0xFF0000 &&
                       img->green_mask == 0xFF00 && img->blue_mask == 0xFF;
    for (int y = 0; y < h; ++y) {
        Pixel* row = out.row(y);
        if (plain) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(img->data + size_t(y) * img->bytes_per_line);
            for (int x = 0; x < w; ++x) row[x] = Pixel(src[x] & 0xFFFFFF);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            row[x] = Pixel((channel(p, img->red_mask) << 16) | (channel(p, img->green_mask) << 8) |
                           channel(p, img->blue_mask));
        }
    }
}

}  // namespace

bool captureDesktop(Surface& out) {
    if (backend() != Backend::Sdl || !displayOpen()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return false;

    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    XErrorHandler before = XSetErrorHandler(noteXError);
    xErrorSeen = false;
    const ::Window root = DefaultRootWindow(x);
    XWindowAttributes attrs{};
    XImage* img = nullptr;
    if (XGetWindowAttributes(x, root, &attrs)) {
        // Only what lies on the root window: a display partly outside it keeps black there.
        const int w = std::min(bounds.w, attrs.width - bounds.x), h = std::min(bounds.h, attrs.height - bounds.y);
        if (w > 0 && h > 0 && bounds.x >= 0 && bounds.y >= 0 && attrs.map_state == IsViewable)
            img = XGetImage(x, root, bounds.x, bounds.y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
    }
    XSync(x, False);
    const bool ok = img && !xErrorSeen;
    if (ok) {
        out = Surface(bounds.w, bounds.h);
        copyImage(img, out);
    }
    if (img) XDestroyImage(img);
    XSetErrorHandler(before);
    XCloseDisplay(x);
    return ok;
}

}  // namespace display
