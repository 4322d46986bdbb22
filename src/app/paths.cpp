/*
 * Turns the command line and the executable's place into the folders and files of a run.
 * parseCommandLine gives the options, findDataFolder settles the data folder, and placePlayerFiles
 * uses that folder to decide where options and scores are kept, making and filling the player's
 * own folders when the game folder will not do. An empty path means that no home folder was found;
 * it passes through canWriteFile as not writable and ends up in the text of unwritableWarning.
 */
#include "app/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

PlayerFiles playerFiles;

const char* const usageText =
    "Usage: quorvan [OPTION]...\n"
    "An air-traffic-control game: keep the planes of your terminal area apart, land the\n"
    "arrivals, clear the departures and send the overflights out at 10,000 ft.\n"
    "\n"
    "  /NOSPLASH, --nosplash  start without the opening splash screen\n"
    "  --windowed             play this run in a window (the saved option is kept)\n"
    "  --fullscreen           play this run full screen (the saved option is kept)\n"
    "  --data DIR             play with the game data in DIR\n"
    "  --demo                 let the computer controller play a shift at once\n"
    "  --replay FILE          play a shift log back (keys 1..4: 1x, 2x, 4x, 8x)\n"
    "  --hear FILE.wav [--airport FILE.apt] [--calls SIGN,...]\n"
    "                         hear one spoken order and print it, without a screen\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "A game folder that can be written keeps its options (named after the executable) and\n"
    "hiscore.dat beside the executable. Otherwise the options are kept in\n"
    "$XDG_CONFIG_HOME/quorvan/quorvan.ini (~/.config) and the high scores in\n"
    "$XDG_DATA_HOME/quorvan/hiscore.dat (~/.local/share).\n";

namespace {

constexpr const char* APP_FOLDER = "quorvan/";
// The name used in the player's folder is fixed, while the file beside the executable takes its
// name from the executable through iniPathFor.
constexpr const char* OPTIONS_NAME = "quorvan.ini";
constexpr const char* SCORES_NAME = "hiscore.dat";

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be looked
// up does not.
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty string becomes "/", the root, which is why userFolder tests for an empty home before
// calling this.
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// $VAR/quorvan/ when VAR holds an absolute path, else HOME/fallback/quorvan/.
std::string userFolder(const char* variable, const char* underHome) {
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') return withSlash(set) + APP_FOLDER;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
    if (home.empty()) return "";
    return withSlash(home) + underHome + "/" + APP_FOLDER;
}

// Makes the folder and the missing ones above it, private to the player as the user
// folders should be. True when it is there at the end.
bool makeFolders(const std::string& folder) {
    // The search starts at 1 to step over the root's slash, and each later slash ends one folder
    // to make: "/a/b/" makes "/a", then "/a/b". The last folder is made only because the path ends
    // in "/".
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir gives when a plain file has the name, so the result is checked
    // here.
    return isFolder(folder);
}

// Puts a copy of `from` at `to` when `to` is missing: written whole to a new file and
// renamed into place, so a half copy never stands as the player's file.
void copyWhenMissing(const std::string& from, const std::string& to) {
    struct stat st;
    // lstat does not follow links, so even a link that points nowhere counts as the player's file
    // and is left alone. An error other than "not there" also stops the copy.
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) return;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    const std::string temp = to + ".new";
    ::unlink(temp.c_str());
    // O_EXCL insists on a new file, so a leftover from an interrupted copy has to be unlinked
    // first.
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    char buffer[16 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file and a good copy; a negative count is a read error and
            // spoils it.
            ok = n == 0;
            break;
        }
        // write may take less than it was offered: if 10000 of 16384 bytes go out, the next round
        // offers the remaining 6384.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) ok = false;
            else done += w;
        }
    }
    ::close(in);
    // The bytes are flushed before the rename, so that the final name is not given to contents
    // that have yet to reach the disk.
    if (out >= 0) ok = ::fsync(out) == 0 && ::close(out) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), to.c_str()) != 0) ::unlink(temp.c_str());
}

// The file's place in the player's folder, made ready: the folder made, the game's own
// copy put there on first use.
std::string inUserFolder(const std::string& folder, const char* name, const std::string& firstCopy) {
    if (folder.empty()) return "";
    const std::string path = folder + name;
    // A failure to make the folder or the copy is not reported here; the path is returned anyway
    // and placePlayerFiles tests it with canWriteFile.
    if (makeFolders(folder) && !firstCopy.empty()) copyWhenMissing(firstCopy, path);
    return path;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// For "/opt/v1.2/quorvan" the last dot is at 7 and the name starts at 10, so the dot belongs to a
// folder and ".ini" is appended. "/opt/quorvan.bin" gives "/opt/quorvan.ini".
std::string iniPathFor(const std::string& exePath) {
    size_t slash = exePath.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = exePath.find_last_of('.');
    // A leading dot names a hidden file rather than starting an extension.
    if (dot == std::string::npos || dot <= nameStart) return exePath + ".ini";
    return exePath.substr(0, dot) + ".ini";
}

// The slash is kept, so "/a/b" gives "/a/"; a bare file name lies in the current folder, "./".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string executablePath(const char* argv0) {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    if (argv0) {
        char* real = ::realpath(argv0, nullptr);
        if (real) {
            std::string s = real;
            std::free(real);
            return s;
        }
        return argv0;
    }
    return "quorvan";
}

bool wantsNoSplash(const std::string& commandLine) {
    return strcasecmp(commandLine.c_str(), "/NOSPLASH") == 0 ||
           strcasecmp(commandLine.c_str(), "--nosplash") == 0;
}

// Stops at the first error, leaving the arguments after it unread; what was set before it stays
// set.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& a = args[i];
        // --replay and --data swallow the next argument by advancing i, even when it looks like an
        // option. Their forms with a value are tested before the bare ones, which are errors.
        // "--data=" is 7 characters long, so a longer argument has a folder after it.
        if (a == "--help" || a == "-h") line.help = true;
        else if (a == "--version") line.version = true;
        else if (wantsNoSplash(a)) line.noSplash = true;
        else if (a == "--windowed") line.windowed = 1;
        else if (a == "--fullscreen") line.windowed = 0;
        else if (a == "--replay" && i + 1 < args.size() && !args[i + 1].empty()) line.replayFile = args[++i];
        else if (a == "--replay") line.error = "--replay needs a shift log";
        else if (a == "--demo" || strcasecmp(a.c_str(), "/DEMO") == 0) line.demo = true;
        else if (a == "--data" && i + 1 < args.size() && !args[i + 1].empty()) line.dataFolder = args[++i];
        else if (a.rfind("--data=", 0) == 0 && a.size() > 7) line.dataFolder = a.substr(7);
        else if (a == "--data" || a == "--data=") line.error = "--data needs a folder";
        else line.error = "unknown option '" + a + "'";
    }
    return line;
}

// The "apt" folder alone decides; what is in it is not looked at.
bool holdsGameData(const std::string& folder) { return isFolder(withSlash(folder) + "apt"); }

std::string findDataFolder(const std::string& exeFolder, const std::string& chosen) {
    // A chosen folder is taken without a check, so a wrong one is not quietly replaced by another.
    if (!chosen.empty()) return withSlash(chosen);
    const std::string beside = withSlash(exeFolder);
    if (holdsGameData(beside)) return beside;
    const std::string installed = beside + QV_INSTALLED_DATA;
    if (holdsGameData(installed)) {
        // The shorter name reads better in messages; the folder is the same.
        char* real = ::realpath(installed.c_str(), nullptr);
        // When the path cannot be resolved the unshortened one serves. withSlash makes its own
        // copy, so the buffer can be freed next.
        std::string found = real ? withSlash(real) : installed;
        std::free(real);
        return found;
    }
    return beside;
}

std::string userConfigFolder() { return userFolder("XDG_CONFIG_HOME", ".config"); }
std::string userDataFolder() { return userFolder("XDG_DATA_HOME", ".local/share"); }

bool canWriteFile(const std::string& path) {
    // The empty path has to be caught first: folderOf would turn it into "./" and the current
    // folder would be judged instead.
    if (path.empty() || ::access(folderOf(path).c_str(), W_OK) != 0) return false;
    return !exists(path) || ::access(path.c_str(), W_OK) == 0;
}

// Options and scores are placed separately, so one may stay in the game folder while the other
// moves. For /usr/bin/quorvan with its data in /usr/share/quorvan/ and no apt folder in /usr/bin,
// both go to the player's folders: the options start with no copy, the scores from the shipped
// table.
PlayerFiles placePlayerFiles(const std::string& exePath, const std::string& dataFolder) {
    PlayerFiles files;
    const std::string exeFolder = withSlash(folderOf(exePath));
    // Played from the game folder's own data; a --data folder elsewhere is only read.
    const bool portable = withSlash(dataFolder) == exeFolder;
    // The executable's folder is a game folder (even when --data points elsewhere).
    const bool gameFolder = portable || holdsGameData(exeFolder);

    const std::string besideExe = iniPathFor(exePath);
    // Being writable is not enough: without the gameFolder test, a player with rights to a system
    // folder would get an options file there.
    if (gameFolder && canWriteFile(besideExe)) {
        files.options = besideExe;
    } else {
        // A read-only game folder's options are where the player's own begin.
        files.options = inUserFolder(userConfigFolder(), OPTIONS_NAME, gameFolder && exists(besideExe) ? besideExe : "");
    }
    // Tested after inUserFolder has run, because a folder not yet made would count as not
    // writable.
    files.optionsWritable = canWriteFile(files.options);

    const std::string shipped = withSlash(dataFolder) + SCORES_NAME;
    // Asks for portable rather than gameFolder, so a --data folder elsewhere is not written to
    // even when it could be.
    files.highScoresBeside = portable && canWriteFile(shipped);
    files.highScores = files.highScoresBeside ? shipped : inUserFolder(userDataFolder(), SCORES_NAME, shipped);
    files.highScoresWritable = canWriteFile(files.highScores);
    return files;
}

std::string unwritableWarning(const PlayerFiles& files) {
    // An empty path would leave a gap in the sentence, so words stand in for it.
    auto where = [](const std::string& path) { return path.empty() ? std::string("(no home folder)") : path; };
    std::string text;
    if (!files.optionsWritable) text += "Your options cannot be saved to " + where(files.options) + ".\n";
    if (!files.highScoresWritable) text += "Your high scores cannot be saved to " + where(files.highScores) + ".\n";
    if (text.empty()) return text;
    return text + "\nNeither the game folder nor your own folders can be written: changes you make while "
                  "playing will be lost when the game ends.";
}
