#pragma once
// The player's options: plain globals read by the parts that use them, read once from
// the options file at start-up and written back once at exit (app/options.h), and the
// profile-file routines that read and write that file. Flags: 0 off, else on.
#include <string>
#include <utility>
#include <vector>

extern int AutoSelect;     // select every new plane on the radar at once
extern int ShowGrid;       // dots at the grid cells of the radar background
extern int Music;          // background music
extern int Effects;        // sound effects
extern int Voice;          // pilot voices
extern int Resolution;     // 2: 800 x 600, 3: 1024 x 768, else chosen from the desktop
extern int SingleSound;    // -1: every plane its own voice; N: every plane voice folder pcmN
extern int ShowRoutes;     // planned routes on the radar
extern int MapDetails;     // the airport picture on the radar (else black)
extern int StormTrak;      // storm clouds outside Easy, and +300 bonus
extern int RadarSweep;     // the rotating sweep
extern int Windowed;       // 1: a window on the desktop, 0: full screen
extern int AirportSelect;  // index of the chosen airport in the sorted catalogue
extern int DirectEntry;    // edge entries fly direct to their destination, and -100 bonus
extern int CustomSkill;    // kept in the file only
extern int CustomPlanes;   // planes of the Custom level
extern int CustomSched;    // shift length of the Custom level, game seconds
extern int CustomBonus;    // bonus points of the Custom level

// readOptions / writeOptions / resetOptions live with the program (app/options.h).

// The profile-file integer read: the leading decimal number of the value, else `fallback`.
int readProfileInt(const std::string& iniPath, const std::string& section, const std::string& key,
                   int fallback);
// The text of a key, or `fallback` when the file, section or key is missing.
std::string readProfileString(const std::string& iniPath, const std::string& section,
                              const std::string& key, const std::string& fallback);
// Sets keys of one section (adding the section or keys as needed) and keeps every other
// line. Written to a new file renamed over the old one, so a crash never leaves half a
// file. Returns false when the file could not be written.
using ProfileKeys = std::vector<std::pair<std::string, std::string>>;
bool writeProfileKeys(const std::string& iniPath, const std::string& section, const ProfileKeys& keys);
bool writeProfileString(const std::string& iniPath, const std::string& section,
                        const std::string& key, const std::string& value);

// The [Game] name as the New Game dialog shows and stores it: lower case, first letter upper.
std::string normaliseName(const std::string& name);
