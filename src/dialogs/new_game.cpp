#include "dialogs/new_game.h"

#include <cstring>
#include <string>

#include "app/startup.h"
#include "dialogs/choose_airport.h"
#include "dialogs/custom_skill.h"
#include "platform/controls/dialog.h"
#include "resources/dialogs.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "app/gfx/window_place.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/options.h"

GameSetup gameSetup;

namespace {

enum : int {
    ID_EASY = 1000,
    ID_NORMAL = 1001,
    ID_MODERATE = 1002,
    ID_HARD = 1003,
    ID_CUSTOM = 1004,
    ID_CHOOSE = 1005,
    ID_AIRPORT_LABEL = 1006,
    ID_NAME = 1010,
    ID_CLOUDS = 1017,
    ID_DIRECT = 1018,
};

// What lives only while the dialog is open.
struct NewGameState {
    GameSetup* setup = nullptr;
    // The bonus boxes as they were before Easy forced them, for the other skills.
    int rememberedClouds = 0;
    int rememberedDirect = 0;
};
NewGameState dialogState;

// Copies text into a fixed field, cut to fit, always terminated.
template <size_t N>
void copyField(char (&field)[N], const std::string& text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

void enableBonusBoxes(wm::WindowId dlg, bool enable) {
    wm::enableWindow(ui::dialogItem(dlg, ID_CLOUDS), enable);
    wm::enableWindow(ui::dialogItem(dlg, ID_DIRECT), enable);
}

// Easy plays without clouds and with direct entries, and earns nothing for either.
void forceEasyBoxes(wm::WindowId dlg) {
    ui::checkItem(dlg, ID_CLOUDS, ui::BST_UNCHECKED);
    ui::checkItem(dlg, ID_DIRECT, ui::BST_CHECKED);
    enableBonusBoxes(dlg, false);
}

void restoreBonusBoxes(wm::WindowId dlg) {
    ui::checkItem(dlg, ID_CLOUDS, dialogState.rememberedClouds);
    ui::checkItem(dlg, ID_DIRECT, dialogState.rememberedDirect);
    enableBonusBoxes(dlg, true);
}

void openNewGame(wm::WindowId dlg, GameSetup* setup) {
    dialogState = NewGameState{};
    dialogState.setup = setup;

    // A stored skill the game does not know is taken as the default.
    int skill = readProfileInt(iniPath, "Game", "Skill", 1);
    if (skill < 0 || skill > 4) skill = 1;
    ui::checkRadioButton(dlg, ID_EASY, ID_CUSTOM, ID_EASY + skill);

    wm::WindowId nameField = ui::dialogItem(dlg, ID_NAME);
    ui::setEditLimit(nameField, NAME_CHARS);
    ui::setItemText(dlg, ID_NAME, normaliseName(readProfileString(iniPath, "Game", "Name", "").substr(0, NAME_CHARS)));

    if (scanAirports(screenWidth) == 0) {
        showNumberedMessage(36, MB_OK | MB_ICONINFORMATION);
        freeAirportCatalogue();
        ui::endDialog(dlg, IDCANCEL);
        return;
    }
    ui::setItemText(dlg, ID_AIRPORT_LABEL, airportEntryName(AirportSelect));

    dialogState.rememberedClouds = StormTrak ? ui::BST_CHECKED : ui::BST_UNCHECKED;
    dialogState.rememberedDirect = DirectEntry ? ui::BST_CHECKED : ui::BST_UNCHECKED;
    if (skill == 0) forceEasyBoxes(dlg);
    else restoreBonusBoxes(dlg);

    centreWindow(dlg);
    ui::setEditSelection(nameField, 0, -1);
    wm::setFocus(nameField);
}

void chooseAirport(wm::WindowId dlg) {
    const int chosen = runChooseAirportDialog(wm::parentOf(dlg));
    // The list's owner is the main window, which takes the keyboard when it closes.
    wm::setFocus(ui::dialogItem(dlg, ID_CHOOSE));
    if (chosen < 0) return;
    AirportSelect = chosen;
    ui::setItemText(dlg, ID_AIRPORT_LABEL, airportEntryName(chosen));
}

int checkedSkill(wm::WindowId dlg) {
    for (int id = ID_EASY; id < ID_CUSTOM; ++id)
        if (ui::itemChecked(dlg, id) == ui::BST_CHECKED) return id - ID_EASY;
    return 4;
}

// The OK steps; a step that shows a message leaves the dialog open.
void confirmNewGame(wm::WindowId dlg) {
    GameSetup& setup = *dialogState.setup;
    if (ui::itemChecked(dlg, ID_CUSTOM) == ui::BST_CHECKED && runCustomSkillDialog(dlg) != IDOK) return;

    const std::string typed = ui::itemText(dlg, ID_NAME).substr(0, NAME_CHARS);
    if (typed.empty()) {
        showNumberedMessage(27, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string name = normaliseName(typed);
    copyField(setup.name, name);
    writeProfileString(iniPath, "Game", "Name", name);
    copyField(airspace.controllerName, name);

    setup.skill = checkedSkill(dlg);
    writeProfileString(iniPath, "Game", "Skill", std::to_string(setup.skill));

    // A disabled box counts with the state it shows.
    StormTrak = ui::itemChecked(dlg, ID_CLOUDS) == ui::BST_CHECKED ? 1 : 0;
    DirectEntry = ui::itemChecked(dlg, ID_DIRECT) == ui::BST_CHECKED ? 1 : 0;

    const std::string airport = airportEntryName(AirportSelect);
    if (airport.empty()) {
        showNumberedMessage(44, MB_OK | MB_ICONINFORMATION);
        return;
    }
    copyField(setup.airportName, airport);
    copyField(setup.airportFile, airportCatalogue[AirportSelect].entryFile);
    freeAirportCatalogue();
    ui::endDialog(dlg, IDOK);
}

intptr_t newGameProc(wm::WindowId dlg, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (msg == ui::WM_INITDIALOG) {
        openNewGame(dlg, reinterpret_cast<GameSetup*>(lp));
        return 0;
    }
    if (msg != wm::WM_COMMAND) return 0;
    // The fields and boxes report their own changes; only clicks on the rest count.
    const int id = int(wm::loWord(wp));
    if (wm::hiWord(wp) != ui::BN_CLICKED || id == ID_CLOUDS || id == ID_DIRECT) return 0;
    switch (id) {
        case ID_EASY:
            dialogState.rememberedClouds = ui::itemChecked(dlg, ID_CLOUDS);
            dialogState.rememberedDirect = ui::itemChecked(dlg, ID_DIRECT);
            forceEasyBoxes(dlg);
            return 1;
        case ID_NORMAL:
        case ID_MODERATE:
        case ID_HARD:
        case ID_CUSTOM: restoreBonusBoxes(dlg); return 1;
        case ID_CHOOSE: chooseAirport(dlg); return 1;
        case IDOK: confirmNewGame(dlg); return 1;
        case IDCANCEL:
            freeAirportCatalogue();
            ui::endDialog(dlg, IDCANCEL);
            return 1;
        default: return 0;
    }
}

}  // namespace

int runNewGameDialog(wm::WindowId owner, GameSetup& setup) {
    const int result =
        ui::dialogBox(loadDialogTemplate(DIALOG_NEW_GAME), owner, newGameProc, reinterpret_cast<intptr_t>(&setup));
    // However the dialog ended, the catalogue goes with it.
    freeAirportCatalogue();
    dialogState = NewGameState{};
    return result == IDOK ? IDOK : IDCANCEL;
}
