/*
 * Loads the option globals from the [Options] section and saves them again, using tables of keys
 * and pointers. readOptions and resetOptions walk readOrder, while writeOptions walks writeOrder
 * and writeKeys side by side. CustomBonus stands outside readOrder because its default is computed
 * from two other options. A window mode chosen for one run is laid over Windowed by
 * setWindowedForRun, which must come after readOptions, since reading clears the override.
 */
#include "app/options.h"

#include "app/attract.h"
#include "app/spoken_orders.h"
#include "dialogs/debrief.h"
#include "displays/palette.h"
#include "sim/airspace.h"
#include "support/options.h"

namespace {

struct IntOption {
    const char* key;
    int* value;
    int fallback;
};

// The order in which the keys are read.
const IntOption readOrder[] = {
    {"AutoSelect", &AutoSelect, 0},   {"ShowGrid", &ShowGrid, 0},       {"Music", &Music, 1},
    {"Effects", &Effects, 1},         {"Voice", &Voice, 1},             {"Resolution", &Resolution, 0},
    {"SingleSound", &SingleSound, -1}, {"ShowRoutes", &ShowRoutes, 1},  {"MapDetails", &MapDetails, 1},
    {"StormTrak", &StormTrak, 1},     {"RadarSweep", &RadarSweep, 1},   {"Windowed", &Windowed, 0},
    {"AirportSelect", &AirportSelect, 0}, {"DirectEntry", &DirectEntry, 1},
    {"CustomSkill", &CustomSkill, 1}, {"CustomPlanes", &CustomPlanes, 25},
    {"CustomSched", &CustomSched, 2100},
    {"ColourSafe", &ColourSafe, 0}, {"AttractMode", &AttractMode, 1}, {"Debrief", &Debrief, 1},
    {"VoiceOrders", &VoiceOrders, 0},
};

// The order in which they are written back.
int* const writeOrder[] = {&AutoSelect, &ShowGrid,     &Music,       &Effects,    &Voice,
                           &Resolution, &CustomSkill,  &CustomPlanes, &CustomSched, &CustomBonus,
                           &ShowRoutes, &MapDetails,   &StormTrak,   &RadarSweep, &Windowed,
                           &AirportSelect, &DirectEntry, &ColourSafe, &AttractMode, &Debrief,
                           &VoiceOrders};
// Entry i is the key of the global at entry i of writeOrder, so a new option goes to the same
// place in both. The assertion below compares lengths alone: two swapped entries would pass it and
// save values under each other's keys.
const char* const writeKeys[] = {"AutoSelect", "ShowGrid",     "Music",        "Effects",
                                 "Voice",      "Resolution",   "CustomSkill",  "CustomPlanes",
                                 "CustomSched", "CustomBonus", "ShowRoutes",   "MapDetails",
                                 "StormTrak",  "RadarSweep",   "Windowed",     "AirportSelect",
                                 "DirectEntry", "ColourSafe", "AttractMode", "Debrief", "VoiceOrders"};
static_assert(std::size(writeOrder) == 21 && std::size(writeKeys) == 21);

// The command line's choice for this run (-1: none) and the file's own Windowed under it.
int windowedForRun = -1;
int savedWindowed = 0;

}  // namespace

void resetOptions() {
    for (const IntOption& o : readOrder) *o.value = o.fallback;
    CustomBonus = bonusFor(CustomPlanes, CustomSched);
}

void readOptions(const std::string& iniPath) {
    // The file is gone through once for all the keys.
    std::vector<std::string> keys;
    for (const IntOption& o : readOrder) keys.emplace_back(o.key);
    keys.emplace_back("CustomBonus");
    const ProfileSection options = readProfileSection(iniPath, "Options", keys);
    for (const IntOption& o : readOrder) *o.value = options.intValue(o.key, o.fallback);
    // Comes after the loop because the fallback needs CustomPlanes and CustomSched as read: with
    // only CustomPlanes=40 in the file it is bonusFor(40, 2100).
    CustomBonus = options.intValue("CustomBonus", bonusFor(CustomPlanes, CustomSched));
    windowedForRun = -1;
}

void setWindowedForRun(int windowed) {
    // Saved on the first override only; a second call would otherwise take the first one's value
    // for the file's own.
    if (windowedForRun < 0) savedWindowed = Windowed;
    windowedForRun = windowed;
    if (windowed >= 0) Windowed = windowed;
    else Windowed = savedWindowed;
}

bool writeOptions(const std::string& iniPath) {
    ProfileKeys keys;
    for (size_t i = 0; i < std::size(writeOrder); ++i) {
        // With Windowed=0 in the file and an override of 1, an untouched Windowed is still 1 at
        // the end and 0 is written back.
        int value = *writeOrder[i];
        // A run the command line made windowed or full screen leaves the saved choice alone,
        // unless the player switched during the run.
        if (writeOrder[i] == &Windowed && windowedForRun >= 0 && Windowed == windowedForRun) value = savedWindowed;
        keys.emplace_back(writeKeys[i], std::to_string(value));
    }
    return writeProfileKeys(iniPath, "Options", keys);
}
