/*
 * Checks how the program derives its file locations, reads its command line and keeps a second
 * copy from running. The path and switch tests are plain tables of input and expected result. The
 * guard tests work on real folders, steer the choice of lock folder through environment variables
 * and, in one case, start the built game. The guard is held by the test process itself, so each
 * successful take is followed by a release before the folders are removed or rebuilt.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/instance.h"
#include "app/paths.h"
#include "ui_main/scratch_folder.h"

TEST(IniPath, ReplacesOnlyTheFileNamesExtension) {
    struct Case { const char* exe; const char* ini; };
    // The last dot of the file name decides: the dot in the folder v1.2 is ignored, quorvan.x86.64
    // loses just .64, and the leading dot of .quorvan does not start an extension.
    for (Case c : {Case{"/opt/game/quorvan", "/opt/game/quorvan.ini"},
                   {"/opt/game/quorvan.bin", "/opt/game/quorvan.ini"},
                   {"/home/ann/v1.2/quorvan", "/home/ann/v1.2/quorvan.ini"},
                   {"/home/ann/v1.2/quorvan.x86.64", "/home/ann/v1.2/quorvan.x86.ini"},
                   {"/home/ann/.quorvan", "/home/ann/.quorvan.ini"},
                   {"quorvan", "quorvan.ini"}})
        EXPECT_EQ(iniPathFor(c.exe), c.ini) << c.exe;
    // The closing slash is kept, and a bare name gives "./", so a file name can be appended
    // directly.
    EXPECT_EQ(folderOf("/opt/game/quorvan"), "/opt/game/");
    EXPECT_EQ(folderOf("quorvan"), "./");
}

TEST(CommandLine, OnlyTheWholeSwitchSkipsTheSplash) {
    struct Case { const char* line; bool skip; };
    // Case is ignored but the rest must match exactly: a leading blank, a following word, a
    // missing letter or a single dash all leave the splash on.
    for (Case c : {Case{"/NOSPLASH", true}, {"/nosplash", true}, {"/NoSplash", true},
                   {"--nosplash", true}, {"--NOSPLASH", true}, {"/NOSPLASH now", false},
                   {" /NOSPLASH", false}, {"", false}, {"/NOSPLAS", false}, {"-nosplash", false}})
        EXPECT_EQ(wantsNoSplash(c.line), c.skip) << '"' << c.line << '"';
}

namespace {

std::filesystem::path scratch(const char* name) { return freshFolder("qv_spine", name); }

}  // namespace

TEST(InstanceGuard, ASecondCopyExitsAtOnceAndWritesNothing) {
    auto runtime = scratch("run");
    auto game = scratch("game");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // This process plays the first copy. The game started below is given the same runtime folder,
    // so it meets a lock that is already held.
    ASSERT_TRUE(takeInstanceGuard());

    // The real executable, copied so that its options file would land in our folder.
    std::filesystem::copy_file(QV_GAME_DIR "/quorvan", game / "quorvan");
    // The dummy drivers let the game run without a display or sound device. If it were still
    // running after 20 seconds, timeout would end it and return 124, so a status of 0 means it
    // left by itself.
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" +
                          runtime.string() + " timeout 20 " + (game / "quorvan").string() +
                          " /NOSPLASH";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(game / "quorvan.ini"));

    releaseInstanceGuard();
    // Once let go, the guard can be taken again.
    EXPECT_TRUE(takeInstanceGuard());
    releaseInstanceGuard();
    std::filesystem::remove_all(runtime);
    std::filesystem::remove_all(game);
}

namespace {

unsigned modeOf(const std::filesystem::path& p) {
    // lstat, called next, describes a link itself and not its target, so a link standing in for
    // the folder could not pass for one.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

// Another user must not be able to stop the game from starting by making its lock folder:
// the lock lives only where this user alone can write.
TEST(InstanceGuard, TheLockLivesOnlyWhereTheUserAloneCanWrite) {
    namespace fs = std::filesystem;
    const fs::path base = scratch("guard");
    const fs::path runtime = base / "run", cache = base / "cache", ours = cache / "quorvan";
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        // Runs after the folders have been wiped, so each case starts from nothing and builds just
        // what it needs.
        std::function<void()> prepare;
        bool runtimeSet;
        fs::path chosen;  // empty: no safe place
        bool needsRoot;
    };
    // The order of preference shows in the results: a private runtime folder, then our folder in
    // the cache, then no lock at all. A cache folder of ours that was left open is still used, but
    // a link or another user's folder in its place is refused.
    const std::vector<Case> cases = {
        {"a private runtime folder", [&] { fs::create_directory(runtime); ::chmod(runtime.c_str(), 0700); }, true,
         runtime, false},
        {"a runtime folder others may write", [&] { fs::create_directory(runtime); ::chmod(runtime.c_str(), 0777); },
         true, ours, false},
        {"a missing runtime folder", [] {}, true, ours, false},
        {"no runtime folder", [] {}, false, ours, false},
        {"our cache folder left open", [&] { fs::create_directories(ours); ::chmod(ours.c_str(), 0777); }, false, ours,
         false},
        {"a link in place of our cache folder",
         [&] {
             fs::create_directories(base / "elsewhere");
             fs::create_directories(cache);
             fs::create_directory_symlink(base / "elsewhere", ours);
         },
         false, "", false},
        {"a runtime folder of another user", [&] { fs::create_directory(runtime); ::chown(runtime.c_str(), 65534, 65534); },
         true, ours, true},
        {"our cache folder made by another user",
         [&] {
             // The mode is already 0700 here, so the owner alone is what rules the folder out.
             fs::create_directories(ours);
             ::chmod(ours.c_str(), 0700);
             ::chown(ours.c_str(), 65534, 65534);
         },
         false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue;  // only root can give a folder to someone else
        fs::remove_all(runtime);
        // If our cache folder is a link, this deletes the link and not what it points at, which is
        // why the target is removed separately.
        fs::remove_all(cache);
        fs::remove_all(base / "elsewhere");
        c.prepare();
        EnvSetting r("XDG_RUNTIME_DIR", c.runtimeSet ? std::optional<std::string>(runtime.string()) : std::nullopt);
        EnvSetting h("XDG_CACHE_HOME", cache.string());
        EXPECT_EQ(instanceGuardFolder(), c.chosen.string());
        if (c.chosen == ours) {
            // Holds whether the folder was just created or stood at 0777 before: choosing it also
            // closes it to others.
            EXPECT_EQ(modeOf(ours), 0700u);
        }
        // The guard is taken where the folder is; with no safe place the game starts unguarded.
        testing::internal::CaptureStderr();
        // Succeeds in every case, even without a lock folder. The captured message and the lock
        // file tell the two outcomes apart.
        EXPECT_TRUE(takeInstanceGuard());
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.chosen.empty()) {
            EXPECT_NE(said.find("starting without it"), std::string::npos) << said;
        } else {
            EXPECT_TRUE(fs::exists(c.chosen / "QRVN_MUTEX"));
        }
        // Let go before the next round deletes the folder, so that round has to take its lock
        // afresh in the newly chosen place.
        releaseInstanceGuard();
    }
    fs::remove_all(base);
}
