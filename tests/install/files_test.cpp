// Where the game finds its data and keeps what it writes, and the command line that can
// change them for one run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "support/options.h"
#include "ui_main/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own.
struct Scratch : ScratchFolder {
    explicit Scratch(const char* name) : ScratchFolder("qv-install", name) {}
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces a file that is already there, and makes missing parent folders first because an output
// stream does not create them.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text can be read back as soon as the function returns.
    std::ofstream(p, std::ios::binary) << text;
}

unsigned modeOf(const fs::path& p) {
    // Zeroed first, so that a path `stat` cannot find yields mode 0, which no test here expects.
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type and keeps the permission bits: a folder's 040700 becomes 0700.
    return st.st_mode & 07777;
}

// A game folder: the executable's place, an airports folder and the shipped table.
void makeGameFolder(const fs::path& folder) {
    fs::create_directories(folder / "apt");
    // The table's bytes are given by count, since a literal of zero bytes would end at the first
    // one. Tests that check a copied table compare all 1040.
    write(folder / "hiscore.dat", std::string(1040, '\0'));
}

// Runs placePlayerFiles as a user whom a folder's mode binds: root writes everywhere, so
// as root the choice is made in a child that has become nobody (which the folders the test
// gives it belong to). The files chosen, as "options|highScores|optionsWritable|scoresWritable".
std::string placeAsPlainUser(const std::string& exe, const std::string& data, const std::vector<fs::path>& owned) {
    // The child works on its own copy of memory, so its answer has to come back through a pipe.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // A run that is not root is already bound by the folder modes and keeps its user.
        if (::geteuid() == 0) {
            // Ownership has to change while the child is still root. Only the listed paths
            // themselves change hands, not what they contain.
            for (const fs::path& p : owned) ::chown(p.c_str(), 65534, 65534);
            // The group goes first: once the user has changed, the process no longer has the right
            // to change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        }
        const PlayerFiles f = placePlayerFiles(exe, data);
        // The warning travels as a fifth and last field, so its free text cannot disturb the ones
        // before it. With both files writable and no warning the string ends in "|1|1|".
        const std::string out = f.options + "|" + f.highScores + "|" + std::to_string(f.optionsWritable) + "|" +
                                std::to_string(f.highScoresWritable) + "|" + unwritableWarning(f);
        // A short write counts as a failure and gives exit code 4. `_exit` ends the child without
        // running exit handlers or flushing the output buffers it copied from the test program.
        const bool sent = ::write(pipeEnds[1], out.data(), out.size()) == ssize_t(out.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    std::string got;
    char buffer[4096];
    // Reads until the pipe ends, which happens when the child exits, because the parent has closed
    // its own writing end. If that end were still open, this loop would never finish.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The number printed is the raw wait status: on Linux, exit code 3 (the child could not become
    // nobody) shows as 768.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    return got;
}

}  // namespace

TEST(CommandLine, ReadsEveryOptionAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        bool help, version, noSplash;
        // 1 for a window, 0 for full screen, -1 when the command line does not say.
        int windowed;
        const char* data;
        const char* error;  // a part of the error, "" for none
    };
    // The rows fix the spelling rules: the splash option takes "/" or "--" in any mix of cases but
    // not a single "-", while "--Windowed" is refused for its capital. Of two contradicting window
    // options the later one wins.
    const std::vector<Case> cases = {
        {{}, false, false, false, -1, "", ""},
        {{"--help"}, true, false, false, -1, "", ""},
        {{"-h"}, true, false, false, -1, "", ""},
        {{"--version"}, false, true, false, -1, "", ""},
        {{"/NOSPLASH"}, false, false, true, -1, "", ""},
        {{"/nosplash"}, false, false, true, -1, "", ""},
        {{"--NoSplash", "--windowed"}, false, false, true, 1, "", ""},
        {{"--windowed", "--fullscreen"}, false, false, false, 0, "", ""},
        {{"--fullscreen", "--windowed"}, false, false, false, 1, "", ""},
        {{"--data", "/opt/my data"}, false, false, false, -1, "/opt/my data", ""},
        {{"--data=rel/dir", "--nosplash"}, false, false, true, -1, "rel/dir", ""},
        {{"--data"}, false, false, false, -1, "", "--data needs a folder"},
        {{"--data="}, false, false, false, -1, "", "--data needs a folder"},
        {{"--data", ""}, false, false, false, -1, "", "--data needs a folder"},
        {{"--speed"}, false, false, false, -1, "", "unknown option '--speed'"},
        {{"/NOSPLASH", "now"}, false, false, true, -1, "", "unknown option 'now'"},
        {{"-nosplash"}, false, false, false, -1, "", "unknown option '-nosplash'"},
        {{"--Windowed"}, false, false, false, -1, "", "unknown option '--Windowed'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make an empty argument visible: {"--data", ""} is traced as [--data][].
        for (const std::string& a : c.args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.args);
        // A row with an error is judged by its message alone; its other columns are not compared.
        if (*c.error) {
            EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
            continue;
        }
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.noSplash, c.noSplash);
        EXPECT_EQ(line.windowed, c.windowed);
        EXPECT_EQ(line.dataFolder, c.data);
    }
}

TEST(DataFolder, BesideTheExecutableThenTheInstalledShareThenTheChosenOne) {
    Scratch s("data");
    const fs::path portable = s / "portable", prefix = s / "prefix", bare = s / "bare", chosen = s / "chosen";
    makeGameFolder(portable);
    makeGameFolder(prefix / "share" / "quorvan");
    // The bin folder starts empty, so the search from it has to go on to the share folder.
    fs::create_directories(prefix / "bin");
    fs::create_directories(bare);
    makeGameFolder(chosen);
    // The installed folder is expected in its resolved form. `canonical` throws for a path that
    // does not exist, so this has to follow the making of the folder.
    const std::string prefixData = fs::canonical(prefix / "share" / "quorvan").string() + "/";

    EXPECT_EQ(findDataFolder(portable.string() + "/", ""), portable.string() + "/");
    EXPECT_EQ(findDataFolder((prefix / "bin").string() + "/", ""), prefixData);
    // Nothing anywhere: the executable's folder, whose missing files the game names.
    EXPECT_EQ(findDataFolder(bare.string() + "/", ""), bare.string() + "/");
    // The player's choice wins even over data beside the executable.
    EXPECT_EQ(findDataFolder(portable.string() + "/", chosen.string()), chosen.string() + "/");
    // Data beside an installed executable is a game folder of its own and comes first.
    makeGameFolder(prefix / "bin");
    // The same call gave the share folder above; only the new data in bin changes the answer, so
    // the two checks cannot trade places.
    EXPECT_EQ(findDataFolder((prefix / "bin").string() + "/", ""), (prefix / "bin").string() + "/");
}

TEST(UserFolders, FollowTheXdgSettingsOrTheirDefaultsUnderHome) {
    {
        // One setting ends in a slash and the other does not; both must give a path with single
        // slashes.
        EnvSetting c("XDG_CONFIG_HOME", "/tmp/cfg"), d("XDG_DATA_HOME", "/tmp/data/"), h("HOME", "/home/ann");
        EXPECT_EQ(userConfigFolder(), "/tmp/cfg/quorvan/");
        EXPECT_EQ(userDataFolder(), "/tmp/data/quorvan/");
    }
    {
        // Unset, empty or relative settings are not to be used.
        EnvSetting c("XDG_CONFIG_HOME", std::nullopt), d("XDG_DATA_HOME", "relative/dir"), h("HOME", "/home/ann");
        EXPECT_EQ(userConfigFolder(), "/home/ann/.config/quorvan/");
        EXPECT_EQ(userDataFolder(), "/home/ann/.local/share/quorvan/");
        EnvSetting e("XDG_CONFIG_HOME", "");
        EXPECT_EQ(userConfigFolder(), "/home/ann/.config/quorvan/");
    }
}

// Members are initialised in the order they are declared: the scratch folder, the paths inside it,
// then the settings that hold those paths. Reordering them would use members before they exist.
struct PlayerFilesTest : ::testing::Test {
    Scratch s{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // Only paths: neither folder is created here, so a test can tell whether the program made it.
    fs::path config = s / "config", data = s / "share";
    EnvSetting c{"XDG_CONFIG_HOME", config.string()}, d{"XDG_DATA_HOME", data.string()};
};

TEST_F(PlayerFilesTest, AWritablePortableFolderKeepsEverythingBesideTheExecutable) {
    const fs::path game = s / "game";
    makeGameFolder(game);
    // No file of this name is made; the tests hand over just the path.
    const std::string exe = (game / "quorvan.bin").string();
    const PlayerFiles f = placePlayerFiles(exe, game.string() + "/");
    EXPECT_EQ(f.options, (game / "quorvan.ini").string());
    EXPECT_TRUE(f.highScoresBeside);
    EXPECT_EQ(f.highScores, (game / "hiscore.dat").string());
    EXPECT_TRUE(f.optionsWritable && f.highScoresWritable);
    EXPECT_EQ(unwritableWarning(f), "");
    // Nothing was made in the player's folders.
    EXPECT_FALSE(fs::exists(config));
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(PlayerFilesTest, AnInstalledGameUsesThePlayersFoldersAndCopiesTheEmptyTableOnce) {
    const fs::path prefix = s / "prefix", shared = prefix / "share" / "quorvan";
    makeGameFolder(shared);
    // Sevens in place of zeros, so that a copy of this table can be told from a freshly made blank
    // one.
    write(shared / "hiscore.dat", std::string(1040, '\7'));
    fs::create_directories(prefix / "bin");
    const std::string exe = (prefix / "bin" / "quorvan").string();
    const std::string dataFolder = findDataFolder((prefix / "bin").string() + "/", "");

    const PlayerFiles f = placePlayerFiles(exe, dataFolder);
    EXPECT_EQ(f.options, (config / "quorvan" / "quorvan.ini").string());
    EXPECT_FALSE(f.highScoresBeside);
    EXPECT_EQ(f.highScores, (data / "quorvan" / "hiscore.dat").string());
    EXPECT_TRUE(f.optionsWritable && f.highScoresWritable);
    EXPECT_EQ(readAll(f.highScores), std::string(1040, '\7'));
    EXPECT_FALSE(fs::exists(f.options));  // written when the game ends, not before
    // The config folder did not exist before the call, so the private mode is required of a newly
    // made parent too, not just of the game's own folder inside it.
    EXPECT_EQ(modeOf(config), 0700u);
    EXPECT_EQ(modeOf(data / "quorvan"), 0700u);
    EXPECT_FALSE(fs::exists(f.highScores + ".new"));

    // The player's table is theirs from then on: a later start never copies over it.
    write(f.highScores, "mine");
    // Four bytes are no full table, yet they must survive: the player's file is kept whatever its
    // size.
    placePlayerFiles(exe, dataFolder);
    EXPECT_EQ(readAll(f.highScores), "mine");
    // Nothing was written beside the installed executable or its data.
    EXPECT_FALSE(fs::exists(prefix / "bin" / "quorvan.ini"));
    EXPECT_EQ(readAll(shared / "hiscore.dat"), std::string(1040, '\7'));
}

TEST_F(PlayerFilesTest, AChosenDataFolderIsOnlyRead) {
    const fs::path game = s / "game", other = s / "other";
    makeGameFolder(game);
    makeGameFolder(other);
    const PlayerFiles f = placePlayerFiles((game / "quorvan").string(), other.string() + "/");
    // The options stay with the portable executable; the scores of another folder's data
    // are the player's own.
    EXPECT_EQ(f.options, (game / "quorvan.ini").string());
    EXPECT_FALSE(f.highScoresBeside);
    EXPECT_EQ(f.highScores, (data / "quorvan" / "hiscore.dat").string());
    EXPECT_TRUE(fs::exists(f.highScores));
}

TEST_F(PlayerFilesTest, AReadOnlyPortableFolderFallsBackToThePlayersFolders) {
    const fs::path game = s / "game";
    makeGameFolder(game);
    // Has to be written before the folder loses its write permission below.
    write(game / "quorvan.ini", "[Options]\nMusic=0\n[Game]\nName=Ann\n");
    ::chmod(game.c_str(), 0555);
    // The parent of the config folder is the scratch folder itself. Under root it is handed to
    // nobody so that the child can create both player folders there, while the game folder is not.
    const std::string got = placeAsPlainUser((game / "quorvan").string(), game.string() + "/", {config.parent_path()});
    const std::string ini = (config / "quorvan" / "quorvan.ini").string();
    const std::string table = (data / "quorvan" / "hiscore.dat").string();
    EXPECT_EQ(got, ini + "|" + table + "|1|1|");
    // The folder's options and empty table are where the player's own begin.
    EXPECT_EQ(readAll(ini), "[Options]\nMusic=0\n[Game]\nName=Ann\n");
    EXPECT_EQ(readAll(table), std::string(1040, '\0'));
}

TEST_F(PlayerFilesTest, AReadOnlyFileInAWritableFolderMovesOnlyThatFile) {
    const fs::path game = s / "game";
    makeGameFolder(game);
    ::chmod((game / "hiscore.dat").c_str(), 0444);
    // The game folder is handed over as well, so the options can stay in it and the table's own
    // read-only mode is what moves the scores.
    const std::string got = placeAsPlainUser((game / "quorvan").string(), game.string() + "/", {config.parent_path(), game});
    EXPECT_EQ(got, (game / "quorvan.ini").string() + "|" + (data / "quorvan" / "hiscore.dat").string() + "|1|1|");
}

TEST_F(PlayerFilesTest, NeitherPlaceWritableIsSaidInOneWarning) {
    const fs::path game = s / "game";
    makeGameFolder(game);
    ::chmod(game.c_str(), 0555);
    // The player's folders are under a folder nobody may write.
    fs::create_directories(config.parent_path());
    const fs::path locked = s / "locked";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    // These replace the fixture's settings and must still be in force when the child is forked,
    // since it inherits the environment.
    EnvSetting c2("XDG_CONFIG_HOME", (locked / "config").string()), d2("XDG_DATA_HOME", (locked / "share").string());
    // Nothing is handed over, so under root the child owns none of these folders.
    const std::string got = placeAsPlainUser((game / "quorvan").string(), game.string() + "/", {});
    const std::string ini = (locked / "config" / "quorvan" / "quorvan.ini").string();
    const std::string table = (locked / "share" / "quorvan" / "hiscore.dat").string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the warning follows the prefix.
    ASSERT_EQ(got.rfind(ini + "|" + table + "|0|0|", 0), 0u) << got;
    // Skips both paths and six separator and flag characters: the "|" between the paths and the
    // five of "|0|0|".
    const std::string warning = got.substr(ini.size() + table.size() + 6);
    EXPECT_NE(warning.find("options cannot be saved to " + ini), std::string::npos) << warning;
    EXPECT_NE(warning.find("high scores cannot be saved to " + table), std::string::npos) << warning;
    EXPECT_FALSE(fs::exists(locked / "config"));
}

TEST_F(PlayerFilesTest, ACommandLineWindowOrFullScreenLeavesTheSavedOptionAlone) {
    struct Case {
        const char* name;
        // `forRun` is the command line's choice, with -1 for none.
        int inFile, forRun;
        bool playerSwitches;
        int written;
    };
    const Case cases[] = {
        {"--windowed over a full-screen file", 0, 1, false, 0},
        {"--fullscreen over a windowed file", 1, 0, false, 1},
        {"--windowed, then the player chooses full screen", 1, 1, true, 0},
        {"no choice on the command line, the player switches", 0, -1, true, 1},
    };
    const std::string ini = (s / "quorvan.ini").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(ini, "[Options]\nWindowed=" + std::to_string(c.inFile) + "\n");
        readOptions(ini);
        // Comes after the options are read, because it lays the run's choice over the value from
        // the file. In the first case the file gives 0, the run plays with 1, and 0 is saved
        // again.
        setWindowedForRun(c.forRun);
        EXPECT_EQ(Windowed, c.forRun >= 0 ? c.forRun : c.inFile) << "the run plays as asked";
        // A switch by the player does reach the file: in the third case 1 becomes 0 and 0 is
        // saved.
        if (c.playerSwitches) Windowed = !Windowed;  // Options > Full Screen
        ASSERT_TRUE(writeOptions(ini));
        // The fallback of -5 is no valid setting, so a missing entry cannot pass for a saved one.
        EXPECT_EQ(readProfileInt(ini, "Options", "Windowed", -5), c.written);
    }
    // The choice is program-wide state, so it is cleared for the tests that run afterwards in the
    // same process.
    setWindowedForRun(-1);
}
