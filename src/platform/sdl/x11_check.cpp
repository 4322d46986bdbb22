#include "platform/sdl/x11_check.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace display::detail {

bool x11WindowManagerRuns() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return true;  // nothing to tell: let SDL ask the usual way
    // A window manager that follows the desktop conventions names its check window on the root.
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success) {
            found = type == XA_WINDOW && count == 1;
        }
        if (data) XFree(data);
    }
    XCloseDisplay(d);
    return found;
}

}  // namespace display::detail
