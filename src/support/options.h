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

// One section of an options file, read once: the values of the keys asked for (the first
// line of a key wins; section and key names match without regard to case). readOptions
// reads its 18 keys from one of these, so a large file is gone through only once.
class ProfileSection {
public:
    // The text of `key`; false when the file, section or key was missing or not asked for.
    bool find(const std::string& key, std::string& value) const;
    // The profile-file integer read of `key`: the leading decimal number of its value
    // (optionally signed; no number reads as 0) clamped to the int range, else `fallback`.
    int intValue(const std::string& key, int fallback) const;

private:
    friend ProfileSection readProfileSection(const std::string&, const std::string&,
                                             const std::vector<std::string>&);
    std::vector<std::pair<std::string, std::string>> values;
};
// Reads `section` of the file once, keeping the values of the `keys` it finds.
ProfileSection readProfileSection(const std::string& iniPath, const std::string& section,
                                  const std::vector<std::string>& keys);

// The leading decimal number of a profile value, clamped to the int range (the profile-file
// integer read of one value).
int profileInt(const std::string& value);

// One key read on its own: an integer (see ProfileSection::intValue) or its text, or
// `fallback` when the file, section or key is missing. The New Game dialog's [Game] keys.
int readProfileInt(const std::string& iniPath, const std::string& section, const std::string& key,
                   int fallback);
std::string readProfileString(const std::string& iniPath, const std::string& section,
                              const std::string& key, const std::string& fallback);

// Sets keys of one section (adding the section or keys as needed) and keeps every other
// line. Written to a new file beside the real one (through a symbolic link to where it
// points), given the old file's mode, and renamed over it, so a crash never leaves half a
// file. A file that cannot be read or written, a full disk or a file-size limit is a failed
// write: false, and the old file stays as it was.
using ProfileKeys = std::vector<std::pair<std::string, std::string>>;
bool writeProfileKeys(const std::string& iniPath, const std::string& section, const ProfileKeys& keys);
bool writeProfileString(const std::string& iniPath, const std::string& section,
                        const std::string& key, const std::string& value);

// The [Game] name as the New Game dialog shows and stores it: lower case, first letter upper.
std::string normaliseName(const std::string& name);
