// A second start of the game brings the running one's window to the front: it knocks on the
// first copy's pipe beside the lock and exits 0 without writing anything.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/instance.h"
#include "platform/windows/clock.h"
#include "platform/windows/raise_request.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch(const char* name) {
    auto dir = fs::temp_directory_path() / ("qv_comfort_" + std::to_string(::getpid()) + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    return dir;
}

// Waits up to five seconds for the listener to pass the knock on.
bool raiseArrives() {
    for (int i = 0; i < 500; ++i) {
        if (wm::takeRaiseRequest()) return true;
        ::usleep(10000);
    }
    return false;
}

}  // namespace

TEST(SecondStart, KnocksOnTheRunningCopyWhichRaisesItsWindow) {
    auto runtime = scratch("_run");
    auto game = scratch("_game");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    wm::takeRaiseRequest();
    EXPECT_FALSE(knockOnRunningCopy());  // nobody runs: nothing to knock on
    ASSERT_TRUE(takeInstanceGuard());
    EXPECT_FALSE(wm::takeRaiseRequest());

    fs::copy_file(QV_GAME_DIR "/quorvan", game / "quorvan");
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + runtime.string() +
                          " timeout 20 " + (game / "quorvan").string() + " /NOSPLASH >" + (game / "out").string() +
                          " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(raiseArrives());
    EXPECT_FALSE(fs::exists(game / "quorvan.ini"));
    EXPECT_EQ(fs::file_size(game / "out"), 0u);  // not a word

    // Knocks in a row come as one raise each time the window is asked.
    EXPECT_TRUE(knockOnRunningCopy());
    EXPECT_TRUE(knockOnRunningCopy());
    EXPECT_TRUE(raiseArrives());

    // Once the game has gone, its pipe has gone with it and a knock finds nobody.
    releaseInstanceGuard();
    EXPECT_FALSE(fs::exists(runtime / "QRVN_KNOCK"));
    EXPECT_FALSE(knockOnRunningCopy());

    // A stale pipe left by a copy that died knocks on nobody either, and is taken over.
    ASSERT_EQ(::mkfifo((runtime / "QRVN_KNOCK").c_str(), 0600), 0);
    EXPECT_FALSE(knockOnRunningCopy());
    ASSERT_TRUE(takeInstanceGuard());
    EXPECT_TRUE(knockOnRunningCopy());
    EXPECT_TRUE(raiseArrives());
    releaseInstanceGuard();
    fs::remove_all(runtime);
    fs::remove_all(game);
}
