#pragma once
// The whole program under the headless backend, in a program folder of its own (the
// shipped data linked in, a fresh options file), driven by a script: each time the
// program would wait, the next step runs. When the steps run out the program is closed,
// so a test that goes wrong fails instead of hanging.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/game.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/windows/display.h"
#include "platform/headless/headless.h"
#include "platform/sdl/video_loader.h"
#include "platform/controls/menu.h"
#include "platform/sound/music.h"
#include "platform/windows/clock.h"
#include "sim/gametime.h"
#include "platform/windows/window.h"
#include "scratch_folder.h"
#include "support/messages.h"

namespace fs = std::filesystem;

struct ProgramFixture : ::testing::Test {
    fs::path folder;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    bool ranOut = false;
    // Numbered messages shown, and the answers the script gives them in turn (default OK/Yes).
    std::vector<std::string> shown;
    std::vector<bool> shownOverMenu;  // for each: a popup menu was still open
    std::vector<int> answers;
    // The exit status the run must end with (run() checks it).
    int expectedExit = 0;
    // The program's command line.
    std::string commandLine = "/NOSPLASH";
    // Start-up seeds the traffic from the milliseconds since boot: unpinned, every run of a
    // test would play a different shift, and one in a few would lack the plane or the strip
    // row its script clicks. A fixture that wants another shift pins its own after SetUp.
    static constexpr uint32_t PROGRAM_SEED = 4242;
    // The memo's date, likewise: a run across midnight must not change a screen.
    static constexpr int64_t PROGRAM_DAY = 983793600;  // 5 March 2001, noon UTC

    void SetUp() override {
        // A parameterised test's name holds a "/", which would make a folder inside the folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder = freshFolder("qv-ui", name);
        for (const char* entry : {"apt", "grf", "mci", "snd"})
            fs::create_symlink(fs::path(QV_GAME_DIR) / entry, folder / entry);
        // A copy of the empty table: a shift a test plays to its end must not score in the
        // build's own game folder.
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "data" / "hiscore.dat", folder / "hiscore.dat");
        // The single-instance guard lives in the runtime folder: one per test.
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        headless::setDesktop(1280, 1024);
        // The shift's clock as a new process has it: a test that set a shift running by hand
        // left its last tick behind, and the next program's first second would come at once.
        running = 0;
        gameTime = 0;
        lastTickTime = NO_TICK_YET;
        plat::pinBootClock(PROGRAM_SEED);
        plat::pinCalendar(PROGRAM_DAY);
        // The test's executable is not in the game folder: the video module is loaded from there.
        plat::codec::lookForVideoModuleIn(QV_GAME_DIR);
    }

    void TearDown() override {
        resetShiftHooks();  // whatever recorder the test put in place of a step
        headless::setWaitHook(nullptr);
        setMessageSink(nullptr);
        plat::unpinBootClock();
        plat::unpinCalendar();
        fs::remove_all(folder);
    }

    std::string iniFile() const { return (folder / "quorvan.ini").string(); }

    // The idle screen's demo would start after a minute of virtual time and play a shift of
    // its own, and the debrief would follow every shift's end: both off unless a test asks.
    void writeOptionsFile(const std::string& body) {
        std::ofstream(iniFile()) << "[Options]\n"
                                 << (body.find("AttractMode") == std::string::npos ? "AttractMode=0\n" : "")
                                 << (body.find("Debrief") == std::string::npos ? "Debrief=0\n" : "") << body;
    }

    std::string optionsFileText() const {
        std::ifstream in(iniFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Starts the program, runs its loop with the script, shuts it down; the exit code, which
    // must be expectedExit.
    int run() {
        int code = runProgram();
        EXPECT_EQ(code, expectedExit) << "exit status of the program";
        return code;
    }

    int runProgram() {
        if (!fs::exists(iniFile())) writeOptionsFile("");
        headless::setWaitHook([this] {
            if (next < steps.size()) {
                steps[next++]();
                return;
            }
            if (!ranOut) {
                ranOut = true;
                if (ui::popupMenuOpen()) headless::pressKey(wm::VK_ESCAPE, 27);
            }
            wm::postQuit(99);
        });
        StartOptions options;
        options.backend = display::Backend::Headless;
        options.exePath = (folder / "quorvan").string();
        options.commandLine = commandLine;
        int code = 0;
        if (!startUp(options, code)) return code;
        // Answers from the script instead of a message box.
        setMessageSink([this](const std::string& text, unsigned) {
            shown.push_back(text);
            shownOverMenu.push_back(ui::popupMenuOpen());
            if (answers.empty()) return int(IDOK);
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        code = runMessageLoop();
        shutDown();
        // Nothing of this run (the quit the closing window posted) reaches the next one.
        wm::backend::resetAll();
        return code;
    }

    // Presses Alt+F4, which ends the program (asking first during a shift).
    static void altF4() {
        headless::keyDown(wm::VK_MENU);
        headless::pressKey(wm::VK_F4);
        headless::keyUp(wm::VK_MENU);
    }
    static void clickAt(Point p) { headless::click(p.x, p.y); }
    static Point centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The open popup at cascade level `level`, and its item texts.
    static wm::WindowId popup(size_t level = 0) {
        auto open = ui::openPopupWindows();
        return level < open.size() ? open[level] : 0;
    }
    static std::vector<std::string> popupTexts(size_t level = 0) {
        std::vector<std::string> texts;
        if (auto items = ui::popupItems(popup(level)))
            for (const ui::MenuItem& it : *items) texts.push_back(it.kind == ui::MenuItem::Separator ? "-" : it.text);
        return texts;
    }
    static Point popupItemPoint(size_t level, int index) {
        Rect wr = wm::windowRect(popup(level));
        return centre(ui::popupItemRect(popup(level), index).offset(wr.left, wr.top));
    }
    static unsigned stateOf(int id, size_t level = 0) {
        if (auto items = ui::popupItems(popup(level)))
            for (const ui::MenuItem& it : *items)
                if (it.kind == ui::MenuItem::Command && it.id == id) return it.state;
        return ~0u;
    }
    static int countPieces(const std::string& tail) {
        int n = 0;
        for (const plat::PlayedPiece& p : plat::playedPieces())
            if (p.path.size() >= tail.size() && p.path.compare(p.path.size() - tail.size(), tail.size(), tail) == 0) ++n;
        return n;
    }
};
