// The whole program, headless, laid out as an installed game: the executable's folder
// holds nothing, the data is in ../share/quorvan, and what the game writes goes to the
// player's folders, or, when none can be written, a warning is shown once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/loop.h"
#include "app/paths.h"
#include "app/startup.h"
#include "platform/controls/msgbox.h"
#include "platform/headless/headless.h"
#include "platform/windows/window.h"
#include "support/messages.h"
#include "support/util.h"

namespace fs = std::filesystem;

namespace {

// Describes a tree as text, one line for each entry, so that two calls can be compared to see
// whether a run added, removed or resized anything. A symbolic link is listed by path alone and is
// not descended into, so the linked game folders add one line each; a folder counts as size 0. A
// change that keeps a file's size does not show.
std::string listing(const fs::path& folder) {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out += e.path().string() + (e.is_symlink() ? "" : " " + std::to_string(e.is_regular_file() ? e.file_size() : 0)) + "\n";
    return out;
}

// A file that cannot be opened reads as an empty string, so a missing file fails the caller's
// comparison instead of throwing.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct InstalledProgramTest : ::testing::Test {
    fs::path root, prefix;

    void SetUp() override {
        root = fs::temp_directory_path() / ("qv-installed-" + std::to_string(::getpid()));
        fs::remove_all(root);
        prefix = root / "prefix";
        const fs::path data = prefix / "share" / "quorvan";
        fs::create_directories(prefix / "bin");
        fs::create_directories(data);
        // The game folders are linked, not copied, but the score table is a real copy: a write to
        // it stays inside the scratch folder, and its size appears in the listing.
        for (const char* d : {"apt", "grf", "snd", "mci"}) fs::create_directory_symlink(fs::path(QV_GAME_DIR) / d, data / d);
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "data" / "hiscore.dat", data / "hiscore.dat");
        ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        headless::setDesktop(1280, 1024);
    }
    void TearDown() override {
        // The hook refers to a local variable of runOnce, so it must be gone before anything waits
        // again.
        headless::setWaitHook(nullptr);
        playerFiles = PlayerFiles();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }

    // Starts the installed game for a moment, windowed for this run only, and closes it.
    // Message boxes are answered as they come and counted; what they said is in `said`.
    int boxes = 0;
    std::string said;
    // The XDG variables must be set before the call. The box count adds up over calls, while the
    // text is replaced by each one.
    void runOnce() {
        int waits = 0;
        headless::setWaitHook([&] {
            for (wm::WindowId w : wm::topLevelWindows())
                if (wm::classNameOf(w) == wm::MESSAGE_BOX_CLASS && wm::isWindowVisible(w)) {
                    // Counted at each wait that finds a box showing, so a count of 1 also means
                    // that Return closed it before the next wait.
                    ++boxes;
                    if (const char* shot = std::getenv("QV_INSTALL_SHOT")) headless::saveScreenPng(shot);
                    headless::pressKey(wm::VK_RETURN);
                    return;
                }
            // Waits spent on a box return earlier and do not count here. With one box, the close
            // request comes at the fourth wait; the equality test makes it once only.
            if (++waits == 3) headless::requestClose();
        });
        StartOptions options;
        options.backend = display::Backend::Headless;
        // No file exists at this path; its folder is what leads the search to ../share/quorvan.
        options.exePath = (prefix / "bin" / "quorvan").string();
        options.noSplash = true;
        options.windowed = 1;
        testing::internal::CaptureStderr();
        int code = -1;
        const bool started = startUp(options, code);
        if (started) {
            EXPECT_EQ(programFolder, fs::canonical(prefix / "share" / "quorvan").string() + "/");
            EXPECT_EQ(runMessageLoop(), 0);
            shutDown();
        }
        // Outside the branch, so the capture also ends when the start fails and its output can go
        // into the failure message.
        said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(started) << "exit status " << code;
        wm::backend::resetAll();
    }
};

}  // namespace

TEST_F(InstalledProgramTest, KeepsItsOptionsAndScoresInThePlayersFolders) {
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    const std::string before = listing(prefix);
    runOnce();
    EXPECT_EQ(boxes, 0) << said;
    const std::string ini = readAll(root / "config" / "quorvan" / "quorvan.ini");
    EXPECT_NE(ini.find("DirectEntry=1"), std::string::npos) << ini;
    // The run was windowed (1), yet the file must hold 0: a choice for one run is not saved.
    EXPECT_NE(ini.find("Windowed=0"), std::string::npos) << "the run's window was saved:\n" << ini;
    EXPECT_EQ(readAll(root / "share" / "quorvan" / "hiscore.dat"), std::string(1040, '\0'));
    EXPECT_EQ(listing(prefix), before) << "the game wrote into its install";
}

TEST_F(InstalledProgramTest, SaysOnceWhenNothingCanBeKept) {
    // A file where the player's folders would be: no one, root included, can make them.
    std::ofstream(root / "blocked") << "x";
    ::setenv("XDG_CONFIG_HOME", (root / "blocked" / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "blocked" / "share").c_str(), 1);
    const std::string before = listing(prefix);
    runOnce();
    // Two files have no place to go, but both are named in a single box.
    EXPECT_EQ(boxes, 1) << said;
    EXPECT_NE(said.find("options cannot be saved to " + (root / "blocked").string()), std::string::npos) << said;
    EXPECT_NE(said.find("high scores cannot be saved to " + (root / "blocked").string()), std::string::npos) << said;
    EXPECT_EQ(listing(prefix), before);
}
