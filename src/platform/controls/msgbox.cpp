// The message box: laid out from its text, drawn in the plain grey of the game's dialogs, and
// run as a modal loop that keeps its owner disabled until a button is pressed.
#include "platform/controls/msgbox.h"

#include <algorithm>
#include <cstdio>

#include "platform/sound/beep.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"

namespace wm {

// Shows a modal message box and returns the chosen answer. messageBox works out the layout, keeps
// a BoxState on its own stack, hangs its address on the window as user data and runs a modal loop
// until the result is nonzero. boxProc finds that state again for each message: input only changes
// the focused button, the pressed button or the result, and paintBox redraws from the same state
// and rectangles that the hit test uses. The state has to be attached before the window is shown
// and detached before it is destroyed.
const char* const MESSAGE_BOX_CLASS = "Vesk_MsgBox";

namespace {

constexpr int CAPTION_HEIGHT = 18;
// Serves as the outer margin and also as the gap between icon and text and between content and
// buttons.
constexpr int MARGIN = 12;
constexpr int ICON_SIZE = 32;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int MIN_WIDTH = 160;
// Measuring and painting share these flags, so the text wraps in the same places in both.
// DT_NOPREFIX keeps an "&" in the message literal.
constexpr unsigned TEXT_FORMAT = plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_LEFT;

constexpr Colour FACE = rgb(192, 192, 192);
constexpr Colour LIGHT = rgb(255, 255, 255);
constexpr Colour SHADOW = rgb(128, 128, 128);
constexpr Colour DARK = rgb(0, 0, 0);
constexpr Colour CAPTION = rgb(0, 0, 128);

// Owned by messageBox for the length of its modal loop; the window holds only a pointer to it.
struct BoxState {
    MessageBoxLayout layout;
    std::string text, caption;
    unsigned flags = 0;
    // Index into the layout's buttons, labels and answers alike; 0 is the default button.
    int focused = 0;
    int pressed = -1;  // the button the mouse went down on
    // 0 means no answer yet. The modal loop ends on the first nonzero value, so an answer id must
    // not be 0.
    int result = 0;
};

plat::FontPtr textFont() { return plat::Font::standard(); }
plat::FontPtr captionFont() { return plat::Font::create("MS Sans Serif", -11, plat::FW_BOLD); }

// The "&" becomes an underline because paintBox draws the labels without DT_NOPREFIX. An unknown
// answer gets an empty label.
const char* labelOf(int answer) {
    switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
    }
}

// The top and left strips stop one pixel short, so the top right and bottom left corners take the
// bottom and right colour. A raised frame gets a second, inner shadow line; a sunken one only
// swaps the colours.
void raisedFrame(plat::DrawContext& dc, Rect r, bool sunken) {
    Colour tl = sunken ? SHADOW : LIGHT, br = sunken ? LIGHT : DARK;
    dc.fillRect({r.left, r.top, r.right - 1, r.top + 1}, tl);
    dc.fillRect({r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, br);
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, br);
    if (!sunken) {
        dc.fillRect({r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, SHADOW);
        dc.fillRect({r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, SHADOW);
    }
}

// The icons are drawn, not loaded: a red stop, a yellow warning, a speech bubble with "?" or "i".
void drawIcon(plat::DrawContext& dc, Rect r, unsigned icon) {
    dc.setPen(plat::Pen::solid(DARK));
    dc.setBkMode(plat::TRANSPARENT);
    dc.setFont(plat::Font::create("Arial", -22, plat::FW_BOLD));
    switch (icon) {
    case MB_ICONERROR:
        dc.setBrush(plat::Brush::solid(rgb(255, 0, 0)));
        dc.ellipse(r);
        dc.setPen(plat::Pen::solid(LIGHT, 2));
        dc.moveTo(r.left + 10, r.top + 10);
        dc.lineTo(r.right - 10, r.bottom - 10);
        // lineTo leaves out its end point, so the mirrored stroke starts and ends one pixel
        // further left. In an icon at 0 the first stroke covers columns 10 to 21 and this one 21
        // down to 10.
        dc.moveTo(r.right - 11, r.top + 10);
        dc.lineTo(r.left + 9, r.bottom - 10);
        return;
    case MB_ICONWARNING: {
        Point tri[3] = {{r.left + 16, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left + 1, r.bottom - 2}};
        dc.setBrush(plat::Brush::solid(rgb(255, 255, 0)));
        dc.polygon(tri);
        dc.setTextColour(DARK);
        // Starting the rectangle 6 pixels lower moves the centred mark 3 pixels down, into the
        // wider part of the triangle.
        dc.drawText("!", Rect{r.left, r.top + 6, r.right, r.bottom}, plat::DT_CENTER | plat::DT_SINGLELINE |
                                                                         plat::DT_VCENTER | plat::DT_NOPREFIX);
        return;
    }
    // Every icon value other than error and warning lands here; only the question icon gets "?".
    default:
        dc.setBrush(plat::Brush::solid(LIGHT));
        dc.ellipse(r);
        dc.setTextColour(rgb(0, 0, 255));
        dc.drawText(icon == MB_ICONQUESTION ? "?" : "i", r,
                    plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX);
        return;
    }
}

void paintBox(WindowId id, BoxState& st) {
    plat::DrawContext dc = beginPaint(id);
    const MessageBoxLayout& l = st.layout;
    Rect all = clientRect(id);
    dc.fillRect(all, FACE);
    raisedFrame(dc, all, false);
    Rect bar{2, 2, all.right - 2, CAPTION_HEIGHT};
    dc.fillRect(bar, CAPTION);
    dc.setBkMode(plat::TRANSPARENT);
    dc.setTextColour(LIGHT);
    dc.setFont(captionFont());
    dc.drawText(st.caption, Rect{bar.left + 4, bar.top, bar.right - 4, bar.bottom},
                plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX);
    if (!l.icon.empty()) drawIcon(dc, l.icon, st.flags & MB_ICONMASK);
    dc.setFont(textFont());
    dc.setTextColour(DARK);
    dc.drawText(st.text, l.text, TEXT_FORMAT);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        Rect b = l.buttons[i];
        bool focused = int(i) == st.focused;
        // A button looks pressed only while this box holds the capture and the pointer is still
        // over the button, so sliding off raises it again, just as letting go there chooses
        // nothing.
        bool down = int(i) == st.pressed && capture() == id && b.contains(screenToClient(id, cursorPos()));
        dc.fillRect(b, FACE);
        if (focused) dc.frameRect(b, DARK);  // the default button's heavy edge
        // The focused button's bevel moves in by one pixel on each side to leave the dark frame
        // visible: a 75 by 23 button gets a 73 by 21 face.
        Rect face = focused ? Rect{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1} : b;
        raisedFrame(dc, face, down);
        dc.setTextColour(DARK);
        dc.drawText(l.labels[i], face.offset(down ? 1 : 0, down ? 1 : 0),
                    plat::DT_CENTER | plat::DT_SINGLELINE | plat::DT_VCENTER);
        if (focused) dc.drawFocusRect({face.left + 3, face.top + 3, face.right - 3, face.bottom - 3});
    }
    endPaint(id);
}

// Returns -1 when the point is on no button. The gap between buttons keeps their rectangles apart,
// so the first hit is the only one.
int buttonAt(const BoxState& st, Point client) {
    for (size_t i = 0; i < st.layout.buttons.size(); ++i)
        if (st.layout.buttons[i].contains(client)) return int(i);
    return -1;
}

intptr_t boxProc(WindowId id, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    auto* st = reinterpret_cast<BoxState*>(userData(id));
    // There is no state while the window is being created, nor once messageBox has cleared the
    // pointer, so such messages get the default handling.
    if (!st) return defaultWindowProc(id, msg, wparam, lparam);
    int count = int(st->layout.buttons.size());
    switch (msg) {
    case WM_PAINT:
        paintBox(id, *st);
        return 0;
    case WM_KEYDOWN:
        switch (wparam) {
        case VK_RETURN:
        case VK_SPACE:
            // Setting the result does not close the window; it makes the condition of messageBox's
            // modal loop true, and messageBox then destroys the box.
            st->result = st->layout.answers[size_t(st->focused)];
            return 0;
        case VK_ESCAPE:
            st->result = messageBoxEscapeAnswer(st->flags);
            return 0;
        case VK_TAB:
        case VK_RIGHT:
        case VK_LEFT: {
            bool back = wparam == VK_LEFT || (wparam == VK_TAB && keyState(VK_SHIFT));
            // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from
            // going negative. With two buttons, back from 0 gives (0 + 1) % 2 = 1; a lone button
            // stays at 0.
            st->focused = (st->focused + (back ? count - 1 : 1)) % count;
            invalidateRect(id);
            return 0;
        }
        default:
            // "Y" and "N" answer a Yes/No box, as its underlined letters say.
            for (int i = 0; i < count; ++i) {
                int a = st->layout.answers[size_t(i)];
                if ((a == IDYES && wparam == unsigned(VK_A + ('Y' - 'A'))) ||
                    (a == IDNO && wparam == unsigned(VK_A + ('N' - 'A'))))
                    st->result = a;
            }
            return 0;
        }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int b = buttonAt(*st, makePoint(lparam));
        if (b >= 0) {
            st->pressed = b;
            st->focused = b;
            // The capture brings the button release here even when the pointer has left the box by
            // then.
            setCapture(id);
            invalidateRect(id);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        // The pressed look depends on where the pointer is, so each move during a press repaints
        // that one button.
        if (st->pressed >= 0) invalidateRect(id, &st->layout.buttons[size_t(st->pressed)]);
        return 0;
    case WM_LBUTTONUP: {
        int b = buttonAt(*st, makePoint(lparam));
        // Kept in a local because pressed is cleared before the capture is released, and the
        // WM_CAPTURECHANGED case clears it too.
        int was = st->pressed;
        st->pressed = -1;
        if (capture() == id) releaseCapture();
        // Press and release must hit the same button. The test for was >= 0 stops a release
        // outside the buttons, where both values are -1, from indexing the answers.
        if (was >= 0 && b == was) st->result = st->layout.answers[size_t(b)];
        invalidateRect(id);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture cancels the press without giving an answer.
        st->pressed = -1;
        return 0;
    case WM_CLOSE:
        st->result = messageBoxEscapeAnswer(st->flags);
        return 0;
    case WM_SETCURSOR:
        setCursor(nullptr);
        return 1;
    default:
        return defaultWindowProc(id, msg, wparam, lparam);
    }
}

// Registered on first use (and again after the tests forget every class).
void ensureClass() {
    WindowClass cls;
    cls.name = MESSAGE_BOX_CLASS;
    cls.proc = boxProc;
    registerClass(cls);  // false when it is already there, which is just as good
}

}  // namespace

// The order here is the order of the buttons from left to right. Unknown button flags fall back to
// a lone OK, so the list is never empty; the initial focus on button 0 and the call to front() in
// messageBox rely on that.
std::vector<int> messageBoxAnswers(unsigned flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    default: return {IDOK};
    }
}

// Has to stay in step with messageBoxAnswers, so that Escape gives an answer the box also offers
// as a button.
int messageBoxEscapeAnswer(unsigned flags) {
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

MessageBoxLayout layoutMessageBox(const std::string& text, const std::string& caption, unsigned flags,
                                  int screenWidth, int screenHeight) {
    MessageBoxLayout l;
    l.answers = messageBoxAnswers(flags);
    for (int a : l.answers) l.labels.push_back(labelOf(a));
    bool icon = (flags & MB_ICONMASK) != 0;

    // A drawing context needs a surface even for measuring; nothing is drawn on this one.
    Surface scratch(1, 1);
    plat::DrawContext measure(scratch);
    measure.setFont(textFont());
    // The wrap width is two thirds of the screen, held between 100 and 420: a 480 pixel screen
    // gives 320, a 640 pixel one gives 426 and so 420.
    int maxText = std::max(100, std::min(420, screenWidth * 2 / 3));
    Rect textSize{0, 0, maxText, 0};
    measure.drawText(text, textSize, TEXT_FORMAT | plat::DT_CALCRECT);
    // An empty text still takes the height of one line.
    int tw = textSize.width(), th = std::max(textSize.height(), measure.textMetrics().height);
    measure.setFont(captionFont());
    int captionWidth = measure.measureText(caption).cx + 2 * MARGIN;

    int n = int(l.answers.size());
    int buttonsWidth = n * BUTTON_WIDTH + (n - 1) * BUTTON_GAP;
    int textLeft = MARGIN + (icon ? ICON_SIZE + MARGIN : 0);
    int contentTop = CAPTION_HEIGHT + MARGIN;
    int contentHeight = std::max(th, icon ? ICON_SIZE : 0);
    // The widest demand wins. OK and Cancel need 2 * 75 + 6 = 156 for the buttons, or 180 with
    // margins, which already exceeds the minimum.
    int width = std::max({textLeft + tw + MARGIN, buttonsWidth + 2 * MARGIN, captionWidth, MIN_WIDTH});
    int height = contentTop + contentHeight + MARGIN + BUTTON_HEIGHT + MARGIN;
    // Cutting the size to the screen before centring keeps the left and top edges from going
    // negative.
    width = std::min(width, screenWidth);
    height = std::min(height, screenHeight);
    int left = (screenWidth - width) / 2, top = (screenHeight - height) / 2;
    l.box = {left, top, left + width, top + height};
    if (icon) l.icon = {MARGIN, contentTop, MARGIN + ICON_SIZE, contentTop + ICON_SIZE};
    // The shorter of text and icon decides nothing here: the text is centred in the content
    // height, so a 13 pixel line beside the 32 pixel icon starts 9 pixels lower.
    int textTop = contentTop + (contentHeight - th) / 2;
    l.text = {textLeft, textTop, textLeft + tw, textTop + th};
    // The buttons are centred as one group and placed up from the bottom edge. In a box 180 wide,
    // two buttons start at x = 12 and x = 93.
    int bx = (width - buttonsWidth) / 2, by = height - MARGIN - BUTTON_HEIGHT;
    for (int i = 0; i < n; ++i) {
        int x = bx + i * (BUTTON_WIDTH + BUTTON_GAP);
        l.buttons.push_back({x, by, x + BUTTON_WIDTH, by + BUTTON_HEIGHT});
    }
    return l;
}

int messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags) {
    beep(flags & MB_ICONMASK);
    const Surface& scr = screen();
    if (scr.pixels.empty()) {
        // No screen to show it on: the text still reaches the player's terminal.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // Nobody can press a button here, so the default button's answer is returned at once.
        return messageBoxAnswers(flags).front();
    }
    ensureClass();
    BoxState st;
    st.layout = layoutMessageBox(text, caption, flags, scr.width, scr.height);
    st.text = text;
    st.caption = caption;
    st.flags = flags;
    // An owner that no longer exists is replaced by none.
    if (owner && !isWindow(owner)) owner = 0;
    // Where the keys went before the box: a box over a dialog gives the typing back to
    // the field that had it.
    const WindowId activeBefore = activeWindow();
    const WindowId focusBefore = focus();
    WindowId box = createWindow(MESSAGE_BOX_CLASS, caption, WS_POPUP, st.layout.box, owner);
    // A box that cannot be created counts as dismissed, so the caller still gets an answer that
    // fits the flags.
    if (!box) return messageBoxEscapeAnswer(flags);
    // Must come before the window is shown, since painting and input both need the state.
    setUserData(box, reinterpret_cast<intptr_t>(&st));
    showWindow(box, SW_SHOW);
    setFocus(box);
    runModalLoop(box, [&] { return st.result != 0; });
    // The loop can also end without an answer, as when a quit arrives; that counts as Escape.
    int answer = st.result ? st.result : messageBoxEscapeAnswer(flags);
    if (isWindow(box)) {
        // The pointer is cleared first so that messages sent during destruction do not reach the
        // state, which dies when this function returns.
        setUserData(box, 0);
        destroyWindow(box);
    }
    // Both windows are checked again because the loop ran other code that may have closed, hidden
    // or disabled them. The focus is set last so that it has the final word over activation.
    if (activeBefore && isWindow(activeBefore) && isWindowEnabled(activeBefore)) setActiveWindow(activeBefore);
    if (focusBefore && isWindow(focusBefore) && isWindowVisible(focusBefore) && isWindowEnabled(focusBefore))
        setFocus(focusBefore);
    return answer;
}

void useMessageBoxForMessages(WindowId owner) {
    // The owner is captured by value and tested at each message, since it may be gone by then; the
    // box then opens without an owner.
    alert::setSink([owner](const std::string& text, unsigned flags) {
        return messageBox(isWindow(owner) ? owner : 0, text, "Quorvan", flags);
    });
}

}  // namespace wm
