// The ways out of the game: the desktop's close button, and the quit signals, which end it
// at once whatever is open.
#include <csignal>

#include "app/screen.h"
#include "platform/controls/msgbox.h"
#include "program_fixture.h"

namespace {

struct QuitTest : ProgramFixture {};

TEST_F(QuitTest, TheCloseButtonEndsAtOnceWithoutAShift) {
    steps = {[] { headless::requestClose(); }};
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_TRUE(shown.empty());
}

TEST_F(QuitTest, TheCloseButtonAsksDuringAShiftAsExitDoes) {
    answers = {IDCANCEL, IDOK};
    bool aliveAfterCancel = false;
    steps = {[] {
                 running = 1;
                 headless::requestClose();
             },
             [&] {
                 aliveAfterCancel = mainWindow && wm::isWindow(mainWindow);
                 headless::requestClose();
             }};
    EXPECT_EQ(run(), 0);
    running = 0;
    EXPECT_TRUE(aliveAfterCancel);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(shown, (std::vector<std::string>{formatMessage(5), formatMessage(5)}));
}

TEST_F(QuitTest, TheCloseButtonOverAnOpenMenuClosesItThenAsks) {
    bool menuOpen = false;
    steps = {[] {
                 running = 1;
                 clickAt(centre(screenLayout().optionsButton));
             },
             [] { headless::pressKey('U', 'u'); },  // So&unds: a second level open too
             [&] {
                 menuOpen = ui::popupMenuOpen() && ui::openPopupWindows().size() == 2;
                 headless::requestClose();
             }};
    EXPECT_EQ(run(), 0);
    running = 0;
    EXPECT_TRUE(menuOpen);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(shown, (std::vector<std::string>{formatMessage(5)}));
    EXPECT_EQ(shownOverMenu, (std::vector<bool>{false}));
}

// A signal while something has the program in a loop of its own: the loop gives way, the
// options are written and the exit status is 128 + the signal.
TEST_F(QuitTest, ASignalEndsTheGameWhateverIsOpen) {
    struct Case {
        const char* open;
        int sig;
        std::function<void()> openIt;  // a step that opens it (empty: the idle screen)
    };
    const std::vector<Case> cases = {
        {"nothing", SIGTERM, {}},
        {"nothing", SIGINT, {}},
        {"nothing", SIGHUP, {}},
        {"a menu and its submenu", SIGTERM, [] { clickAt(centre(screenLayout().optionsButton)); }},
        {"a message box asking to quit the shift", SIGTERM,
         [] {
             // The real box instead of the script's answers.
             setMessageSink([](const std::string& text, unsigned flags) {
                 return wm::messageBox(mainWindow, text, "Quorvan", flags);
             });
             running = 1;
             altF4();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + ", signal " + std::to_string(c.sig));
        writeOptionsFile("ShowGrid=0\n");
        steps.clear();
        next = 0;
        ranOut = false;
        bool stepAfterSignal = false, modalWhenRaised = false;
        steps.push_back([] { dispatchCommand(CMD_GRID); });
        if (c.openIt) steps.push_back(c.openIt);
        if (std::string(c.open) == "a menu and its submenu") steps.push_back([] { headless::pressKey('U', 'u'); });
        steps.push_back([&, sig = c.sig] {
            modalWhenRaised = wm::modalDepth() > 0;
            std::raise(sig);
        });
        steps.push_back([&] { stepAfterSignal = true; });
        expectedExit = 128 + c.sig;
        EXPECT_EQ(run(), 128 + c.sig);
        running = 0;
        EXPECT_EQ(modalWhenRaised, c.openIt != nullptr);
        EXPECT_FALSE(stepAfterSignal);
        EXPECT_FALSE(ui::popupMenuOpen());
        EXPECT_NE(optionsFileText().find("ShowGrid=1"), std::string::npos);
    }
}

// The blocking animations pump messages themselves: the signal reaches them as a pending
// quit, which they stop for and the main loop then takes.
TEST_F(QuitTest, ASignalStopsANestedPumpAndReachesTheMainLoop) {
    int pumped = 0;
    bool pendingInPump = false;
    steps = {[&] {
        while (!wm::quitPending() && pumped < 100) {
            if (++pumped == 5) std::raise(SIGTERM);
            pumpMessages();
        }
        pendingInPump = wm::quitPending();
    }};
    expectedExit = 128 + SIGTERM;
    run();
    EXPECT_TRUE(pendingInPump);
    EXPECT_EQ(pumped, 5);
    EXPECT_FALSE(ranOut);
}

}  // namespace
