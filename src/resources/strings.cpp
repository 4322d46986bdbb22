// The numbered string table, declared by support (support/messages.h) so that its
// message formatter can read it without including resources/.
#include "support/messages.h"

#include <map>

namespace {

// Texts are Windows-1252 bytes, kept exactly as the game shows them.
const std::map<int, const char*>& table() {
    // Built on the first call and then kept, so a lookup made while other files' globals are still
    // being set up finds a complete table. The numbers have gaps (6, 7, 15, 33 and 34 have no
    // text), which a map allows without filler entries. The placeholders stand in the order their
    // values are filled in, so a reworded text must keep them in step with what its callers pass.
    static const std::map<int, const char*> texts = {
        {1, "Can't open the file %s. Please re-install."},
        {2, "Display Mode failed to switch from 256 colors. Perhaps DirectX is not installed on your system, or your video driver is too old."},
        {3, "Not enough memory. Tried to allocate %l bytes and received a failure. Close down some apps or adjust your Windows swap file settings."},
        {4, "File read failed. Tried to read %ld bytes from %s and could only read %ld bytes. Try re-installing. Something is seriously wrong here."},
        {5, "Are you sure you want to quit the game in progress?"},
        {8, "%s request departure at %s"},
        {9, "%s entering airspace, proceeding to %s"},
        {10, "Tower, %s is waiting at %s for departure"},
        {11, "%s, we're still waiting for departure at %s"},
        {12, "%s, we need immediate departure at %s"},
        {13, "%s, missed approach at %s- altitude too high"},
        {14, "%s, missed approach at %s- incorrect heading"},
        {16, "%s, leaving airspace at %s- good day"},
        {17, "%s is landing at %s, good day"},
        {18, "%s, Emergency! Near miss with %s"},
        {19, "%s has been lost "},
        {20, "DirectSound failed to initialize. Either another application is using it, your sound hardware is not supported, or you do not have DirectX installed on your computer."},
        {21, "%s\r\nFOR IMMEDIATE RELEASE"},
        {22, "You must restart QUORVAN in order for resolution changes to take effect. Do you want to exit QUORVAN now?"},
        {23, "Washington, DC : A mid-air collision occured today over the %s terminal control facility involving two jet liners. %s and %s collided head-on at an altitude of %d feet."},
        {24, "Air Traffic Controller %s was on duty at the time, and was solely responsible for the accident. FAA officials have launched a full investigation with possible criminal charges pending against %s.\r\n\r\n\r\n##### End of Release"},
        {25, "%s, cannot exit to  %s VOR- altitude too low"},
        {26, "%s's score so far: %d"},
        {27, "Please enter name."},
        {28, "Can't open the file %s for writing. Please re-install."},
        {29, "File write failed. Tried to write %ld bytes from %s and could only write %ld bytes. Try re-installing. Something is seriously wrong here. "},
        {30, "Game Over.   Score: %d out of a possible %d "},
        {31, "Welcome %s-  First plane arrives at %02d:%02d"},
        {32, "%s is too close to %s for a direct VOR course"},
        {35, "Sound hardware is already in use.\n QUORVAN is still playable, but no sound will be heard. To hear game sounds, shutdown all other applications that can play sounds, then restart QUORVAN. "},
        {36, "Can't find or load any airports. Make sure APT files are located in the 'apt' folder."},
        {37, "The total number of planes must be between 1 and 99."},
        {38, "Shift length must be between 1 and 120 minutes."},
        {39, "Are you sure you want to permanently delete all of the high scores?"},
        {40, "There are too many planes for the shift time.\nEither decrease the number of planes or increase the number of minutes in the shift.\nAs a general rule, you can't have more than 4 planes per minute of shift time."},
        {41, "You must restart QUORVAN in order for the full screen option to take effect. Do you want to exit QUORVAN now?"},
        {42, "The '%s' apt file (%s) is incomplete and cannot be used by Quorvan. This file requires further editing with the Fieldsmith before it can be used."},
        {43, "Your video color resolution is too low to work with Quorvan in the non-full screen mode. You will have to go to the options menu and switch to Full Screen mode in order to have the proper colors."},
        {44, "Please select an airport by clicking the CHOOSE button."},
    };
    // Hands out a reference to the one table, so a lookup copies none of it. It is const, so no
    // lookup can add an entry.
    return texts;
}

}  // namespace

// Returns the raw text with its placeholders unfilled: 26 gives "%s's score so far: %d" as it
// stands. The result is a fresh string that the caller owns and may change without touching the
// table.
std::string stringTableText(int number) {
    // find is used because indexing a map inserts a missing key, which a const map does not
    // permit. Both calls to table() return the same map, so the iterator may be compared with its
    // end.
    auto it = table().find(number);
    // A number in a gap, such as 15, reaches the end and gives an empty string, with no error
    // raised. No entry is itself empty, so an empty result means that the number has no text.
    return it == table().end() ? std::string() : std::string(it->second);
}
