// The screen resolution chosen in the Options menu, in and out of a shift: the question
// whether to exit now, the choice kept in the options file, and the next start laid out at
// the new size (the flight strips' ground where the layout puts them at that size).
#include "displays/flight_panel.h"
#include "e2e_fixture.h"
#include "support/globals.h"

namespace {

struct ResolutionCase {
    const char* name;
    int from;      // Resolution in the options file: 2 for 800 x 600, 3 for 1024 x 768
    bool inShift;  // chosen while a shift runs
    int item;      // of "Screen Resolution": 0 "800 x 600", 1 "1024 x 768"
    int answer;    // to the question, when it is asked
    int written;   // Resolution in the file afterwards
    bool asked, exits;
    friend void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }
};

struct ResolutionToggle : E2eFixture, ::testing::WithParamInterface<ResolutionCase> {
    // Strip ground pixels inside the flight panel where the layout of the running size puts it.
    static double stripGroundShare() {
        const Rect& r = screenLayout().flightPanel;
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += headless::screenPixel(x, y) == pixelOf(STRIP_GROUND) ? 1 : 0;
        return double(n) / double(r.width() * r.height());
    }
};

TEST_P(ResolutionToggle, AsksToExitKeepsTheChoiceAndTheNextStartUsesIt) {
    const ResolutionCase c = GetParam();
    const int width = c.from == 2 ? 800 : 1024;
    writeOptionsFile("Resolution=" + std::to_string(c.from) + "\nMusic=0\n[Game]\nName=Robin\n");
    if (c.inShift) {
        newGame(1001, "Boston");
        playSeconds(5);
    }
    int widthBefore = 0, runningAfter = -1, widthAfter = 0;
    then([&] {
        widthBefore = screenWidth;
        clickAt(centre(screenLayout().optionsButton));
    });
    then([] {
        const Point p = popupItemPoint(0, 7);  // Screen Resolution
        headless::mouseMove(p.x, p.y);
    });
    then([&] { clickAt(popupItemPoint(1, c.item)); });
    then([&] {
        runningAfter = running;
        widthAfter = screenWidth;
        altF4();
    });
    answers = {c.answer, IDOK};
    EXPECT_EQ(runWith("/NOSPLASH"), 0);
    EXPECT_EQ(widthBefore, width);
    EXPECT_EQ(ranOut, false);
    const std::string question =
        "You must restart QUORVAN in order for resolution changes to take effect. Do you want to exit QUORVAN now?";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), question), c.asked ? 1 : 0) << ::testing::PrintToString(shown);
    if (c.exits) {
        EXPECT_EQ(runningAfter, -1) << "the program went on after the answer";
    } else {
        EXPECT_EQ(runningAfter, c.inShift ? 1 : 0) << "the shift stops only with the program";
        EXPECT_EQ(widthAfter, width);
    }
    EXPECT_NE(optionsFileText().find("Resolution=" + std::to_string(c.written)), std::string::npos)
        << optionsFileText();

    // The next start, at the size the file holds.
    steps.clear();
    next = 0;
    ranOut = false;
    int widthNext = 0, pictureWidth = 0, pictureHeight = 0;
    double ground = 0;
    then([&] {
        widthNext = screenWidth;
        pictureWidth = headless::screenSurface().width;
        pictureHeight = headless::screenSurface().height;
        ground = stripGroundShare();
        altF4();
    });
    EXPECT_EQ(runWith("/NOSPLASH"), 0);
    const int widthWritten = c.written == 2 ? 800 : 1024;
    EXPECT_EQ(widthNext, widthWritten);
    EXPECT_EQ(pictureWidth, widthWritten);
    EXPECT_EQ(pictureHeight, widthWritten == 800 ? 600 : 768);
    EXPECT_GT(ground, 0.9) << "the flight strips' ground at the layout's place";
}

INSTANTIATE_TEST_SUITE_P(Toggles, ResolutionToggle,
                         ::testing::Values(ResolutionCase{"SmallerInAShiftYes", 3, true, 0, IDYES, 2, true, true},
                                           ResolutionCase{"SmallerInAShiftNo", 3, true, 0, IDNO, 3, true, false},
                                           ResolutionCase{"LargerOutOfAShiftYes", 2, false, 1, IDYES, 3, true, true},
                                           ResolutionCase{"LargerOutOfAShiftNo", 2, false, 1, IDNO, 2, true, false},
                                           ResolutionCase{"TheSameSizeAsksNothing", 3, false, 1, IDYES, 3, false,
                                                          false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
