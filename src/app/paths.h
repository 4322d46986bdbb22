#pragma once
// Where the program lives and what it writes: its data folder (the program folder), its
// options file and its high-score table, and the command line that can change them.
//
// A portable game folder (the executable with its data beside it) keeps the options file
// beside the executable, named after it, and hiscore.dat beside the data, each as long as
// it can be written there. An installed game (data in ../share/quorvan), or a file that
// cannot be written in the game folder, lives in the player's own folders instead:
// $XDG_CONFIG_HOME/quorvan/quorvan.ini and $XDG_DATA_HOME/quorvan/hiscore.dat. A --data
// folder is only read: its scores are the player's own copy.
#include <string>
#include <vector>

// The options file of an executable: its path with the extension of the file name
// replaced by ".ini", or ".ini" appended when the file name has none. A dot in a
// folder name never cuts the path.
std::string iniPathFor(const std::string& exePath);

// The folder of a path, ending in "/".
std::string folderOf(const std::string& path);

// The running executable's full path (from /proc/self/exe; argv0 as a fallback).
std::string executablePath(const char* argv0);

// True when the command line asks to skip the splash: exactly "/NOSPLASH" or
// "--nosplash", in any case, and nothing else.
bool wantsNoSplash(const std::string& commandLine);

// What the command line asked for. quorvanMain parses argv with parseCommandLine.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool noSplash = false;
    int windowed = -1;       // -1: the saved option; 1: --windowed; 0: --fullscreen
    bool demo = false;       // --demo: the computer controller plays at once
    std::string replayFile;  // --replay FILE: a shift log played back
    std::string dataFolder;  // --data DIR; empty: found from the executable
    std::string error;       // not empty: what was wrong (the game must not start)
};
// Reads the arguments (without argv[0]): --help (-h), --version, --nosplash or /NOSPLASH
// (any case), --windowed, --fullscreen, --demo, --data DIR (or --data=DIR). Anything else, or
// --data without a folder, sets `error`; the last of --windowed and --fullscreen wins.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text --help prints, and an unknown option prints on standard error.
extern const char* const usageText;

// True when the folder holds the game's data (its airports folder).
bool holdsGameData(const std::string& folder);

// The data folder, ending in "/": `chosen` (--data) when given; else the executable's
// folder when the data is beside it; else ../share/quorvan/ beside that folder when the
// data is there (an installed game); else the executable's folder, whose missing files
// the game then names. Called once at start-up to set programFolder.
std::string findDataFolder(const std::string& exeFolder, const std::string& chosen);

// The player's own folders for the game, ending in "/": $XDG_CONFIG_HOME/quorvan/ and
// $XDG_DATA_HOME/quorvan/ (a relative setting is ignored; the defaults are ~/.config and
// ~/.local/share). Empty when there is no home folder either.
std::string userConfigFolder();
std::string userDataFolder();

// True when the file can be written where it is: its folder can be written and so can
// the file, when it exists.
bool canWriteFile(const std::string& path);

// Where this run keeps the files it writes.
struct PlayerFiles {
    std::string options;     // the options file
    std::string highScores;  // hiscore.dat
    // True when hiscore.dat is the one in the program folder (dataPath follows that folder).
    bool highScoresBeside = true;
    bool optionsWritable = false;
    bool highScoresWritable = false;
};
// Chooses, once at start-up, where the options and the high scores live (see the top of
// this file). Going to the player's folders makes them (mode 0700) and copies there, when
// missing, the game folder's options file (when it has one) and the shipped hiscore.dat.
PlayerFiles placePlayerFiles(const std::string& exePath, const std::string& dataFolder);

// The files this run writes, set by startUp (the high-score table asks highScorePath).
extern PlayerFiles playerFiles;

// What to tell the player once when the options or the scores cannot be kept; empty when
// both can. Shown by startUp in a message box.
std::string unwritableWarning(const PlayerFiles& files);
