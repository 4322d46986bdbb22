#include "dialogs/about.h"

#include <optional>

#include "app/game.h"
#include "platform/controls/dialog.h"
#include "platform/drawing/draw.h"
#include "resources/dialogs.h"
#include "app/gfx/dib.h"
#include "app/gfx/image.h"
#include "app/gfx/window_place.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

constexpr int ID_VERSION = 1016;
constexpr const char* ABOUT_PICTURE = "grf/about.grf";

// The about picture while the box is open.
std::optional<Bitmap> aboutPicture;

// The box takes the picture's size, the button and the version placed from its corners.
void openAbout(wm::WindowId dlg) {
    aboutPicture.reset();
    RgbImage image;
    Bitmap bitmap;
    if (readImageFile(image, dataPath(ABOUT_PICTURE), plat::IMAGE_PNG) != 0 || imageToBitmap(image, bitmap) != 0) {
        showMessage(formatMessage(1, {std::string(ABOUT_PICTURE)}), MB_ICONERROR);
        return;  // the template's own size, "Version" and no picture
    }
    aboutPicture = std::move(bitmap);
    const int w = aboutPicture->width, h = aboutPicture->height;
    const Rect place = wm::windowRect(dlg);
    wm::moveWindow(dlg, {place.left, place.top, place.left + w, place.top + h});

    // Controls are placed from the client corner; the picture covers the whole box.
    const Rect client = ui::dialogClientRect(dlg);
    const Rect ok = wm::windowRect(ui::dialogItem(dlg, IDOK));
    const int bx = w / 2 - ok.width() / 2, by = h - ok.height() - 20;
    ui::moveDialogItem(dlg, IDOK,
                       {bx - client.left, by - client.top, bx - client.left + ok.width(), by - client.top + ok.height()});
    ui::setItemText(dlg, ID_VERSION, "Version 3.0");
    const Rect label = wm::windowRect(ui::dialogItem(dlg, ID_VERSION));
    const int lx = w - label.width() - 10, ly = h - label.height() - 10;
    ui::moveDialogItem(dlg, ID_VERSION,
                       {lx - client.left, ly - client.top, lx - client.left + label.width(), ly - client.top + label.height()});
    centreWindow(dlg);
}

intptr_t aboutProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) {
    switch (msg) {
        case ui::WM_INITDIALOG: openAbout(dlg); return 1;
        case wm::WM_PAINT: {
            if (!aboutPicture) return 0;  // the plain frame of the template
            plat::DrawContext dc = wm::beginPaint(dlg);
            const Rect all{0, 0, aboutPicture->width, aboutPicture->height};
            blitBitmap(dc, all, *aboutPicture, all, plat::SRCCOPY);
            wm::endPaint(dlg);
            return 1;
        }
        case wm::WM_COMMAND:
            if (wm::loWord(wp) == IDOK) {
                aboutPicture.reset();
                ui::endDialog(dlg, IDOK);
            }
            return 1;  // Escape and the rest: nothing
        default: return 0;
    }
}

intptr_t helpProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) {
    switch (msg) {
        case wm::WM_CLOSE: ui::endDialog(dlg, IDOK); return 1;
        case wm::WM_COMMAND:
            if (wm::loWord(wp) == IDOK) ui::endDialog(dlg, IDOK);
            return 1;  // Escape sends Cancel, which does nothing here
        default: return 0;
    }
}

}  // namespace

void showAbout() {
    ui::dialogBox(loadDialogTemplate(DIALOG_ABOUT), mainWindow, aboutProc);
    aboutPicture.reset();
}

void showHelp() {
    ui::dialogBox(loadDialogTemplate(DIALOG_HELP), mainWindow, helpProc);
}
