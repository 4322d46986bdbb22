// Popup menus: the tree helpers, the cascade of popup windows with its mouse and keyboard
// tracking, and the accelerator tables.
#include "platform/controls/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/controls.h"

namespace ui {

// Runs a popup menu as a modal cascade of windows, searches and edits menu trees, and turns key
// presses into commands. trackPopupMenu copies the menu into a Session on its stack, points the
// shared session pointer at it, opens the first popup and runs a modal loop until done is set. The
// first popup holds the mouse capture and the keyboard focus for the whole cascade, so popupProc
// turns points into screen coordinates and tests them against the levels, while keys act on the
// deepest level. Levels point into the session's copy of the tree, which must stay unchanged while
// they are open.
const char* const MENU_CLASS = "Vesk_Menu";

namespace {

constexpr int BORDER = 3;
constexpr int CHECK_W = 17;  // the check mark's column before the text
constexpr int ARROW_W = 16;  // the submenu arrow's column after the text
constexpr int HINT_GAP = 16;
constexpr int SEPARATOR_H = 9;

// Applies f to each command with the id, at any depth, so duplicates all change together. Popup
// items are searched but not matched themselves, and the result tells whether anything matched.
template <class F>
bool forEachItem(std::vector<MenuItem>& items, int id, F&& f) {
    bool found = false;
    for (MenuItem& it : items) {
        if (it.kind == MenuItem::Command && it.id == id) {
            f(it);
            found = true;
        }
        if (it.kind == MenuItem::Popup && forEachItem(it.items, id, f)) found = true;
    }
    return found;
}

// Depth first, in menu order: with duplicate ids the first one met wins. The pointer leads into
// the caller's tree and holds only while that tree is left alone.
const MenuItem* findIn(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& it : items) {
        if (it.kind == MenuItem::Command && it.id == id) return &it;
        if (it.kind == MenuItem::Popup)
            if (const MenuItem* m = findIn(it.items, id)) return m;
    }
    return nullptr;
}

// One open popup of the cascade.
struct Level {
    wm::WindowId window = 0;
    // Not owned: points into Session::menu or into the items of a popup inside it.
    const std::vector<MenuItem>* items = nullptr;
    std::vector<Rect> itemRects;  // client coordinates
    // Index of the lit item, -1 for none.
    int hot = -1;
};

struct Session {
    // A copy, so the caller's menu can change while this one is open without upsetting the levels'
    // pointers.
    Menu menu;
    unsigned flags = 0;
    wm::WindowId owner = 0;
    // Outermost first; the front one is the popup that holds capture and focus. Adding a level may
    // move the others in memory, so a Level reference must not be used after openLevel.
    std::vector<Level> levels;
    // The modal loop's end condition; setting it with chosen still 0 dismisses the menu without a
    // command.
    bool done = false;
    int chosen = 0;
};

// Non-null only while trackPopupMenu is running, which also limits the program to one open menu at
// a time.
Session* session = nullptr;

plat::FontPtr menuFont() { return dialogFont(); }

// A font 13 high gives rows of 17, one 16 high rows of 20; smaller fonts still get 17.
int itemHeight() { return std::max(17, menuFont()->metrics().height + 4); }

// Null for a window that is not yet in the cascade or has already been taken out, which is how
// popupProc meets messages sent during creation and destruction.
Level* levelOf(wm::WindowId w) {
    if (!session) return nullptr;
    for (Level& l : session->levels)
        if (l.window == w) return &l;
    return nullptr;
}

// Lays out a popup's items and gives its size.
Rect layOut(const std::vector<MenuItem>& items, std::vector<Rect>& rects) {
    const plat::FontPtr font = menuFont();
    int labelW = 0, hintW = 0;
    bool anyPopup = false;
    for (const MenuItem& it : items) {
        if (it.kind == MenuItem::Separator) continue;
        ItemText t = splitItemText(it.text);
        labelW = std::max(labelW, font->measure(t.label).cx);
        hintW = std::max(hintW, font->measure(t.hint).cx);
        anyPopup |= it.kind == MenuItem::Popup;
    }
    (void)anyPopup;
    // The hint column and its gap count only when some item has a hint. With labels up to 60 wide
    // and hints up to 40 the width is 6 + 17 + 60 + 16 + 40 + 16 = 155; without hints it is 99.
    const int width = 2 * BORDER + CHECK_W + labelW + (hintW ? HINT_GAP + hintW : 0) + ARROW_W;
    rects.clear();
    int y = BORDER;
    for (const MenuItem& it : items) {
        const int h = it.kind == MenuItem::Separator ? SEPARATOR_H : itemHeight();
        // One rectangle per item, separators included, so item and rectangle share an index. With
        // rows of 17, a command, a separator and a command lie at 3 to 20, 20 to 29 and 29 to 46,
        // and the popup is 49 high.
        rects.push_back({BORDER, y, width - BORDER, y + h});
        y += h;
    }
    return {0, 0, width, y + BORDER};
}

void paintPopup(wm::WindowId w, plat::DrawContext& dc, const Level& l) {
    Rect r = wm::clientRect(w);
    dc.fillRect(r, FACE_COLOUR);
    drawRaisedEdge(dc, {r.left + 1, r.top + 1, r.right, r.bottom});
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, DARK_SHADOW_COLOUR);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, DARK_SHADOW_COLOUR);
    dc.setFont(menuFont());
    dc.setBkMode(plat::TRANSPARENT);
    for (size_t i = 0; i < l.items->size(); ++i) {
        const MenuItem& it = (*l.items)[i];
        const Rect ir = l.itemRects[i];
        if (it.kind == MenuItem::Separator) {
            // A groove of two lines, dark over light: with a height of 9 they fall on rows 3 and 4
            // of the item.
            const int y = ir.top + SEPARATOR_H / 2 - 1;
            dc.fillRect({ir.left + 1, y, ir.right - 1, y + 1}, SHADOW_COLOUR);
            dc.fillRect({ir.left + 1, y + 1, ir.right - 1, y + 2}, HIGHLIGHT_COLOUR);
            continue;
        }
        const bool hot = int(i) == l.hot;
        const bool grayed = (it.state & MF_GRAYED) != 0;
        if (hot) dc.fillRect(ir, SELECTION_COLOUR);
        const Colour ink = hot ? (grayed ? GRAY_TEXT_COLOUR : HIGHLIGHT_COLOUR) : DARK_SHADOW_COLOUR;
        ItemText t = splitItemText(it.text);
        // The label keeps its "&" marks here, because drawText turns them into the underline; the
        // label in t has them stripped and serves for measuring and matching.
        std::string label = it.text.substr(0, it.text.find('\t'));
        Rect labelRect{ir.left + CHECK_W, ir.top, ir.right - ARROW_W, ir.bottom};
        // The same rectangle as the label's. The hint is drawn against its right edge, and layOut
        // made the popup wide enough to keep the two apart.
        Rect hintRect{ir.left + CHECK_W, ir.top, ir.right - ARROW_W, ir.bottom};
        const unsigned fmt = plat::DT_SINGLELINE | plat::DT_VCENTER;
        // A lit grayed item skips the grayed drawing and gets plain gray text on the selection
        // colour instead.
        if (grayed && !hot) {
            drawGrayedText(dc, label, labelRect, fmt | plat::DT_LEFT);
            if (!t.hint.empty()) drawGrayedText(dc, t.hint, hintRect, fmt | plat::DT_RIGHT | plat::DT_NOPREFIX);
        } else {
            dc.setTextColour(ink);
            dc.drawText(label, labelRect, fmt | plat::DT_LEFT);
            if (!t.hint.empty()) dc.drawText(t.hint, hintRect, fmt | plat::DT_RIGHT | plat::DT_NOPREFIX);
        }
        if (it.state & MF_CHECKED) {
            // The tick, centred in the check column.
            const int x0 = ir.left + 4, y0 = ir.top + (ir.height() - 7) / 2;
            const Colour c = grayed && !hot ? GRAY_TEXT_COLOUR : ink;
            for (int k = 0; k < 7; ++k) {
                // The top of each 3-pixel stroke: down through y0 + 2, 3, 4 for the first three
                // columns, then up through y0 + 3, 2, 1, 0. The tick is thus 7 wide and 7 high.
                int y = k < 3 ? y0 + 2 + k : y0 + 4 - (k - 2);
                dc.fillRect({x0 + k, y, x0 + k + 1, y + 3}, c);
            }
        }
        if (it.kind == MenuItem::Popup) {
            // A small arrow pointing right.
            const int x0 = ir.right - ARROW_W / 2 - 2, cy = ir.top + ir.height() / 2;
            // Four columns that shrink by a pixel at both ends, 7, 5, 3 and 1 high, around the row
            // cy.
            for (int k = 0; k < 4; ++k) dc.fillRect({x0 + k, cy - 3 + k, x0 + k + 1, cy + 4 - k}, ink);
        }
    }
}

intptr_t popupProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp);

// Opens a popup at a screen point, kept on the screen.
bool openLevel(const std::vector<MenuItem>* items, Point at, int avoidLeft) {
    Level l;
    l.items = items;
    Rect size = layOut(*items, l.itemRects);
    const Surface& scr = wm::screen();
    int x = at.x, y = at.y;
    // On a screen 640 wide, a first popup 99 wide asked for at 600 moves to 541. A submenu goes to
    // the other side of its parent instead, so that it doesn't cover the items it came from.
    if (x + size.width() > scr.width) x = avoidLeft >= 0 ? avoidLeft - size.width() : scr.width - size.width();
    if (y + size.height() > scr.height) y = scr.height - size.height();
    // Comes last, so a popup too large for the screen loses its right or bottom part, not its
    // top-left corner.
    x = std::max(0, x), y = std::max(0, y);
    // The first popup belongs to the caller's window, and later ones belong to the first popup.
    wm::WindowId owner = session->levels.empty() ? session->owner : session->levels.front().window;
    l.window = wm::createWindow(MENU_CLASS, "", wm::WS_POPUP, {x, y, x + size.width(), y + size.height()}, owner);
    if (!l.window) return false;
    // Must come before showing: popupProc finds the items to paint through the level.
    session->levels.push_back(l);
    wm::showWindow(l.window, wm::SW_SHOW);
    // Showing a popup activates it; the keys and the mouse stay with the first one.
    const wm::WindowId root = session->levels.front().window;
    if (session->levels.size() > 1 && wm::focus() != root) wm::setFocus(root);
    return true;
}

// Closes from the deepest up until `keep` levels are left; 0 closes the whole menu.
void closeLevelsAbove(size_t keep) {
    while (session->levels.size() > keep) {
        wm::WindowId w = session->levels.back().window;
        // Out of the list before the window is destroyed, so messages sent to the dying window
        // find no level and get the default handling.
        session->levels.pop_back();
        wm::destroyWindow(w);
    }
    // Destroying a window can shift focus or capture, so the first popup takes both back. Without
    // them the rest of the cascade would stop hearing keys and outside clicks.
    if (!session->levels.empty()) {
        const wm::WindowId root = session->levels.front().window;
        if (wm::focus() != root) wm::setFocus(root);
        if (wm::capture() != root) wm::setCapture(root);
    }
}

void setHot(size_t level, int index) {
    Level& l = session->levels[level];
    if (l.hot != index) {
        l.hot = index;
        wm::invalidateRect(l.window);
    }
}

// Opens the submenu of the hot item of `level`; with `selectFirst` its first item lights.
void openSubmenu(size_t level, bool selectFirst) {
    Level& l = session->levels[level];
    if (l.hot < 0) return;
    const MenuItem& it = (*l.items)[size_t(l.hot)];
    if (it.kind != MenuItem::Popup || (it.state & MF_GRAYED) || it.items.empty()) return;
    // A level has at most one submenu open, so whatever hangs below it goes first. This doesn't
    // disturb `l`, since removing from the end leaves the earlier levels in place.
    closeLevelsAbove(level + 1);
    Rect ir = session->levels[level].itemRects[size_t(l.hot)];
    Rect wr = wm::windowRect(session->levels[level].window);
    // Overlaps the parent's border and lines up the first item with the one that opened it. For a
    // parent from 100 to 199 across with its top at 100, an item at 20 opens the popup at 196,
    // 117, whose first item then starts at 120. Flipped, it ends at 103.
    if (!openLevel(&it.items, {wr.right - BORDER, wr.top + ir.top - BORDER}, wr.left + BORDER)) return;
    if (selectFirst) {
        Level& sub = session->levels.back();
        for (size_t i = 0; i < sub.items->size(); ++i)
            if ((*sub.items)[i].kind != MenuItem::Separator) {
                sub.hot = int(i);
                break;
            }
    }
}

// Records the command and lets the modal loop end; the windows are closed by trackPopupMenu
// afterwards. A grayed command is ignored and the menu stays open.
void choose(const MenuItem& it) {
    if (it.kind != MenuItem::Command || (it.state & MF_GRAYED)) return;
    session->chosen = it.id;
    session->done = true;
}

// The level and item under a screen point: the deepest level first.
bool hitTest(Point screen, size_t& level, int& item) {
    // Submenus overlap their parent's edge, so the deeper one has to win there.
    for (size_t k = session->levels.size(); k-- > 0;) {
        const Level& l = session->levels[k];
        Rect wr = wm::windowRect(l.window);
        if (!wr.contains(screen)) continue;
        level = k;
        item = -1;
        Point p{screen.x - wr.left, screen.y - wr.top};
        for (size_t i = 0; i < l.itemRects.size(); ++i)
            if (l.itemRects[i].contains(p) && (*l.items)[i].kind != MenuItem::Separator) item = int(i);
        return true;
    }
    return false;
}

void mouseOver(Point screen) {
    size_t level = 0;
    int item = -1;
    if (!hitTest(screen, level, item)) {
        // Off every popup: only a plain highlight in the deepest one goes out.
        Level& deep = session->levels.back();
        if (deep.hot >= 0 && (*deep.items)[size_t(deep.hot)].kind != MenuItem::Popup)
            setHot(session->levels.size() - 1, -1);
        return;
    }
    // A border or separator changes nothing, so a submenu stays open while the mouse crosses one.
    if (item < 0) return;
    const Level& l = session->levels[level];
    // The mouse moving within the item whose submenu is already open must not close and reopen it
    // at each step.
    const bool sameOpen = l.hot == item && session->levels.size() > level + 1;
    if (!sameOpen) closeLevelsAbove(level + 1);
    // openSubmenu works from the lit item, so it has to be set first.
    setHot(level, item);
    if (!sameOpen && (*l.items)[size_t(item)].kind == MenuItem::Popup) openSubmenu(level, false);
}

// Moves the highlight in the deepest level by `step`, 1 or -1, wrapping at the ends and skipping
// separators. Grayed items can be lit but not chosen.
void moveHot(int step) {
    const size_t k = session->levels.size() - 1;
    Level& l = session->levels[k];
    const int n = int(l.items->size());
    if (n == 0) return;
    int i = l.hot;
    // At most one round, so a menu made of separators alone ends the search with nothing lit.
    for (int tries = 0; tries < n; ++tries) {
        // With nothing lit, down starts at the first item and up at the last. Adding n keeps the
        // remainder from going negative: of 5 items, up from 0 gives (0 - 1 + 5) % 5 = 4.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if ((*l.items)[size_t(i)].kind != MenuItem::Separator) {
            setHot(k, i);
            return;
        }
    }
}

// The "&" letter of the items in the deepest level.
void mnemonic(char c) {
    const size_t k = session->levels.size() - 1;
    Level& l = session->levels[k];
    const int lower = std::tolower(static_cast<unsigned char>(c));
    std::vector<int> matches;
    for (size_t i = 0; i < l.items->size(); ++i) {
        ItemText t = splitItemText((*l.items)[i].text);
        if (t.underline >= 0 && std::tolower(static_cast<unsigned char>(t.label[size_t(t.underline)])) == lower)
            matches.push_back(int(i));
    }
    if (matches.empty()) return;
    if (matches.size() > 1) {
        // Several items share the letter: each press lights the next of them.
        auto next = std::upper_bound(matches.begin(), matches.end(), l.hot);
        setHot(k, next == matches.end() ? matches.front() : *next);
        return;
    }
    // A letter with a single match acts at once: it opens the submenu or chooses the command.
    setHot(k, matches.front());
    const MenuItem& it = (*l.items)[size_t(matches.front())];
    if (it.kind == MenuItem::Popup) openSubmenu(k, true);
    else choose(it);
}

void keyDown(int vk) {
    const size_t k = session->levels.size() - 1;
    Level& l = session->levels[k];
    switch (vk) {
        case wm::VK_DOWN: moveHot(1); break;
        case wm::VK_UP: moveHot(-1); break;
        case wm::VK_RIGHT: openSubmenu(k, true); break;
        case wm::VK_LEFT:
            // Keeps k levels, which closes just the deepest; in the first popup Left does nothing.
            if (k > 0) closeLevelsAbove(k);
            break;
        case wm::VK_RETURN:
            if (l.hot >= 0) {
                const MenuItem& it = (*l.items)[size_t(l.hot)];
                if (it.kind == MenuItem::Popup) openSubmenu(k, true);
                else choose(it);
            }
            break;
        case wm::VK_ESCAPE:
            // Escape goes back one level at a time and dismisses the menu only from the first
            // popup.
            if (k > 0) closeLevelsAbove(k);
            else session->done = true;
            break;
        case wm::VK_MENU:
        case wm::VK_F10: session->done = true; break;
        default: break;
    }
}

// The right button's release picks an item only when the caller passed TPM_RIGHTBUTTON.
bool choosingButton(unsigned msg) {
    if (msg == wm::WM_LBUTTONUP) return true;
    return msg == wm::WM_RBUTTONUP && (session->flags & TPM_RIGHTBUTTON);
}

intptr_t popupProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    Level* l = levelOf(w);
    if (!l || !session) return wm::defaultWindowProc(w, msg, wp, lp);
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(w);
            paintPopup(w, dc, *l);
            wm::endPaint(w);
            return 0;
        }
        // With the capture on the first popup, the point is relative to that window even when the
        // mouse is over another, hence the way through screen coordinates.
        case wm::WM_MOUSEMOVE: mouseOver(wm::clientToScreen(w, wm::makePoint(lp))); return 0;
        case wm::WM_LBUTTONDOWN:
        case wm::WM_RBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK:
        case wm::WM_RBUTTONDBLCLK: {
            Point screen = wm::clientToScreen(w, wm::makePoint(lp));
            size_t level = 0;
            int item = -1;
            if (!hitTest(screen, level, item)) session->done = true;  // a press outside dismisses
            else mouseOver(screen);
            return 0;
        }
        case wm::WM_LBUTTONUP:
        case wm::WM_RBUTTONUP: {
            if (!choosingButton(msg)) return 0;
            Point screen = wm::clientToScreen(w, wm::makePoint(lp));
            size_t level = 0;
            int item = -1;
            // A release outside the items is ignored, unlike a press outside, so letting go of the
            // button that brought up the menu doesn't dismiss it.
            if (hitTest(screen, level, item) && item >= 0) {
                const MenuItem& it = (*session->levels[level].items)[size_t(item)];
                // Popup items don't react to the release; moving or pressing on them has already
                // opened their submenu.
                if (it.kind == MenuItem::Command) choose(it);
            }
            return 0;
        }
        case wm::WM_KEYDOWN:
        case wm::WM_SYSKEYDOWN: keyDown(int(wp)); return 0;
        case wm::WM_CHAR:
        case wm::WM_SYSCHAR:
            // Leaves out space and the control characters, among them Enter and Escape, which
            // keyDown has already dealt with.
            if (wp > 32) mnemonic(char(wp));
            return 0;
        case wm::WM_CAPTURECHANGED:
            // Something else took the mouse (a window went away): the menu closes.
            if (wm::capture() != session->levels.front().window) session->done = true;
            return 0;
        case wm::WM_SETCURSOR: wm::setCursor(nullptr); return 1;
        case wm::WM_ACTIVATE: return 0;  // the keyboard stays with the first popup
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

}  // namespace

// Takes a position, not an id, and returns a copy. An index out of range or an item that is no
// popup gives an empty menu, which trackPopupMenu refuses to open.
Menu subMenu(const Menu& menu, int index) {
    if (index < 0 || index >= int(menu.items.size())) return {};
    const MenuItem& it = menu.items[size_t(index)];
    if (it.kind != MenuItem::Popup) return {};
    return {it.items};
}

bool checkMenuItem(Menu& menu, int id, bool checked) {
    return forEachItem(menu.items, id, [checked](MenuItem& it) {
        it.state = checked ? (it.state | MF_CHECKED) : (it.state & ~unsigned(MF_CHECKED));
    });
}

bool grayMenuItem(Menu& menu, int id, bool grayed) {
    return forEachItem(menu.items, id, [grayed](MenuItem& it) {
        it.state = grayed ? (it.state | MF_GRAYED) : (it.state & ~unsigned(MF_GRAYED));
    });
}

bool setMenuItemText(Menu& menu, int id, const std::string& text) {
    return forEachItem(menu.items, id, [&text](MenuItem& it) { it.text = text; });
}

namespace {

// Takes out each command with the id at any depth. A popup emptied this way stays in the menu,
// though openSubmenu will no longer open it.
bool removeFrom(std::vector<MenuItem>& items, int id) {
    bool found = false;
    for (MenuItem& it : items)
        if (it.kind == MenuItem::Popup && removeFrom(it.items, id)) found = true;
    const size_t before = items.size();
    std::erase_if(items, [id](const MenuItem& it) { return it.kind == MenuItem::Command && it.id == id; });
    return found || items.size() != before;
}

}  // namespace

bool removeMenuItem(Menu& menu, int id) { return removeFrom(menu.items, id); }

const MenuItem* findMenuItem(const Menu& menu, int id) { return findIn(menu.items, id); }

// Splits at the first tab and resolves the "&" marks: "Save &As\tF12" gives the label "Save As",
// underline 5 and the hint "F12". "R&&D" becomes "R&D" with no underline, and a lone "&" at the
// end is dropped.
ItemText splitItemText(const std::string& text) {
    ItemText t;
    size_t tab = text.find('\t');
    std::string head = text.substr(0, tab);
    if (tab != std::string::npos) t.hint = text.substr(tab + 1);
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '&' && i + 1 < head.size()) {
            ++i;
            // Only the first mark counts. The position is taken before the letter is added, so it
            // is the letter's own index in the label, not in the marked text.
            if (head[i] != '&' && t.underline < 0) t.underline = int(t.label.size());
        } else if (head[i] == '&') {
            continue;
        }
        t.label += head[i];
    }
    return t;
}

int trackPopupMenu(const Menu& menu, unsigned flags, Point at, wm::WindowId owner) {
    // A second menu can't open over the first, and an empty one isn't shown; both give 0, the same
    // as a dismissed menu.
    if (session || menu.items.empty()) return 0;
    wm::WindowClass cls;
    cls.name = MENU_CLASS;
    cls.proc = popupProc;
    wm::registerClass(cls);  // false when already there

    Session s;
    s.menu = menu;
    s.flags = flags;
    s.owner = owner;
    session = &s;
    if (!openLevel(&s.menu.items, at, -1)) {
        session = nullptr;
        return 0;
    }
    const wm::WindowId root = s.levels.front().window;
    const wm::WindowId oldFocus = wm::focus();
    wm::setCapture(root);
    wm::setFocus(root);
    wm::runModalLoop(root, [&s] { return s.done; });
    if (wm::capture() == root) wm::releaseCapture();
    // Needs the session still in place, so the pointer is cleared only after the windows are gone.
    closeLevelsAbove(0);
    session = nullptr;
    if (oldFocus && wm::isWindow(oldFocus) && !wm::focus()) wm::setFocus(oldFocus);

    if (!s.chosen) return 0;
    // With TPM_RETURNCMD the caller gets the id and no message is posted. Otherwise the command
    // waits in the owner's queue until after this returns, and the result is just 1.
    if (flags & TPM_RETURNCMD) return s.chosen;
    if (owner) wm::postMessage(owner, wm::WM_COMMAND, wm::makeWParam(unsigned(s.chosen), 0), 0);
    return 1;
}

bool popupMenuOpen() { return session != nullptr; }

std::vector<wm::WindowId> openPopupWindows() {
    std::vector<wm::WindowId> out;
    if (session)
        for (const Level& l : session->levels) out.push_back(l.window);
    return out;
}

const std::vector<MenuItem>* popupItems(wm::WindowId popup) {
    Level* l = levelOf(popup);
    return l ? l->items : nullptr;
}

int popupHotItem(wm::WindowId popup) {
    Level* l = levelOf(popup);
    return l ? l->hot : -1;
}

// In the popup's client coordinates; an empty rectangle when the window is no open popup or the
// index is out of range.
Rect popupItemRect(wm::WindowId popup, int index) {
    Level* l = levelOf(popup);
    if (!l || index < 0 || index >= int(l->itemRects.size())) return {};
    return l->itemRects[size_t(index)];
}

// True when the key press was turned into a command; the first matching entry of the table wins.
bool translateAccelerator(wm::WindowId window, const AcceleratorTable& table, const wm::Message& msg) {
    if (msg.msg != wm::WM_KEYDOWN && msg.msg != wm::WM_SYSKEYDOWN) return false;
    if (!window || !wm::isWindow(window)) return false;
    uint8_t held = 0;
    if (wm::keyState(wm::VK_SHIFT)) held |= FSHIFT;
    if (wm::keyState(wm::VK_CONTROL)) held |= FCONTROL;
    if (wm::keyState(wm::VK_MENU)) held |= FALT;
    for (const Accelerator& a : table) {
        if (a.key != int(msg.wparam)) continue;
        // The held modifiers must match exactly: Ctrl+Shift+S doesn't set off an entry for Ctrl+S.
        if ((a.flags & (FSHIFT | FCONTROL | FALT)) != held) continue;
        // Sent, not posted, so the command has been carried out by the time this returns. The 1
        // marks an accelerator, where a menu choice posts 0.
        wm::sendMessage(window, wm::WM_COMMAND, wm::makeWParam(unsigned(a.command), 1), 0);
        return true;
    }
    return false;
}

}  // namespace ui
