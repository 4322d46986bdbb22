#pragma once
// The program's dialog templates: 114 New Game, 115 Choose Airport, 134 Custom Skill Level
// Setup, 117 Schedule, 155 high scores, 133 About, 157 Demo Help, 158 Debrief. Each dialog's own module
// runs its template with ui::dialogBox.
#include "platform/controls/dialog.h"

enum : int {
    DIALOG_NEW_GAME = 114,
    DIALOG_CHOOSE_AIRPORT = 115,
    DIALOG_SCHEDULE = 117,
    DIALOG_ABOUT = 133,
    DIALOG_CUSTOM_SKILL = 134,
    DIALOG_HIGH_SCORES = 155,
    DIALOG_HELP = 157,
    DIALOG_DEBRIEF = 158,
};

// A copy of dialog template `id`; a template with no controls for an unknown id.
ui::DialogTemplate loadDialogTemplate(int id);
