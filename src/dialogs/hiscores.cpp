/*
 * Keeps the ten best scores and shows them over the whole screen. Recording loads the table, lets
 * insertHighScore look for a place and saves only when one was earned. Showing runs a modal dialog
 * whose procedure shares its rank, font and picture through file-level variables: showHighScores
 * sets the rank and font before the dialog starts, openTable adds the picture, and paintTable uses
 * all three. The scores themselves are not kept between paints; the file is read again each time.
 */
#include "dialogs/hiscores.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/game.h"
#include "app/main_window.h"
#include "dialogs/hiscore_file.h"
#include "media/music.h"
#include "platform/controls/dialog.h"
#include "platform/drawing/draw.h"
#include "resources/dialogs.h"
#include "sim/airspace.h"
#include "app/gfx/dib.h"
#include "app/gfx/image.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

constexpr int PICTURE_WIDTH = 689;
constexpr int PICTURE_HEIGHT = 600;
constexpr int ID_DELETE_SCORES = 104;
constexpr Colour FRAME_COLOUR = rgb(0, 0, 128);
constexpr Colour NEW_ENTRY_COLOUR = rgb(192, 0, 0);
constexpr Colour ENTRY_COLOUR = rgb(0, 110, 0);

// The table window's state, alive while the table is shown.
int highlightRank = -1;
plat::FontPtr tableFont;
std::optional<Bitmap> tablePicture;

// Said in the table's first line when there is no table to show.
std::string readProblem(HighScoreRead result, long size) {
    switch (result) {
        case HighScoreRead::MISSING: return "hiscore.dat is missing: no high scores can be kept.";
        case HighScoreRead::WRONG_SIZE:
            return formatText("hiscore.dat is damaged (%ld bytes, not 1040) and has been left as it is.", {size});
        case HighScoreRead::UNREADABLE: return "hiscore.dat cannot be read.";
        case HighScoreRead::OK: break;
    }
    return {};
}

// Paints from back to front: black ground, picture, frame, then the lines of text, which are drawn
// transparently so the picture shows between the letters.
void paintTable(wm::WindowId dlg) {
    plat::DrawContext dc = wm::beginPaint(dlg);
    dc.fillRect(wm::clientRect(dlg), rgb(0, 0, 0));
    const Point corner = highScorePictureCorner();
    Rect picture{corner.x, corner.y, corner.x + PICTURE_WIDTH, corner.y + PICTURE_HEIGHT};
    if (tablePicture) {
        // The copy takes the smaller of the bitmap and its 689 x 600 place, so a smaller bitmap is
        // not read past its edges and a larger one does not run under the frame.
        const int w = std::min(PICTURE_WIDTH, tablePicture->width);
        const int h = std::min(PICTURE_HEIGHT, tablePicture->height);
        blitBitmap(dc, {corner.x, corner.y, corner.x + w, corner.y + h}, *tablePicture, {0, 0, w, h}, plat::SRCCOPY);
    }
    // Eight navy lines with a black line between each, the outermost 16 pixels out.
    Rect frame = picture;
    for (int i = 0; i < 8; ++i) {
        frame = {frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2};
        dc.frameRect(frame, FRAME_COLOUR);
    }

    dc.setFont(tableFont);
    dc.setBkMode(plat::TRANSPARENT);
    const int lineHeight = dc.font()->measure("0").cy + 3;
    const int x0 = corner.x + 5;
    int y = corner.y + 50;
    HighScoreTable table;
    long size = 0;
    // This reader shows no message, which matters inside painting; a bad result becomes a red line
    // of text instead of the table.
    HighScoreRead result = readHighScores(highScorePath(), table, &size);
    if (result != HighScoreRead::OK) {
        dc.setTextColour(NEW_ENTRY_COLOUR);
        dc.textOut(x0, y, readProblem(result, size));
    } else {
        for (int i = 0; i < HIGH_SCORE_COUNT; ++i, y += lineHeight) {
            const HighScoreEntry& e = table[size_t(i)];
            if (e.score == 0) continue;  // an empty record still takes its line
            dc.setTextColour(i == highlightRank ? NEW_ENTRY_COLOUR : ENTRY_COLOUR);
            dc.textOut(x0, y, e.controllerName);
            dc.textOut(x0 + 115, y, std::to_string(unsigned(e.score)));
            dc.textOut(x0 + 160, y, e.airportName);
        }
    }
    wm::endPaint(dlg);
}

// The table window opens over the whole screen; without its picture it closes at once.
void openTable(wm::WindowId dlg) {
    if (uiFont) {
        ui::setControlFont(ui::dialogItem(dlg, IDOK), uiFont);
        ui::setControlFont(ui::dialogItem(dlg, ID_DELETE_SCORES), uiFont);
    }
    wm::moveWindow(dlg, {0, 0, screenWidth, screenHeight});
    const Point corner = highScorePictureCorner();
    const Rect client = ui::dialogClientRect(dlg);
    // Both buttons are placed from the picture's corner, less the client area's own origin. On a
    // 1024 x 768 screen the corner is (167, 84), so with a client origin of (0, 0) OK lands at
    // (532, 659).
    auto place = [&](int id, int x) {
        const int left = x - client.left, top = corner.y + 575 - client.top;
        ui::moveDialogItem(dlg, id, {left, top, left + 75, top + 19});
    };
    place(IDOK, corner.x + 365);
    place(ID_DELETE_SCORES, corner.x + 280);

    RgbImage image;
    Bitmap bitmap;
    // Both calls answer 0 for success, and a file that was not read is never converted. On failure
    // tablePicture stays empty, which paintTable allows for.
    if (readImageFile(image, dataPath("grf/hiscore.grf"), plat::IMAGE_JPEG) != 0 || imageToBitmap(image, bitmap) != 0) {
        ui::endDialog(dlg, IDCANCEL);
        return;
    }
    tablePicture = std::move(bitmap);
    wm::setFocus(ui::dialogItem(dlg, IDOK));
}

void deleteScores(wm::WindowId dlg) {
    // The box is modal to the table: nothing in it answers until the box is gone.
    wm::enableWindow(dlg, false);
    const int answer = showNumberedMessage(39, MB_OKCANCEL | MB_ICONWARNING);
    wm::enableWindow(dlg, true);
    if (answer != IDOK) return;
    HighScoreTable table;
    // Loading comes first as a check: a missing or damaged file is reported there and is not
    // overwritten with an empty table.
    if (!loadHighScores(highScorePath(), table)) return;
    // Zeroing gives each record a score of 0, the mark of an empty one.
    table = {};
    saveHighScores(highScorePath(), table);
    // The repaint reads the file again, so the window shows what is really stored, whether or not
    // the save succeeded.
    wm::invalidateRect(dlg);
}

intptr_t tableProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t) {
    switch (msg) {
        case ui::WM_INITDIALOG: openTable(dlg); return 1;
        case wm::WM_PAINT: paintTable(dlg); return 1;
        case wm::WM_COMMAND:
            if (wm::loWord(wp) == IDOK) ui::endDialog(dlg, IDOK);
            if (wm::loWord(wp) == ID_DELETE_SCORES) deleteScores(dlg);
            return 1;  // Escape among the rest: nothing
        default: return 0;
    }
}

}  // namespace

// The halves are whole pixels. A screen smaller than the picture gives a negative corner: 640 wide
// gives x = -24, and both sides are cut off.
Point highScorePictureCorner() {
    return {(screenWidth - PICTURE_WIDTH) / 2, (screenHeight - PICTURE_HEIGHT) / 2};
}

int recordHighScore(uint16_t score, const char* controllerName) {
    // Turned away before the file is touched, since a stored 0 would count as an empty record.
    if (score == 0) return -1;
    const HighScoreEntry entry = makeHighScoreEntry(score, controllerName, airspace.airportName);
    HighScoreTable table;
    if (!loadHighScores(highScorePath(), table)) return -1;
    const int rank = insertHighScore(table, entry);
    if (rank < 0) return -1;  // the file stays as it was
    saveHighScores(highScorePath(), table);  // a failure is reported; the rank stands
    return rank;
}

void showHighScores(int rank) {
    highlightRank = rank;
    stopMusic();
    playMusic("mci/splash.mci", 0);
    tableFont = plat::Font::create("Arial", 18, plat::FW_BOLD, false, plat::VARIABLE_PITCH | plat::FF_SWISS);
    // Returns only when the table has closed, so the font and picture can be released below
    // without a paint still needing them.
    ui::dialogBox(loadDialogTemplate(DIALOG_HIGH_SCORES), mainWindow, tableProc);
    stopMusic();
    tableFont.reset();
    tablePicture.reset();
    if (!running) playMusic("mci/idle.mci", 0);
}
