#pragma once
// Driving the New Game dialogs the way a player does: keys and clicks on the controls
// of the dialog on top, on the whole program run by ProgramFixture.
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/dialog.h"
#include "platform/headless/headless.h"
#include "platform/windows/keys.h"
#include "platform/windows/window.h"
#include "dialogs/new_game.h"
#include "platform/sound/music.h"
#include "program_fixture.h"

namespace drive {

inline wm::WindowId topDialog() {
    auto open = ui::openDialogs();
    return open.empty() ? 0 : open.back();
}
inline std::string topCaption() { return topDialog() ? wm::windowText(topDialog()) : ""; }
inline wm::WindowId item(int id) { return ui::dialogItem(topDialog(), id); }
inline int checked(int id) { return ui::checkState(item(id)); }
inline bool enabled(int id) { return wm::isWindowEnabled(item(id)); }
inline std::string text(int id) { return wm::windowText(item(id)); }

// A left click in the middle of a control of the dialog on top.
inline void click(int id) {
    Rect r = wm::windowRect(item(id));
    headless::click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Alt+F opens the File menu, N picks "&New Game...".
inline void fileMenu() {
    headless::keyDown(wm::VK_MENU);
    headless::pressKey('F');
    headless::keyUp(wm::VK_MENU);
}
inline void pickNewGame() { headless::pressKey('N', 'n'); }

inline void enter() { headless::pressKey(wm::VK_RETURN, '\r'); }
inline void escape() { headless::pressKey(wm::VK_ESCAPE, 27); }
inline void tab() { headless::pressKey(wm::VK_TAB, '\t'); }

// A screen point on row `row` of the Choose Airport list (the list must show it).
inline Point listRowPoint(int row) {
    wm::WindowId list = item(1007);
    Rect r = wm::windowRect(list);
    for (int y = 0; y < r.height(); ++y)
        if (ui::listRowAt(list, {r.width() / 3, y}) == row) return {r.left + r.width() / 3, r.top + y + 2};
    return {-1, -1};
}
inline void clickRow(int row) {
    Point p = listRowPoint(row);
    headless::click(p.x, p.y);
}
inline void doubleClickRow(int row) {
    Point p = listRowPoint(row);
    headless::doubleClick(p.x, p.y);
}

}  // namespace drive

// The whole program with nothing left over from an earlier test in this process: a
// shift still marked running when the program closed, the pieces heard, the last New
// Game record.
struct DialogsFixture : ProgramFixture {
    void SetUp() override {
        ProgramFixture::SetUp();
        running = paused = 0;
        plat::clearPlayedPieces();
        gameSetup = GameSetup{};
    }
};
