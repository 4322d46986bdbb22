/*
 * Describes the program's dialogs as data: title, size, style, font and a list of controls.
 * loadDialogTemplate picks a builder by dialog id, and the builder makes a new template on each
 * call, so a caller can change its copy without affecting the next one. The four numbers after a
 * control's text or id are left, top, width and height. Control ids count only within their own
 * dialog: 1007 is the list in three of them, and 1010 is an edit field in one and a label in
 * another. Labels with id -1 are fixed text, while those with their own id can be found and given
 * new text.
 */
#include "resources/dialogs.h"

using namespace ui;

namespace {

// The frame shared by the dialogs that have a title; High Scores and About set their own style.
constexpr unsigned CAPTIONED = DS_MODALFRAME | DS_CAPTION | DS_SYSMENU;

DialogTemplate newGame() {
    DialogTemplate t{"New Game", 0, 0, 202, 172, CAPTIONED, "MS Sans Serif", 8, {}};
    // CTL_GROUP on Easy starts the radio group and the next CTL_GROUP, on the Controller box, ends
    // it, so the five skill buttons exclude one another. A control with that flag put between them
    // would split the set. Label 1006 starts as "None Selected" and has an id so that an airport's
    // name can replace it.
    t.controls = {
        groupBox("Skill", 5, 5, 70, 85),
        radioButton(1000, "Easy", 12, 16, 43, 10, CTL_GROUP | CTL_TABSTOP),
        radioButton(1001, "Normal", 12, 30, 56, 10),
        radioButton(1002, "Moderate", 12, 44, 58, 10),
        radioButton(1003, "Hard", 12, 58, 53, 10),
        radioButton(1004, "Custom...", 12, 73, 45, 10),
        groupBox("Controller", 80, 5, 117, 33, CTL_GROUP),
        label(-1, "Name:", 86, 20, 21, 8, CTL_CENTER),
        editField(1010, 110, 19, 75, 12),
        groupBox("Airport", 80, 42, 117, 48, CTL_GROUP),
        label(1006, "None Selected", 83, 53, 109, 13, CTL_SUNKEN),
        pushButton(1005, "&Choose...", 84, 70, 45, 14),
        groupBox("Bonus Points", 6, 93, 191, 37, CTL_GROUP),
        checkBox(1017, "Random Cloud Cover    +300 pts", 13, 104, 129, 10),
        checkBox(1018, "Direct Course on Entry:  -100 pts", 13, 116, 153, 10),
        defPushButton(IDOK, "OK", 53, 147, 45, 14, CTL_GROUP),
        pushButton(IDCANCEL, "Cancel", 103, 147, 45, 14),
    };
    return t;
}

DialogTemplate chooseAirport() {
    DialogTemplate t{"Choose Airport", 0, 0, 147, 130, CAPTIONED, "MS Sans Serif", 8, {}};
    t.controls = {
        defPushButton(IDOK, "OK", 28, 110, 40, 14),
        pushButton(IDCANCEL, "Cancel", 78, 110, 40, 14),
        listBox(1007, 4, 5, 139, 101, CTL_VSCROLL | CTL_NOTIFY),
    };
    return t;
}

DialogTemplate customSkill() {
    DialogTemplate t{"Custom Skill Level Setup", 0, 0, 139, 87, CAPTIONED, "MS Sans Serif", 8, {}};
    // The fields start at 97, so the widened labels still fit: 7 + 84 ends at 91 and 7 + 86 at 93.
    // "Bonus Points:" has no such room, as 8 + 49 ends at 57, just where the Calculate button
    // begins. Field 1017 is read-only, so its number comes from the program and not from typing.
    t.controls = {
        // Two labels a few units wider than drawn for the original face, into the free
        // space before their fields, so that the wider face in its place keeps the colon.
        label(-1, "Total Number of Planes:", 7, 4, 84, 8, CTL_NOWRAP),
        editField(1015, 97, 2, 14, 12),
        label(-1, "Shift Length (in minutes):", 7, 18, 86, 8, CTL_NOWRAP),
        editField(1016, 97, 16, 17, 12),
        label(-1, "Bonus Points:", 8, 32, 49, 8, CTL_NOWRAP),
        pushButton(1014, "Calculate", 57, 31, 37, 12),
        editField(1017, 97, 31, 31, 12, CTL_READONLY),
        defPushButton(IDOK, "OK", 24, 62, 40, 14),
        pushButton(IDCANCEL, "Cancel", 74, 62, 40, 14),
    };
    return t;
}

DialogTemplate schedule() {
    DialogTemplate t{"Schedule", 0, 0, 271, 197, CAPTIONED, "MS Sans Serif", 8, {}};
    // CTL_TABSTOPS and CTL_TABSTOP differ by one letter: the first lines up columns inside a row's
    // text, the second lets the Tab key reach the control. Only the second is cleared below.
    ControlTemplate list = listBox(1007, 10, 15, 245, 103, CTL_SORT | CTL_TABSTOPS | CTL_VSCROLL | CTL_NOTIFY);
    list.style &= ~unsigned(CTL_TABSTOP);  // the list is only read, never typed at
    // The captions are one line each: the machine's sans runs wider than the boxes allow.
    t.controls = {
        defPushButton(IDOK, "OK", 115, 175, 42, 14),
        list,
        label(-1, "TIME", 11, 5, 19, 8),
        label(-1, "ENTRY", 106, 5, 26, 8),
        label(-1, "EXIT", 139, 5, 18, 8),
        label(-1, "AIRCRAFT", 43, 5, 40, 8),
        label(-1, "DESCRIPTION", 171, 5, 50, 8),
        label(-1, "Current Score:", 155, 133, 52, 8, CTL_NOWRAP),
        label(-1, "Possible Score:", 155, 143, 52, 8, CTL_NOWRAP),
        label(1009, "0", 215, 143, 25, 8),
        label(1010, "0", 215, 133, 25, 8),
        label(-1, "Shift Length:", 155, 153, 43, 8, CTL_NOWRAP),
        label(-1, "Landings:", 15, 133, 33, 8, CTL_NOWRAP),
        label(-1, "Takeoffs:", 15, 143, 32, 8, CTL_NOWRAP),
        label(-1, "Pass Thru's:", 15, 153, 42, 8, CTL_NOWRAP),
        label(1012, "0", 215, 153, 25, 8),
        label(1013, "0", 65, 133, 15, 8),
        label(1014, "0", 65, 143, 15, 8),
        label(1015, "0", 65, 153, 15, 8),
        groupBox("Planes", 10, 123, 115, 45),
        groupBox("Score", 145, 123, 110, 45),
    };
    return t;
}

DialogTemplate debrief() {
    DialogTemplate t{"Debrief", 0, 0, 300, 214, CAPTIONED, "MS Sans Serif", 8, {}};
    // Without CTL_SORT, unlike the Schedule list, so rows stay in the order they are added.
    ControlTemplate list = listBox(1007, 8, 15, 284, 150, CTL_TABSTOPS | CTL_VSCROLL | CTL_NOTIFY);
    // Label 1020 starts empty and fills the gap between the list, which ends at 15 + 150 = 165,
    // and the buttons at 190. The list and the OK button share a right edge at 292.
    t.controls = {
        list,
        label(-1, "TIME", 10, 5, 24, 8),
        label(-1, "WHAT", 40, 5, 60, 8),
        label(-1, "PLANE", 130, 5, 30, 8),
        label(-1, "WHERE", 166, 5, 40, 8),
        label(-1, "POINTS", 222, 5, 40, 8),
        label(1020, "", 8, 171, 284, 8, CTL_NOWRAP),
        pushButton(1021, "&Replay from Here", 8, 190, 80, 14),
        defPushButton(IDOK, "OK", 242, 190, 50, 14),
    };
    return t;
}

DialogTemplate highScores() {
    // Resized to the whole screen when it opens.
    DialogTemplate t{"", 0, 0, 186, 94, DS_NOBORDER, "MS Sans Serif", 8, {}};
    t.controls = {
        defPushButton(IDOK, "OK", 111, 67, 50, 14),
        pushButton(104, "Delete Scores", 45, 68, 50, 14),
    };
    return t;
}

DialogTemplate about() {
    // Takes the about picture's size when it opens; the template size stands without it.
    DialogTemplate t{"", 0, 0, 319, 238, DS_MODALFRAME, "MS Sans Serif", 8, {}};
    // The version text is right-aligned in a box ending at 250 + 67 = 317 of 319 units, so a
    // longer text grows to the left and keeps its margin.
    t.controls = {
        defPushButton(IDOK, "OK", 134, 214, 51, 16),
        label(1016, "Version", 250, 222, 67, 8, CTL_RIGHT),
    };
    return t;
}

DialogTemplate help() {
    DialogTemplate t{"Demo Help", 0, 0, 231, 167, CAPTIONED | DS_CENTER, "MS Sans Serif", 8, {}};
    // Screen order comes from the top values, not from the list: the text on controlling a plane
    // is listed last but stands first, at 7. The blocks are packed closely, 7 + 34 = 41 before the
    // next at 48 and 48 + 21 = 69 before 75, so a text that needs another line means moving those
    // below it.
    t.controls = {
        defPushButton(IDOK, "OK", 91, 144, 50, 14),
        label(-1, "To land a plane at an airport, line up the plane so it is facing the runway cone and lower its "
                  "altitude to 1K ft.",
              7, 48, 217, 21),
        label(-1, "To exit a plane at a VOR, raise its altitude to 10K ft., then fly over the VOR circle. You can use "
                  "the DIRECT to VOR setting to make this easier.",
              7, 75, 217, 27),
        label(-1, "To advance the clock faster than normal, click on the face of the clock.", 7, 112, 217, 19),
        label(-1, "To control a plane, click with the left mouse button then set altitude, direction, etc. using the "
                  "control panel at the lower right. Click the EXEC button to finalize your orders. You can also "
                  "right-click on a plane to issue single commands.",
              7, 7, 211, 34),
    };
    return t;
}

}  // namespace

// An unknown id gives a default template with no controls rather than an error, so the caller has
// to tell the two apart. A new dialog needs both a builder and a case here.
DialogTemplate loadDialogTemplate(int id) {
    switch (id) {
        case DIALOG_NEW_GAME: return newGame();
        case DIALOG_CHOOSE_AIRPORT: return chooseAirport();
        case DIALOG_CUSTOM_SKILL: return customSkill();
        case DIALOG_SCHEDULE: return schedule();
        case DIALOG_HIGH_SCORES: return highScores();
        case DIALOG_ABOUT: return about();
        case DIALOG_HELP: return help();
        case DIALOG_DEBRIEF: return debrief();
        default: return {};
    }
}
