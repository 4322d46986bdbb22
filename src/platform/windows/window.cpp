// Windows: classes, creation and destruction, the stacking of popups and children, geometry,
// texts, flags and the default window procedure.
#include "platform/windows/window.h"

#include <algorithm>

#include "platform/windows/display.h"
#include "platform/windows/messages_state.h"

namespace wm {
namespace detail {

// Built on the first call, so it is ready however early it is asked for.
State& state() {
    static State s;
    return s;
}

// The pointer lasts until the window is erased from the map. A window procedure may destroy
// windows, so code that goes on after callProc looks the id up again instead of keeping the
// pointer.
Win* find(WindowId id) {
    auto& ws = state().windows;
    auto it = ws.find(id);
    return it == ws.end() ? nullptr : it->second.get();
}

// Adds up the offsets of the parents until it reaches a popup, whose rectangle is already in
// screen coordinates. A child at (10, 20) in a popup at (100, 50) gives (110, 70). A popup's owner
// adds nothing.
Point screenOrigin(const Win& w) {
    Point p{w.rect.left, w.rect.top};
    if (w.child()) {
        if (const Win* parent = find(w.parent)) {
            Point o = screenOrigin(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

Rect screenRectOf(const Win& w) {
    Point o = screenOrigin(w);
    return {o.x, o.y, o.x + w.rect.width(), o.y + w.rect.height()};
}

intptr_t callProc(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    Win* w = find(id);
    if (!w || !w->proc) return 0;
    WindowProc proc = w->proc;  // the window may replace or lose its procedure while it runs
    State& s = state();
    // Counts the procedures now running. Procedures send messages in turn, so the depth can exceed
    // 1; callWindowProc keeps the same count.
    ++s.procDepth;
    intptr_t r = proc(id, msg, wparam, lparam);
    --s.procDepth;
    return r;
}

namespace {

// The list a window stands in: its parent's children or the screen's popups.
std::vector<WindowId>* stackOf(const Win& w) {
    if (w.child()) {
        Win* parent = find(w.parent);
        return parent ? &parent->children : nullptr;
    }
    return &state().popups;
}

void removeFromStack(const Win& w) {
    if (auto* list = stackOf(w)) std::erase(*list, w.id);
}

// The top-most shown, enabled popup other than `except`, for activation after a window goes.
WindowId nextActiveCandidate(WindowId except) {
    // The list runs from bottom to top, so the reverse walk meets the top-most popup first.
    auto& ps = state().popups;
    for (auto it = ps.rbegin(); it != ps.rend(); ++it) {
        Win* w = find(*it);
        if (w && *it != except && w->visible() && w->enabled() && !w->destroying) return *it;
    }
    return 0;
}

// Climbs from the candidate through parent links; the root counts as inside its own tree. The
// climb ends at a popup, so a popup owned by the root is not inside it.
bool insideTree(WindowId candidate, WindowId root) {
    for (WindowId id = candidate; id; ) {
        if (id == root) return true;
        Win* w = find(id);
        if (!w || !w->child()) return false;
        id = w->parent;
    }
    return false;
}

// Parent first, then children. The window is looked up again after its handler ran, and the child
// list is copied because handlers may change it while it is walked.
void sendDestroyTree(WindowId id) {
    Win* w = find(id);
    if (!w) return;
    callProc(id, WM_DESTROY, 0, 0);
    w = find(id);
    if (!w) return;
    std::vector<WindowId> kids = w->children;
    for (WindowId c : kids) {
        // Marked before its handler runs, so a destroyWindow call on this child from inside
        // WM_DESTROY is refused instead of starting a second destruction.
        if (Win* cw = find(c)) cw->destroying = true;
        sendDestroyTree(c);
    }
}

void collectTree(WindowId id, std::vector<WindowId>& out) {
    Win* w = find(id);
    if (!w) return;
    out.push_back(id);
    for (WindowId c : w->children) collectTree(c, out);
}

}  // namespace

// The capture is cleared before WM_CAPTURECHANGED goes out, so the handler sees it already gone.
// The focus is dropped without a message, as destroyWindow has sent WM_KILLFOCUS by then.
void forgetInputOf(WindowId id) {
    State& s = state();
    std::erase_if(s.timers, [id](const Timer& t) { return t.window == id; });
    if (s.capture == id) {
        s.capture = 0;
        callProc(id, WM_CAPTURECHANGED, 0, 0);
    }
    if (s.focus == id) s.focus = 0;
    if (s.lastClick.window == id) s.lastClick = {};
}

void invalidateTree(WindowId id) {
    Win* w = find(id);
    if (!w) return;
    // Regions are kept in client coordinates, so each window starts at (0, 0) whatever its place
    // in the parent.
    w->invalid = plat::Region::rect({0, 0, w->rect.width(), w->rect.height()});
    w->erase = true;
    for (WindowId c : w->children) invalidateTree(c);
}

}  // namespace detail

using namespace detail;

Cursor makeCursor(const Surface& picture, Point hotSpot, Pixel key) {
    auto shape = std::make_shared<CursorShape>();
    shape->image = picture;
    // Only the low 24 bits are compared, so the alpha of the picture and of the key does not
    // matter. With key 0x00FF00FF, pixel 0xFFFF00FF becomes 0 and pixel 0x00123456 becomes the
    // opaque 0xFF123456.
    for (Pixel& p : shape->image.pixels) p = (p & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : (p | 0xFF000000u);
    shape->hotSpot = hotSpot;
    return shape;
}

bool registerClass(const WindowClass& cls) {
    State& s = state();
    if (cls.name.empty() || !cls.proc || s.classes.count(cls.name)) return false;
    s.classes[cls.name] = cls;
    return true;
}

bool unregisterClass(const std::string& name) {
    State& s = state();
    if (!s.classes.count(name)) return false;
    // A class must outlive its windows: they copy the procedure at creation, but defaultWindowProc
    // still looks up the cursor by class name.
    for (auto& [id, w] : s.windows)
        if (w->className == name) return false;
    s.classes.erase(name);
    return true;
}

WindowId createWindow(const std::string& className, const std::string& text, unsigned style, Rect rect,
                      WindowId parent, int controlId, void* param) {
    State& s = state();
    auto cls = s.classes.find(className);
    if (cls == s.classes.end()) return 0;
    if (style & WS_CHILD) {
        // WS_CHILD wins when both bits are given, so a window is exactly one of child and popup,
        // and stackOf can pick its list from that.
        style &= ~WS_POPUP;
        if (!find(parent)) return 0;
    } else {
        style |= WS_POPUP;
        if (parent && !find(parent)) return 0;
        // An owner is stored as its top-level window. Passing a button's id makes the popup belong
        // to the popup that holds the button.
        parent = parent ? topLevelOf(parent) : 0;
    }
    auto w = std::make_unique<Win>();
    WindowId id = s.nextId++;
    w->id = id;
    w->className = className;
    w->proc = cls->second.proc;
    w->text = text;
    w->style = style & ~WS_VISIBLE;  // shown below, once it has answered WM_CREATE
    w->rect = rect;
    w->parent = parent;
    w->controlId = controlId;
    Win& ref = *w;
    s.windows[id] = std::move(w);
    // The window is in the map and on its stack before WM_CREATE, so the handler can already use
    // its id, for example to create children.
    if (auto* list = stackOf(ref)) list->push_back(id);

    if (callProc(id, WM_CREATE, 0, reinterpret_cast<intptr_t>(param)) == -1) {
        // Goes through the full destruction, so WM_DESTROY is sent and children made during
        // WM_CREATE go as well.
        destroyWindow(id);
        return 0;
    }
    // The handler may have destroyed the window itself and still returned something other than -1.
    if (!isWindow(id)) return 0;
    if (style & WS_VISIBLE) showWindow(id, SW_SHOW);
    return id;
}

bool destroyWindow(WindowId id) {
    Win* w = find(id);
    if (!w || w->destroying) return false;
    State& s = state();
    // Set first, so a handler that destroys the same window again gets false.
    w->destroying = true;
    // Place and visibility are read before the style bit is cleared and the window is erased; the
    // repaint at the end needs both.
    Rect area = screenRectOf(*w);
    bool wasShown = isWindowVisible(id);
    w->style &= ~WS_VISIBLE;

    // Popups it owns go first, as the owner's end takes them along.
    if (!w->child()) {
        // The ids are gathered first, because each destroyWindow call erases from the map being
        // walked.
        std::vector<WindowId> owned;
        for (auto& [oid, ow] : s.windows)
            if (!ow->child() && ow->parent == id) owned.push_back(oid);
        for (WindowId o : owned) destroyWindow(o);
    }

    if (s.focus && insideTree(s.focus, id)) {
        WindowId old = s.focus;
        // Cleared before the message, so the WM_KILLFOCUS handler does not find the focus still on
        // the dying window.
        s.focus = 0;
        callProc(old, WM_KILLFOCUS, 0, 0);
    }
    bool wasActive = s.active == id;
    if (wasActive) s.active = 0;

    sendDestroyTree(id);

    // Gathered after the WM_DESTROY round, so the list matches what the handlers left. Only the
    // root is taken off a stack: the children's lists vanish with their parents.
    std::vector<WindowId> tree;
    collectTree(id, tree);
    for (WindowId t : tree) forgetInputOf(t);
    if (Win* still = find(id)) removeFromStack(*still);
    for (WindowId t : tree) s.windows.erase(t);

    if (wasShown) exposeScreenArea(area);
    // A handler may have activated another popup meanwhile; that choice stands.
    if (wasActive && !s.active) {
        if (WindowId next = nextActiveCandidate(id)) setActiveWindow(next);
    }
    return true;
}

bool isWindow(WindowId id) {
    Win* w = find(id);
    return w != nullptr;
}

bool showWindow(WindowId id, int command) {
    Win* w = find(id);
    if (!w) return false;
    bool was = w->visible();
    if (command == SW_HIDE) {
        if (!was) return false;
        // Differs from `was`: a child with its own bit set inside a hidden parent is not on the
        // screen, so hiding it uncovers nothing.
        bool wasShown = isWindowVisible(id);
        // Sent while the window still counts as visible; the bit is cleared after the handler
        // returns, if the window survived.
        callProc(id, WM_SHOWWINDOW, 0, 0);
        w = find(id);
        if (!w) return true;
        w->style &= ~WS_VISIBLE;
        if (wasShown) exposeScreenArea(screenRectOf(*w));
        State& s = state();
        if (s.focus && insideTree(s.focus, id)) setFocus(0);
        if (!w->child() && s.active == id) {
            s.active = 0;
            callProc(id, WM_ACTIVATE, WA_INACTIVE, 0);
            if (WindowId next = nextActiveCandidate(id)) setActiveWindow(next);
        }
        return true;
    }
    // Showing a shown window changes nothing: no message, no repaint and no activation.
    if (was) return true;
    callProc(id, WM_SHOWWINDOW, 1, 0);
    w = find(id);
    if (!w) return false;
    w->style |= WS_VISIBLE;
    invalidateTree(id);
    if (!w->child() && w->enabled()) setActiveWindow(id);
    return false;
}

bool moveWindow(WindowId id, Rect r, bool repaint) {
    return setWindowPos(id, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | (repaint ? 0u : unsigned(SWP_NOREDRAW)));
}

bool setWindowPos(WindowId id, WindowId insertAfter, int x, int y, int width, int height, unsigned flags) {
    Win* w = find(id);
    if (!w) return false;
    bool shown = isWindowVisible(id);
    Rect oldScreen = screenRectOf(*w);
    Rect old = w->rect;
    Rect r = old;
    // Moving keeps the old size; the size step below then works from the new corner. A negative
    // width or height becomes 0, so the rectangle is never inverted by it.
    if (!(flags & SWP_NOMOVE)) r = {x, y, x + old.width(), y + old.height()};
    if (!(flags & SWP_NOSIZE)) r.right = r.left + std::max(0, width), r.bottom = r.top + std::max(0, height);
    w->rect = r;
    bool moved = r.left != old.left || r.top != old.top;
    bool sized = r.width() != old.width() || r.height() != old.height();

    if (!(flags & SWP_NOZORDER)) {
        if (auto* list = stackOf(*w)) {
            // Taken out first, so the window stands in the list once. If insertAfter is the window
            // itself or is not among its siblings, the search fails and it goes on top. In {1, 2,
            // 3}, placing 1 after 3 gives {2, 1, 3}.
            std::erase(*list, id);
            auto at = std::find(list->begin(), list->end(), insertAfter);
            if (insertAfter == HWND_TOP || at == list->end())
                list->push_back(id);
            else
                list->insert(at, id);  // just below insertAfter
        }
    }
    // True even if the window ends up in the same place, so a restack of a shown window repaints
    // it.
    bool restacked = !(flags & SWP_NOZORDER);
    if (moved) callProc(id, WM_MOVE, 0, packPoint(r.left, r.top));
    if (sized) callProc(id, WM_SIZE, SIZE_RESTORED, packPoint(r.width(), r.height()));
    // The WM_MOVE and WM_SIZE handlers may have destroyed the window.
    w = find(id);
    if (w && shown && (moved || sized || restacked) && !(flags & SWP_NOREDRAW)) {
        // The old place is exposed for what lay beneath; the window and its children are then
        // repainted at the new one.
        exposeScreenArea(oldScreen);
        invalidateTree(id);
    }
    return true;
}

// The zeros for place and size are ignored because of the two flags.
void raiseWindow(WindowId id) { setWindowPos(id, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

Rect windowRect(WindowId id) {
    Win* w = find(id);
    return w ? screenRectOf(*w) : Rect{};
}

Rect clientRect(WindowId id) {
    Win* w = find(id);
    return w ? Rect{0, 0, w->rect.width(), w->rect.height()} : Rect{};
}

Rect rectInParent(WindowId id) {
    Win* w = find(id);
    return w ? w->rect : Rect{};
}

Point clientToScreen(WindowId id, Point p) {
    Win* w = find(id);
    if (!w) return p;
    Point o = screenOrigin(*w);
    return {p.x + o.x, p.y + o.y};
}

Point screenToClient(WindowId id, Point p) {
    Win* w = find(id);
    if (!w) return p;
    Point o = screenOrigin(*w);
    return {p.x - o.x, p.y - o.y};
}

void setWindowText(WindowId id, const std::string& text) {
    Win* w = find(id);
    if (!w) return;
    w->text = text;
    // Controls repaint their label on it; lparam points at the new text.
    callProc(id, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(w->text.c_str()));
}

std::string windowText(WindowId id) {
    Win* w = find(id);
    return w ? w->text : std::string();
}

std::string classNameOf(WindowId id) {
    Win* w = find(id);
    return w ? w->className : std::string();
}

unsigned styleOf(WindowId id) {
    Win* w = find(id);
    return w ? w->style : 0;
}

bool enableWindow(WindowId id, bool enable) {
    Win* w = find(id);
    if (!w) return false;
    bool wasDisabled = !w->enabled();
    // Already in the wanted state: no message is sent. Disabling a disabled window compares true
    // with true and returns true.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        State& s = state();
        // A disabled window must not keep the keyboard or the mouse, nor may a child inside it.
        if (s.focus && insideTree(s.focus, id)) setFocus(0);
        if (s.capture && insideTree(s.capture, id)) releaseCapture();
    }
    callProc(id, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool isWindowEnabled(WindowId id) {
    Win* w = find(id);
    return w && w->enabled();
}

bool isWindowVisible(WindowId id) {
    return holdsUpToPopup(id, [](const Win& w) { return w.visible(); });
}

WindowId parentOf(WindowId id) {
    Win* w = find(id);
    return w ? w->parent : 0;
}

// The result is 0 for an unknown id and also when a parent link in the chain leads nowhere.
WindowId topLevelOf(WindowId id) {
    Win* w = find(id);
    while (w && w->child()) w = find(w->parent);
    return w ? w->id : 0;
}

int controlIdOf(WindowId id) {
    Win* w = find(id);
    return w ? w->controlId : 0;
}

// Looks at direct children only. If siblings share a control id, the lowest in the stack is
// returned.
WindowId childById(WindowId parent, int controlId) {
    Win* w = find(parent);
    if (!w) return 0;
    for (WindowId c : w->children)
        if (Win* cw = find(c); cw && cw->controlId == controlId) return c;
    return 0;
}

// Returns a copy, so the caller may destroy or restack children while walking it.
std::vector<WindowId> childrenOf(WindowId id) {
    Win* w = find(id);
    return w ? w->children : std::vector<WindowId>{};
}

std::vector<WindowId> topLevelWindows() { return state().popups; }

namespace {
// The parent's rectangle is tested first, so a part of a child outside its parent cannot be hit.
// Children are tried from the top down. With skipDisabled, a disabled child is passed over with
// its whole subtree and the point falls to a sibling below or the parent; the starting window's
// own enabled flag is not tested.
WindowId deepestAt(WindowId id, Point screen, bool skipDisabled) {
    Win* w = find(id);
    if (!w || !w->visible() || !screenRectOf(*w).contains(screen)) return 0;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Win* c = find(*it);
        if (!c || (skipDisabled && !c->enabled())) continue;
        if (WindowId hit = deepestAt(*it, screen, skipDisabled)) return hit;
    }
    return id;
}
}  // namespace

WindowId windowFromPoint(Point screen) {
    auto& ps = state().popups;
    for (auto it = ps.rbegin(); it != ps.rend(); ++it)
        if (WindowId hit = deepestAt(*it, screen, false)) return hit;
    return 0;
}

// Unlike windowFromPoint it passes over disabled children, so a click on a disabled button reaches
// its parent. A disabled popup is still returned and still covers the popups below it.
WindowId detail::mouseTarget(Point screen) {
    auto& ps = state().popups;
    for (auto it = ps.rbegin(); it != ps.rend(); ++it)
        if (WindowId hit = deepestAt(*it, screen, true)) return hit;
    return 0;
}

void setUserData(WindowId id, intptr_t value) {
    if (Win* w = find(id)) w->user = value;
}

intptr_t userData(WindowId id) {
    Win* w = find(id);
    return w ? w->user : 0;
}

WindowProc setWindowProc(WindowId id, WindowProc proc) {
    Win* w = find(id);
    if (!w) return {};
    // After the swap `proc` holds the old procedure, which is handed back so the new one can pass
    // messages on through callWindowProc.
    std::swap(w->proc, proc);
    return proc;
}

intptr_t callWindowProc(const WindowProc& proc, WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (!proc) return 0;
    State& s = state();
    ++s.procDepth;
    intptr_t r = proc(id, msg, wparam, lparam);
    --s.procDepth;
    return r;
}

intptr_t defaultWindowProc(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case WM_CLOSE:
        destroyWindow(id);
        return 0;
    case WM_SYSCOMMAND:
        // The mask drops the low four bits before the comparison: 0xF063 still counts as SC_CLOSE.
        if ((wparam & 0xFFF0) == SC_CLOSE) sendMessage(id, WM_CLOSE);
        if ((wparam & 0xFFF0) == SC_MINIMIZE) display::minimizeWindow();
        return 0;
    case WM_SETCURSOR: {
        Win* w = find(id);
        if (!w) return 0;
        // A parent may claim the cursor for its children (the radar over a plane).
        if (w->child() && sendMessage(w->parent, WM_SETCURSOR, wparam, lparam)) return 1;
        // The cast restores the sign: a low word of 0xFFFE is read as -2, which is HTERROR.
        // Outside the client area the plain arrow is set.
        int hit = static_cast<int16_t>(lparam & 0xFFFF);
        if (hit != HTCLIENT) {
            setCursor(nullptr);
            return 0;
        }
        // The window under the mouse comes from wparam and may be a child of `id`, since children
        // ask their parents first. The parent's default handling thus sets the child's class
        // cursor.
        Win* under = find(static_cast<WindowId>(wparam));
        if (!under) return 0;
        auto cls = state().classes.find(under->className);
        if (cls == state().classes.end() || !cls->second.cursor) return 0;
        setCursor(cls->second.cursor);
        return 1;
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_ACTIVATE:
        if (loWord(wparam) != WA_INACTIVE && !hiWord(wparam)) {
            WindowId f = focus();
            // A focus already inside this window is kept, so activating a dialog does not take it
            // from one of its controls.
            if (!f || topLevelOf(f) != id) setFocus(id);
        }
        return 0;
    case WM_PAINT:
        // The invalid region is emptied although nothing was drawn; otherwise WM_PAINT would keep
        // coming.
        validateRect(id, nullptr);
        return 0;
    default:
        return 0;
    }
}

}  // namespace wm
