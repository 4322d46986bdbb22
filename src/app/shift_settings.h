#pragma once
// The player's options as the rules and the voices may use them: every number from the
// options file is limited at the point of use to what its dialog or folder allows, while
// the option itself (and so the file) keeps the value it was given.
#include "sim/settings.h"

// What the Custom Skill dialog allows.
constexpr int MIN_CUSTOM_PLANES = 1, MAX_CUSTOM_PLANES = 99;
constexpr int MIN_CUSTOM_SCHED = 60, MAX_CUSTOM_SCHED = 7200;  // game seconds: 1 to 120 minutes

// The largest bonus the bonus formula gives for a Custom level within those limits.
int maxCustomBonus();

// The rules' settings for a shift at the game's screen width, from AutoSelect, StormTrak,
// DirectEntry and the Custom options (each Custom number limited as above; the bonus to
// 0..maxCustomBonus()). Called by the New Game command before loadAirport and newShift.
SimSettings shiftSettings();

// The voice folder every plane speaks from for SingleSound = `option`: the option when
// folder pcmN exists among the `voiceFolders` counted at start, else -1 (every plane its
// own voice). Called each time a phrase is spoken.
int singleSoundFolder(int option, int voiceFolders);
