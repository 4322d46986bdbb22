// The press release: its texts and date, and a real collision in a running shift at both
// resolutions ending in the memo, which a key closes only after its first second.
#include <ostream>
#include <clocale>
#include <cstdio>

#include "displays/press_release.h"
#include "memo_fixture.h"

namespace {

// The fields count as C's std::tm does: years from 1900, months from 0 and weekdays from Sunday as
// 0, so 101, 2, 5 and 1 give Monday, March 5, 2001. The weekday has to be set by hand, since
// strftime prints tm_wday as it finds it.
std::tm march5th2001() {
    std::tm t{};
    t.tm_year = 101;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_wday = 1;
    return t;
}

// German date names for this process: the locale made from the system's sources into a
// folder of the test's own, as the machine itself may have none.
struct GermanLocale {
    // The process id in the name keeps test processes running side by side from deleting each
    // other's locale.
    fs::path dir = fs::temp_directory_path() / ("qv-locale-" + std::to_string(::getpid()));
    bool ok = false;
    GermanLocale() {
        fs::create_directories(dir);
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // localedef can return non-zero for mere warnings and still write the locale, so only a
        // failure that left nothing behind gives up. ok then stays false and the test skips
        // itself.
        if (std::system(cmd.c_str()) != 0 && !fs::exists(dir / "de_DE.UTF-8")) return;
        ::setenv("LOCPATH", dir.c_str(), 1);
        ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    // The locale belongs to the whole process, so it goes back to "C" for the tests that follow,
    // before the files it came from are deleted.
    ~GermanLocale() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        fs::remove_all(dir);
    }
};

TEST(PressReleaseText, TheDateIsInEnglishUnderAGermanLocale) {
    GermanLocale german;
    if (!german.ok) GTEST_SKIP() << "no German locale could be made on this machine";
    const std::tm date = march5th2001();
    char local[64];
    std::strftime(local, sizeof local, "%A, %B %d, %Y", &date);
    EXPECT_STREQ(local, "Montag, März 05, 2001");  // the locale took hold
    EXPECT_EQ(formatMemoDate(date), "Monday, March 05, 2001");
    // The last month index and the lowest weekday index. The expected Sunday comes from tm_wday
    // alone; the weekday is not worked out from the date.
    std::tm dec = date;
    dec.tm_mon = 11;
    dec.tm_mday = 31;
    dec.tm_wday = 0;
    EXPECT_EQ(formatMemoDate(dec), "Sunday, December 31, 2001");
}

TEST(PressReleaseText, TheReportNamesTheAltitudeInFeetAndTheControllerTwice) {
    Plane hit{}, moving{};
    std::strcpy(hit.callSign, "UA123");
    std::strcpy(moving.callSign, "DL45H");
    // The altitude must come from the leg the hit plane is on, here legs[2], and counts in
    // thousands: 3 becomes 3000 feet.
    hit.leg = 2;
    hit.legs[2].alt = 3;
    moving.legs[0].alt = 7;  // the moving plane's altitude is not the one reported
    // airspace is shared by the tests of this process, so its name pointer is put back as soon as
    // the texts are built, before a check can fail.
    const char* keptName = airspace.airportName;
    airspace.airportName = "Boston Logan";
    std::strcpy(airspace.controllerName, "Pat Smith");
    const auto texts = pressReleaseTexts(hit, moving, march5th2001());
    airspace.airportName = keptName;
    EXPECT_EQ(texts[0], "Monday, March 05, 2001\r\nFOR IMMEDIATE RELEASE");
    EXPECT_EQ(texts[1],
              "Washington, DC : A mid-air collision occured today over the Boston Logan terminal control facility "
              "involving two jet liners. UA123 and DL45H collided head-on at an altitude of 3000 feet.");
    const std::string& last = texts[2];
    EXPECT_EQ(last.find("Pat Smith was on duty"), 23u);
    EXPECT_NE(last.find("pending against Pat Smith.\r\n\r\n\r\n##### End of Release"), std::string::npos);
}

struct ScreenCase {
    const char* resolution;
    const char* apt;
    int width, height;
    // The white paper without its frame, right and bottom exclusive. It is 450 by 580 and centred:
    // (800 - 450) / 2 = 175 and (600 - 580) / 2 = 10.
    Rect sheet;
    friend std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.width << "x" << c.height; }
};

struct CollisionTest : MemoFixture, ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CollisionTest, TwoPlanesMeetAndTheMemoStandsASecondBeforeAKeyClosesIt) {
    const ScreenCase c = GetParam();
    writeOptionsFile(std::string("Resolution=") + c.resolution + "\n");
    const auto scoresBefore = hiscoreBytes();
    uint32_t openedAt = 0;
    bool openAfterEarlyKey = false, collisionSound = false;
    int faa = 0, idleBefore = 0, idleAfter = 0;
    Rect memoRect;
    std::vector<std::pair<Point, Pixel>> seenPixels;
    int textPixels = 0;
    std::array<std::string, 3> texts;

    steps.push_back([&] {
        startShift(c.apt, "Pat");
        twoPlanesOnOneCell();
        gameSecond();
    });
    // The step finds them at game second 15; the growing circles then hold the screen a while.
    for (int i = 0; i < 150; ++i)
        steps.push_back([&] {
            // Until the memo opens, each step is a game second. After that it is one millisecond,
            // so the steps left over use up at most 150 ms of the memo's first second and the
            // later jump to 900 ms still goes forward.
            if (!pressReleaseWindow()) {
                gameSecond();
                return;
            }
            if (!openedAt) openedAt = plat::clockMs();  // the memo's second starts now
            plat::advanceClock(1);
        });
    steps.push_back([&] {
        ASSERT_NE(pressReleaseWindow(), 0) << "no collision";
        // An empty date will do, as only the collision paragraph, texts[1], is checked.
        texts = pressReleaseTexts(airspace.planes[0], airspace.planes[1], std::tm{});
        memoRect = wm::windowRect(pressReleaseWindow());
        collisionSound = soundPlayed("snd/collide.snd");
        faa = countPieces("mci/faa.mci");
        idleBefore = countPieces("mci/idle.mci");
        // The key comes 900 ms after opening and must be ignored. The 200 ms added in the next
        // step make 1100, so the click after it counts.
        plat::advanceClock(openedAt + 900 - plat::clockMs());
        headless::pressKey('A', 'a');
    });
    steps.push_back([&] {
        openAfterEarlyKey = pressReleaseWindow() != 0;
        const Rect s = c.sheet;
        // In the order of want below: two corners of the paper, its black frame on the left and
        // bottom, three points of the grey shadow, then the frame at the top right.
        for (Point p : {Point{s.left, s.top}, Point{s.right - 1, s.bottom - 1}, Point{s.left - 1, s.top},
                        Point{s.left, s.bottom}, Point{s.right + 1, s.top + 1}, Point{s.right + 2, s.bottom + 1},
                        Point{s.left + 1, s.bottom + 2}, Point{s.right, s.top}})
            seenPixels.emplace_back(p, headless::screenPixel(p.x, p.y));
        // The band lies wholly on the paper, so neither frame nor shadow is counted.
        for (int y = s.top + 130; y < s.top + 300; ++y)
            for (int x = s.left; x < s.right; ++x) textPixels += (headless::screenPixel(x, y) & 0xFF) < 96;  // dark glyph cores
        look(std::string("memo-") + std::to_string(c.width) + ".png");
        plat::advanceClock(200);
    });
    // This point is outside the paper but inside the memo's window, which fills the screen.
    steps.push_back([&] { headless::click(5, 5); });
    steps.push_back([&] {
        idleAfter = countPieces("mci/idle.mci");
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_TRUE(collisionSound);
    EXPECT_EQ(faa, 1);
    EXPECT_EQ(running, 0);  // the shift ended before the memo
    EXPECT_EQ(memoRect, (Rect{0, 0, c.width, c.height}));
    EXPECT_TRUE(openAfterEarlyKey);
    EXPECT_EQ(pressReleaseWindow(), 0);  // the click a second later closed it
    EXPECT_EQ(idleAfter, idleBefore + 1);
    EXPECT_EQ(hiscoreBytes(), scoresBefore);  // no score after a collision
    EXPECT_NE(texts[1].find("at an altitude of 3000 feet."), std::string::npos);
    const Pixel white = 0xFFFFFF, black = 0, grey = 0x808080;
    const Pixel want[] = {white, white, black, black, grey, grey, grey, black};
    ASSERT_EQ(seenPixels.size(), std::size(want));
    for (size_t i = 0; i < seenPixels.size(); ++i)
        EXPECT_EQ(seenPixels[i].second, want[i]) << "at " << seenPixels[i].first.x << "," << seenPixels[i].first.y;
    EXPECT_GT(textPixels, 1500);  // the three paragraphs in black on the sheet
}

INSTANTIATE_TEST_SUITE_P(Screens, CollisionTest,
                         ::testing::Values(ScreenCase{"2", "apt/boston8.apt", 800, 600, {175, 10, 625, 590}},
                                           ScreenCase{"3", "apt/boston10.apt", 1024, 768, {287, 94, 737, 674}}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
