#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/instance.h"
#include "app/paths.h"

TEST(IniPath, ReplacesOnlyTheFileNamesExtension) {
    struct Case { const char* exe; const char* ini; };
    for (Case c : {Case{"/opt/game/quorvan", "/opt/game/quorvan.ini"},
                   {"/opt/game/quorvan.bin", "/opt/game/quorvan.ini"},
                   {"/home/ann/v1.2/quorvan", "/home/ann/v1.2/quorvan.ini"},
                   {"/home/ann/v1.2/quorvan.x86.64", "/home/ann/v1.2/quorvan.x86.ini"},
                   {"/home/ann/.quorvan", "/home/ann/.quorvan.ini"},
                   {"quorvan", "quorvan.ini"}})
        EXPECT_EQ(iniPathFor(c.exe), c.ini) << c.exe;
    EXPECT_EQ(folderOf("/opt/game/quorvan"), "/opt/game/");
    EXPECT_EQ(folderOf("quorvan"), "./");
}

TEST(CommandLine, OnlyTheWholeSwitchSkipsTheSplash) {
    struct Case { const char* line; bool skip; };
    for (Case c : {Case{"/NOSPLASH", true}, {"/nosplash", true}, {"/NoSplash", true},
                   {"--nosplash", true}, {"--NOSPLASH", true}, {"/NOSPLASH now", false},
                   {" /NOSPLASH", false}, {"", false}, {"/NOSPLAS", false}, {"-nosplash", false}})
        EXPECT_EQ(wantsNoSplash(c.line), c.skip) << '"' << c.line << '"';
}

namespace {

std::filesystem::path scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("qv_spine_" + std::to_string(::getpid()) + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(InstanceGuard, ASecondCopyExitsAtOnceAndWritesNothing) {
    auto runtime = scratch("_run");
    auto game = scratch("_game");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_TRUE(takeInstanceGuard());

    // The real executable, copied so that its options file would land in our folder.
    std::filesystem::copy_file(QV_GAME_DIR "/quorvan", game / "quorvan");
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
