/*
 * Builds, anew on each call, a 240 by 160 dialog template holding radio buttons, check boxes, an
 * edit field, a list box, labels and push buttons, most with an S_ id to look them up by.
 */
#pragma once
// A dialog with one of every kind of control, laid out like the game's own dialogs.
#include "platform/controls/dialog.h"

// The two plain labels share the id -1, and OK and Cancel use 1 and 2 directly in the template.
enum SamplerIds {
    S_EASY = 1000,
    S_NORMAL = 1001,
    S_HARD = 1002,
    S_AIRPORT = 1006,
    S_LIST = 1007,
    S_NAME = 1010,
    S_CLOUDS = 1017,
    S_LOCKED = 1018,
    S_TALL = 1020,
};

inline ui::DialogTemplate samplerTemplate() {
    using namespace ui;
    DialogTemplate t;
    t.caption = "Control Sampler";
    t.cx = 240;
    t.cy = 160;
    t.style = DS_MODALFRAME | DS_CAPTION | DS_SYSMENU | DS_CENTER;
    // CTL_GROUP marks the first radio button and the first control after the last one, which sets
    // the three apart as one group.
    t.controls = {
        groupBox("Skill", 5, 5, 70, 60),
        radioButton(S_EASY, "&Easy", 12, 16, 50, 10, CTL_GROUP),
        radioButton(S_NORMAL, "&Normal", 12, 30, 50, 10),
        radioButton(S_HARD, "&Hard", 12, 44, 50, 10),
        groupBox("Controller", 80, 5, 135, 32, CTL_GROUP),
        editField(S_NAME, 88, 17, 118, 12),
        label(S_AIRPORT, "None Selected", 80, 41, 135, 12, CTL_SUNKEN),
        checkBox(S_CLOUDS, "Random Cloud Cover", 8, 70, 100, 10),
        checkBox(S_LOCKED, "Direct Course on Entry", 8, 84, 100, 10, CTL_DISABLED),
        listBox(S_LIST, 115, 56, 100, 62, CTL_VSCROLL | CTL_NOTIFY | CTL_SORT | CTL_TABSTOPS),
        label(-1, "Centred label", 8, 100, 100, 8, CTL_CENTER),
        label(-1, "Right label", 8, 110, 100, 8, CTL_RIGHT),
        defPushButton(1, "OK", 65, 138, 45, 14),
        pushButton(2, "Cancel", 120, 138, 45, 14),
        pushButton(S_TALL, "E\rX\rE\rC", 222, 56, 10, 44, CTL_MULTILINE),
    };
    return t;
}
