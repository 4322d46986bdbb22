/*
 * Builds the program's menus in code, as trees of popups and numbered commands. loadMenu picks a
 * builder by resource id, and each builder returns a new bar holding one popup, so nothing is
 * shared between calls. The command numbers identify the choices: File's Exit and System's Close
 * both carry 4003 and are one command.
 */
#include "resources/menus.h"

#include <string>

using ui::menuCommand;
using ui::menuPopup;
using ui::menuSeparator;
using ui::MF_GRAYED;

namespace {

ui::Menu fileMenu() {
    return {{menuPopup("&File", {menuCommand(4001, "&New Game..."), menuCommand(4002, "&End Game"),
                                 menuSeparator(), menuCommand(4003, "Exit\tAlt+F4"),
                                 menuSeparator(), menuCommand(4111, "&Replay Last Shift")})}};
}

// The four grayed entries share command 4004, so their number cannot tell them apart; enabling one
// of them would first need a number of its own.
ui::Menu systemMenu() {
    // The window cannot be restored, moved, sized or maximized: those stay grayed.
    return {{menuPopup("System", {menuCommand(4004, "&Restore", MF_GRAYED), menuCommand(4004, "&Move", MF_GRAYED),
                                  menuCommand(4004, "&Size", MF_GRAYED), menuCommand(4005, "Mi&nimize"),
                                  menuCommand(4004, "Ma&ximize", MF_GRAYED), menuSeparator(),
                                  menuCommand(4003, "&Close\tAlt+F4")})}};
}

// No entry is given a flag here, so the current settings have to be marked on the returned copy.
ui::Menu optionsMenu() {
    return {{menuPopup(
        "&Options",
        {menuCommand(4006, "&Schedule...\tCtrl+S"), menuCommand(4013, "&Boss Key\tESC"),
         menuCommand(4014, "&Pause\tPAUSE"), menuCommand(4052, "Show &Hi Scores..."), menuSeparator(),
         menuPopup("&Display Options", {menuCommand(4048, "Radar S&weep"), menuCommand(4016, "&Grid"),
                                       menuCommand(4046, "Direct to &VOR Lines"),
                                       menuCommand(4045, "Background &Image")}),
         menuPopup("So&unds", {menuCommand(4018, "&Music"), menuCommand(4020, "&Sound Effects"),
                               menuCommand(4022, "Pilot &Voices")}),
         menuPopup("Screen &Resolution", {menuCommand(4024, "&800 x 600"), menuCommand(4025, "&1024 x 768"),
                                          menuSeparator(), menuCommand(4051, "&Full Screen")}),
         menuCommand(4010, "&Auto Select New Planes"), menuSeparator(),
         menuCommand(4110, "&Colour-Blind Safe Colours"), menuSeparator(),
         menuCommand(4118, "Spoken &Orders (hold T)")})}};
}

ui::Menu helpMenu() {
    return {{menuPopup("&Help", {menuCommand(4109, "&Demo Help"), menuSeparator(),
                                 menuCommand(4015, "&About Quorvan 3.0...")})}};
}

ui::Menu planeMenu() {
    std::vector<ui::MenuItem> headings;
    // Command 4053 + k carries heading 45 * k: 4055 is "90". The block ends at 4060, just below
    // the first VOR command.
    for (int k = 0; k < 8; ++k) headings.push_back(menuCommand(4053 + k, std::to_string(45 * k)));
    // The radar rewrites or removes the VOR items for the loaded airport.
    std::vector<ui::MenuItem> vors{menuCommand(4106, "---Hold---")};
    // These take 4061 to 4092. A 33rd entry would get 4093, which is already altitude "1K".
    for (int n = 0; n < 32; ++n) vors.push_back(menuCommand(4061 + n, "vor" + std::to_string(n)));
    std::vector<ui::MenuItem> altitudes;
    // Counting starts at 1, so the base is one below the first command: "1K" is 4093 and "10K" is
    // 4102, right before Slow at 4103.
    for (int k = 1; k <= 10; ++k) altitudes.push_back(menuCommand(4092 + k, std::to_string(k) + "K"));
    return {{menuPopup("Plane", {menuPopup("Heading", headings), menuPopup("Direct to VOR", vors),
                                 menuPopup("Altitude", altitudes),
                                 menuPopup("Speed", {menuCommand(4105, "Fast"), menuCommand(4104, "Normal"),
                                                     menuCommand(4103, "Slow")})})}};
}

}  // namespace

// Menu ids are separate from dialog ids: 114 is Options here but New Game among the dialog
// templates.
ui::Menu loadMenu(int id) {
    switch (id) {
        case MENU_FILE: return fileMenu();
        case MENU_SYSTEM: return systemMenu();
        case MENU_OPTIONS: return optionsMenu();
        case MENU_HELP: return helpMenu();
        case MENU_PLANE: return planeMenu();
        default: return {};
    }
}
