/*
 * Turns numbered commands into changes of the shared game state. dispatchCommand tries its switch
 * first, then the replay speeds, the keyboard's orders, the plane menu's orders and last the table
 * of option toggles, so an id claimed early goes no further. Composing only sets a pending order;
 * CMD_EXEC carries it out, and the plane menu posts that command itself. The menus read the same
 * globals the commands change. The end of a shift runs through a replaceable table of hooks, and
 * showResult ends the shift before it offers the score.
 */
#include "app/hint.h"
#include "app/commands.h"

#include <vector>

#include "app/game.h"
#include "app/game_over.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/new_game_command.h"
#include "app/replay.h"
#include "app/spoken_orders.h"
#include "control/execute.h"
#include "control/orders.h"
#include "control/strip_selection.h"
#include "dialogs/about.h"
#include "dialogs/hiscores.h"
#include "dialogs/schedule.h"
#include "displays/flight_panel.h"
#include "displays/lamps.h"
#include "displays/palette.h"
#include "displays/press_release.h"
#include "displays/ticker.h"
#include "media/high_score_video.h"
#include "media/music.h"
#include "platform/windows/display.h"
#include "radar/radar.h"
#include "resources/accelerators.h"
#include "resources/menus.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "support/filebuffer.h"
#include "support/messages.h"

namespace {

void repaintRadar() {
    if (!mainWindow) return;
    if (wm::WindowId radar = wm::childById(mainWindow, ID_RADAR)) wm::invalidateRect(radar);
}

// The background is composed first, so the repaint that follows shows the new one.
void rebuildAndRepaintRadar() {
    shiftHooks().rebuildRadar();
    repaintRadar();
}

// The title goes both to the main window and to the display; the second is set even when there is
// no main window.
void setTitle(const char* title) {
    if (mainWindow) wm::setWindowText(mainWindow, title);
    display::setWindowTitle(title);
}

// Opens menu resource `id`'s popup right under `button`.
void openMenuUnder(ui::Menu popup, const Rect& button) {
    if (!mainWindow) return;
    // The point under the button is in client coordinates, while the popup is placed in screen
    // coordinates.
    Point at = wm::clientToScreen(mainWindow, menuPointUnder(button));
    ui::trackPopupMenu(popup, ui::TPM_LEFTBUTTON, at, mainWindow);
}

// A shift in progress is only given up when the player confirms it.
bool confirmQuitShift() {
    if (!running) return true;
    // Any answer but Cancel counts as consent.
    return showNumberedMessage(5, MB_OKCANCEL | MB_ICONWARNING) != IDCANCEL;
}

// Any value but 0 becomes 0, so the result is 0 or 1 whatever the option held.
void toggle(int& option) { option = option ? 0 : 1; }

// The options a menu item flips, and what the radar must do about it during a shift.
struct OptionToggle {
    int id;
    // Points at the global option itself, so a flip is seen by every reader of that global.
    int* option;
    // REPAINT draws the radar again over the background it has; REBUILD composes the background
    // anew first.
    enum { NOTHING, REPAINT, REBUILD } radar;
};

const std::vector<OptionToggle>& optionToggles() {
    static const std::vector<OptionToggle> table = {
        {CMD_AUTO_SELECT, &AutoSelect, OptionToggle::NOTHING}, {CMD_EFFECTS, &Effects, OptionToggle::NOTHING},
        {CMD_VOICES, &Voice, OptionToggle::NOTHING},           {CMD_GRID, &ShowGrid, OptionToggle::REBUILD},
        {CMD_MAP_DETAILS, &MapDetails, OptionToggle::REBUILD}, {CMD_ROUTES, &ShowRoutes, OptionToggle::REPAINT},
        {CMD_RADAR_SWEEP, &RadarSweep, OptionToggle::REPAINT},
    };
    return table;
}

// The option changes only after Yes, unlike CMD_FULL_SCREEN, whose new value stands on No as well.
// Choosing the resolution already set asks nothing.
void askRestartForResolution(int wanted) {
    if (Resolution == wanted) return;
    if (showNumberedMessage(22, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    Resolution = wanted;
    if (mainWindow) wm::destroyWindow(mainWindow);
}

// The keyboard's orders only change the pending order; EXEC or Enter carries it out.
bool composeFromKeyboard(int id) {
    // Indexed by the distance from the first keypad id: 4028 gives entry 2, heading 135. Heading
    // 45 is absent because its command, 3, lies outside this run.
    static const int keypadHeadings[] = {0, 90, 135, 180, 225, 270, 315};  // 4026..4032
    // The speeds at the end of this chain become -1, 0 or 1: N is 4041, and 4041 - 4040 - 1 = 0,
    // normal.
    if (id == CMD_HEADING_45) setPendingHeading(45);
    else if (id >= CMD_KEYPAD_HEADING_0 && id <= CMD_KEYPAD_HEADING_315) setPendingHeading(keypadHeadings[id - CMD_KEYPAD_HEADING_0]);
    else if (id == CMD_TOGGLE_TARGET) toggleTargetMode();
    else if (id == CMD_TARGET_BACK) stepPendingTarget(false);
    else if (id == CMD_TARGET_ON) stepPendingTarget(true);
    else if (id == CMD_ALTITUDE_UP) stepPendingAltitude(true);
    else if (id == CMD_ALTITUDE_DOWN) stepPendingAltitude(false);
    else if (id >= CMD_SPEED_SLOW && id <= CMD_SPEED_FAST) setPendingSpeed(id - CMD_SPEED_SLOW - 1);
    else return false;
    return true;
}

// The plane menu's orders compose like the keyboard's, then execute at once: EXEC is
// posted, so it runs after this command has returned.
bool composeFromPlaneMenu(int id) {
    if (id >= CMD_PLANE_HEADING_0 && id <= CMD_PLANE_HEADING_315) {
        // Headings go in steps of 45 degrees, so an id two past the first gives 90.
        setPendingHeading(45 * (id - CMD_PLANE_HEADING_0));
    } else if (id >= CMD_PLANE_OBJECT_0 && id <= CMD_PLANE_OBJECT_LAST) {
        // Only the airport's objects have items; another id has nothing to steer to.
        if (id - CMD_PLANE_OBJECT_0 >= airspace.objectCount) return true;
        // An id beyond the last object has already returned as handled, without posting EXEC, so
        // the order pending before it is not carried out.
        setPendingTarget(id - CMD_PLANE_OBJECT_0);
    } else if (id > CMD_PLANE_ALTITUDE_BASE && id <= CMD_PLANE_ALTITUDE_BASE + 10) {
        // The base id itself is no altitude: the values run from 1 to 10.
        setPendingAltitude(id - CMD_PLANE_ALTITUDE_BASE);
    } else if (id >= CMD_PLANE_SLOW && id <= CMD_PLANE_FAST) {
        // Counted from the normal item, so normal is 0 as it is from the keyboard.
        setPendingSpeed(id - CMD_PLANE_NORMAL);
    } else if (id == CMD_PLANE_HOLD) {
        // Holding is composed as a target too, with an index of its own.
        setPendingTarget(HOLD_INDEX());
    } else {
        // Leaves before the post below, so a command that is no plane order never triggers EXEC.
        return false;
    }
    // Going through CMD_EXEC keeps its replay check: during a replay the order is composed but not
    // executed.
    if (mainWindow) wm::postMessage(mainWindow, wm::WM_COMMAND, wm::makeWParam(CMD_EXEC, 0), 0);
    return true;
}

void giveFocusBack() {
    if (mainWindow && wm::isWindow(mainWindow)) wm::setFocus(mainWindow);
}

}  // namespace

namespace {

// Every entry must be filled: callers run the steps untested, and calling an empty std::function
// throws.
ShiftHooks programShiftHooks() {
    ShiftHooks h;
    h.clearTicker = clearTicker;
    h.clearStrips = clearStripsAndSelection;
    h.clearPanelPlane = clearPanelPlane;
    h.lampsOff = lampsOff;
    // airportPicture is read when the step runs, not when the table is made, so the current
    // airport is drawn.
    h.rebuildRadar = [] { composeRadarBackground(airportPicture); };
    h.clearTickerReport = [] { setResultPending(false); };
    h.offerScore = offerFinalScore;
    h.gameOver = onGameOver;
    h.pressRelease = showPressRelease;
    h.newHighScore = showNewHighScore;
    return h;
}

}  // namespace

ShiftHooks& shiftHooks() {
    static ShiftHooks hooks = programShiftHooks();
    return hooks;
}

// Assigns into the same table, so references already taken from shiftHooks() stay valid.
void resetShiftHooks() { shiftHooks() = programShiftHooks(); }

const ui::AcceleratorTable& mainAccelerators() {
    static const ui::AcceleratorTable table = loadAccelerators(ACCELERATORS_MAIN);
    return table;
}

ui::Menu fileMenuNow() {
    ui::Menu popup = ui::subMenu(loadMenu(MENU_FILE), 0);
    // True greys the item, hence the negated conditions.
    ui::grayMenuItem(popup, CMD_END_GAME, !running);
    ui::grayMenuItem(popup, CMD_REPLAY_LAST, !fileExists(lastShiftLogPath()));
    return popup;
}

ui::Menu optionsMenuNow() {
    ui::Menu popup = ui::subMenu(loadMenu(MENU_OPTIONS), 0);
    const struct {
        int id;
        bool on;
    } checks[] = {
        {CMD_AUTO_SELECT, AutoSelect != 0}, {CMD_GRID, ShowGrid != 0},       {CMD_PAUSE, paused != 0},
        {CMD_MUSIC, Music != 0},            {CMD_EFFECTS, Effects != 0},     {CMD_VOICES, Voice != 0},
        {CMD_RES_800, Resolution == 2},     {CMD_RES_1024, Resolution == 3}, {CMD_MAP_DETAILS, MapDetails != 0},
        {CMD_RADAR_SWEEP, RadarSweep != 0}, {CMD_ROUTES, ShowRoutes != 0},   {CMD_FULL_SCREEN, Windowed == 0},
        {CMD_COLOUR_SAFE, ColourSafe != 0}, {CMD_SPOKEN_ORDERS, VoiceOrders != 0},
    };
    // Marks are cleared as well as set, so each listed item follows its option.
    for (const auto& c : checks) ui::checkMenuItem(popup, c.id, c.on);
    // Without a microphone or a speech model the item says why it cannot be chosen.
    if (const std::string why = spokenOrdersUnusable(); !why.empty()) {
        ui::grayMenuItem(popup, CMD_SPOKEN_ORDERS, true);
        ui::setMenuItemText(popup, CMD_SPOKEN_ORDERS, "Spoken &Orders (" + why + ")");
    }
    // Greying covers the menu only. Accelerators also reach dispatchCommand, so setPaused and the
    // boss key test running for themselves.
    for (int id : {CMD_BOSS_KEY, CMD_SCHEDULE, CMD_PAUSE}) ui::grayMenuItem(popup, id, !running);
    return popup;
}

void dispatchCommand(int id) {
    const Layout& l = screenLayout();
    switch (id) {
        case CMD_FILE_MENU:
            openMenuUnder(fileMenuNow(), l.fileButton);
            giveFocusBack();
            return;
        case CMD_OPTIONS_MENU:
            openMenuUnder(optionsMenuNow(), l.optionsButton);
            giveFocusBack();
            return;
        case CMD_HELP_MENU:
            openMenuUnder(ui::subMenu(loadMenu(MENU_HELP), 0), l.helpButton);
            giveFocusBack();
            return;
        case CMD_EXEC:
            if (!replayRunning()) executeOrders();  // a replay takes no orders
            giveFocusBack();
            return;
        case CMD_NEW_GAME: newGameCommand(); return;
        case CMD_END_GAME:
            if (!confirmQuitShift()) return;
            stopMusic();
            endShift();
            playMusic("mci/idle.mci", 0);
            return;
        case CMD_EXIT:
            if (!confirmQuitShift()) return;
            recordQuit();
            if (mainWindow) wm::destroyWindow(mainWindow);
            return;
        case CMD_MINIMIZE: leaveFullScreenAndMinimize(); return;
        case CMD_BOSS_KEY:
            recordQuit();
            if (running) leaveFullScreenAndMinimize();
            return;
        case CMD_PAUSE: setPaused(paused ? 0 : 1); return;
        case CMD_MUSIC:
            // Flipped first, so that musicOptionChanged finds the new value.
            toggle(Music);
            musicOptionChanged(running != 0);
            return;
        case CMD_RES_800: askRestartForResolution(2); return;
        case CMD_RES_1024: askRestartForResolution(3); return;
        case CMD_SKIP_AHEAD: skipAhead(); return;
        case CMD_HINT: giveHint(); return;
        case CMD_NEXT_PLANE: selectNextPlane(); return;
        case CMD_PREVIOUS_PLANE: selectPreviousPlane(); return;
        case CMD_SCHEDULE: showSchedule(); return;
        case CMD_HI_SCORES:
            // Rank -1 means no new entry, as in offerFinalScore. During a shift the game's music
            // is started again afterwards.
            showHighScores(-1);
            if (running) playMusic("mci/game.mci", 0);
            return;
        case CMD_ABOUT: showAbout(); return;
        case CMD_REPLAY_LAST: replayShiftLog(lastShiftLogPath()); return;
        case CMD_REPLAY_START_CHECK: startCheck(); return;
        case CMD_SHOW_DEBRIEF: showPendingDebrief(); return;
        case CMD_DEMO_HELP: showHelp(); return;
        case CMD_COLOUR_SAFE:
            // Planes, strips and lamps all take their colours from it: everything is repainted.
            toggle(ColourSafe);
            if (mainWindow)
                for (wm::WindowId child : wm::childrenOf(mainWindow)) wm::invalidateRect(child);
            return;
        case CMD_SPOKEN_ORDERS: toggleSpokenOrders(); return;
        case CMD_FULL_SCREEN:
            // The new value stands even on No: it takes effect at the next start.
            toggle(Windowed);
            if (showNumberedMessage(41, MB_YESNO | MB_ICONWARNING) == IDYES && mainWindow) wm::destroyWindow(mainWindow);
            return;
        default: break;
    }
    if (id >= CMD_REPLAY_SPEED_1 && id <= CMD_REPLAY_SPEED_8) {
        // Each step doubles the speed: an id two past the first gives 1 << 2 = 4.
        setReplaySpeed(1 << (id - CMD_REPLAY_SPEED_1));
        return;
    }
    // The plane menu is asked only when the keyboard's orders did not claim the id.
    if (composeFromKeyboard(id) || composeFromPlaneMenu(id)) return;
    for (const OptionToggle& t : optionToggles())
        if (t.id == id) {
            toggle(*t.option);
            // The rules read the shift's copy of the option: a change counts at once.
            if (t.id == CMD_AUTO_SELECT) airspace.settings.autoSelect = AutoSelect;
            // Without a shift only the option changes; the radar is left alone.
            if (running && t.radar == OptionToggle::REBUILD) rebuildAndRepaintRadar();
            if (running && t.radar == OptionToggle::REPAINT) repaintRadar();
        }
}

void setPaused(int flag) {
    if (!running) return;
    if (flag) {
        if (paused) return;
        stopMusic();
        paused = 1;
        setTitle("Quorvan (Paused)");
    } else {
        if (!paused) return;
        playMusic("mci/game.mci", 0);
        paused = 0;
        setTitle("Quorvan");
    }
    // Reached only when the state really changed.
    repaintRadar();
}

// Music is left to the callers: CMD_END_GAME stops the shift's before this call and starts the
// idle tune after it. The hooks run even without a main window.
void endShift() {
    running = 0;
    if (mainWindow) wm::invalidateRect(mainWindow);
    ShiftHooks& h = shiftHooks();
    h.clearTicker();
    h.clearStrips();
    resetClock();
    h.clearPanelPlane();
    h.lampsOff();
    // Hidden, not destroyed: attract mode knows the idle screen by this child still being there.
    if (mainWindow)
        if (wm::WindowId radar = wm::childById(mainWindow, ID_RADAR)) wm::showWindow(radar, wm::SW_HIDE);
}

void showResult() {
    ShiftHooks& h = shiftHooks();
    // Comes before endShift empties the ticker, so the ticker is no longer waiting to report a
    // last line by then.
    h.clearTickerReport();
    endShift();
    h.offerScore();
}
