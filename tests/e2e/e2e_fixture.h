#pragma once
// The whole program as a player drives it: the New Game dialogs by keys and clicks, the
// shift on the virtual clock, and what the screen showed on the way (the radio lines that
// scrolled, the dialogs that opened) kept for the test to check afterwards.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "dialogs/hiscore_file.h"
#include "displays/ticker.h"
#include "media/high_score_video.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"
#include "sim/gametime.h"

// A shift's end as a script's steps see it, with the score the last step left (bonus added).
struct ShiftWatch {
    bool started = false, over = false;
    int finalScore = -1, possible = -1;
    // False while the shift runs; true before it starts and once it has ended.
    bool idle() {
        started = started || running;
        if (running) return false;
        if (started && !over) {
            finalScore = airspace.score;
            possible = airspace.possibleScore;
        }
        over = started;
        return true;
    }
};

struct E2eFixture : DialogsFixture {
    std::vector<std::string> tickerLines;    // each line that scrolled, once, in order
    std::vector<std::string> dialogCaptions;  // each dialog that came on top, once per opening
    bool videoShown = false, tableShown = false;  // at the end of a shift

    // Keeps what the screen shows now.
    void noteScreen() {
        if (tickerScrolling() && tickerCurrent() >= 0) {
            const std::string line = tickerSlot(tickerCurrent()).text;
            if (tickerLines.empty() || tickerLines.back() != line) tickerLines.push_back(line);
        }
        const std::string caption = drive::topCaption();
        if (caption != lastCaption) {
            if (!caption.empty()) dialogCaptions.push_back(caption);
            lastCaption = caption;
        }
    }
    // A step that notes the screen first.
    void then(std::function<void()> step) {
        steps.push_back([this, step] {
            noteScreen();
            step();
        });
    }
    // A step that waits until `done`, moving the clock `ms` at a time, for at most `limit` passes.
    void waitFor(std::function<bool()> done, uint32_t ms, int limit) {
        for (int i = 0; i < limit; ++i)
            steps.push_back([this, done, ms] {
                noteScreen();
                if (!done()) plat::advanceClock(ms);
                else headless::mouseMove(1, 1);  // something to do, so the loop stays awake
            });
    }
    // Up to `limit` passes of `step`, each noting the screen first; once `step` says it is
    // done, the passes left are skipped and the script goes on after them.
    void repeatUntil(std::function<bool()> step, int limit) {
        const size_t after = steps.size() + size_t(limit);
        for (int i = 0; i < limit; ++i)
            steps.push_back([this, step, after] {
                noteScreen();
                if (!step()) return;
                next = after;
                headless::mouseMove(1, 1);  // something to do, so the loop stays awake
            });
    }
    // Game seconds as the clock brings them.
    void playSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) then([] { plat::advanceClock(401); });
    }

    // Alt+F, N, a skill, Choose..., the airport whose list text starts with `airport`, OK;
    // the Custom skill's own dialog is taken with Enter.
    void newGame(int skillButton, std::string airport) {
        using namespace drive;
        then(fileMenu);
        then(pickNewGame);
        then([skillButton] { click(skillButton); });
        then([] { click(1005); });
        then([airport] {
            const wm::WindowId list = item(1007);
            int row = -1;
            for (int i = 0; i < ui::listCount(list) && row < 0; ++i)
                if (ui::listText(list, i).rfind(airport, 0) == 0) row = i;
            ASSERT_GE(row, 0) << airport << " is not in the list";
            ui::listSetSelection(list, row);  // scrolled into view
            doubleClickRow(row);
        });
        then([] { click(IDOK); });
        if (skillButton == 1004) then(enter);
    }

    // After the shift's end: the final line scrolls past, the video (a key once it may be
    // closed) and the table (Enter).
    void finishShift() {
        waitFor([] { return highScoreVideoWindow() != 0 || drive::topDialog() != 0; }, 13, 20000);
        for (int i = 0; i < 800; ++i)
            then([this] {
                if (highScoreVideoWindow()) {
                    videoShown = true;
                    if (!videoSince) videoSince = plat::clockMs();
                    if (plat::clockMs() - videoSince > 5100) headless::pressKey(wm::VK_SPACE, ' ');
                    else plat::advanceClock(50);
                } else if (drive::topDialog() == 0) {
                    plat::advanceClock(50);
                } else {
                    tableShown = true;
                    headless::mouseMove(2, 2);
                }
            });
        then(drive::enter);
    }

    // After the shift's steps: its end as the player sees it, then Alt+F4; runs the program.
    // True when it ran cleanly and the watched shift ended.
    bool runShiftToItsEnd(const ShiftWatch& watch) {
        finishShift();
        then(altF4);
        EXPECT_EQ(run(), 0);
        EXPECT_FALSE(ranOut);
        EXPECT_TRUE(watch.over) << "the shift did not end";
        EXPECT_TRUE(sawLine("Game Over.   Score: " + std::to_string(watch.finalScore) + " out of a possible " +
                            std::to_string(watch.possible)))
            << ::testing::PrintToString(tickerLines);
        return watch.over && !ranOut;
    }

    bool sawLine(const std::string& part) const {
        return std::any_of(tickerLines.begin(), tickerLines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    bool sawDialog(const std::string& caption) const {
        return std::find(dialogCaptions.begin(), dialogCaptions.end(), caption) != dialogCaptions.end();
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Starts the program with `line` in place of the fixture's "/NOSPLASH".
    int runWith(const std::string& line) {
        commandLine = line;
        return runProgram();
    }

  private:
    std::string lastCaption;
    uint32_t videoSince = 0;
};
