#include "app/shift_settings.h"

#include <algorithm>

#include "sim/airspace.h"
#include "support/globals.h"
#include "support/options.h"

// The bonus grows with planes per second, and the formula pays nothing below 600 s: the
// most planes in the shortest paying shift give the most.
int maxCustomBonus() { return bonusFor(MAX_CUSTOM_PLANES, 600); }

SimSettings shiftSettings() {
    SimSettings s;
    s.screenWidth = screenWidth;
    s.autoSelect = AutoSelect;
    s.stormTrak = StormTrak;
    s.directEntry = DirectEntry;
    s.customPlanes = std::clamp(CustomPlanes, MIN_CUSTOM_PLANES, MAX_CUSTOM_PLANES);
    s.customSched = std::clamp(CustomSched, MIN_CUSTOM_SCHED, MAX_CUSTOM_SCHED);
    s.customBonus = std::clamp(CustomBonus, 0, maxCustomBonus());
    return s;
}

int singleSoundFolder(int option, int voiceFolders) {
    return option >= 0 && option < voiceFolders ? option : -1;
}
