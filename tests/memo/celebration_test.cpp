// The celebration of a new high score in the whole program: the picture and the video at their
// places, the five-second lock, a short video closing by itself, broken videos, the table after
// it, and a whole shift from the New Game dialog whose score enters the table.
#include <fstream>
#include <ostream>
#include <random>

#include "avi_fixture.h"
#include "dialog_driver.h"
#include "dialogs/hiscore_file.h"
#include "media/high_score_video.h"
#include "memo_fixture.h"
#include "platform/sdl/video_loader.h"

namespace {

struct CelebrationTest : MemoFixture {
    uint32_t openedAt = 0;
    // Steps that wait (a millisecond at a time, so no timer is jumped) until `done`.
    void waitUntil(std::function<bool()> done, int limitMs) {
        for (int i = 0; i < limitMs; ++i)
            steps.push_back([done] {
                if (!done()) plat::advanceClock(1);
                else headless::mouseMove(1, 1);  // something to do, so the clock stays
            });
    }
    // A step that moves the clock to `ms` after the celebration opened; the program handles
    // what came due before the next step runs `then` (which must give it something to do).
    void at(uint32_t ms, std::function<void()> then) {
        steps.push_back([this, ms] { plat::advanceClock(openedAt + ms - plat::clockMs()); });
        steps.push_back(then);
    }
    void open(int rank) {
        steps.push_back([this, rank] {
            showNewHighScore(rank);
            openedAt = plat::clockMs();
            headless::mouseMove(2, 2);
        });
    }
    static bool tableOpen() { return drive::topDialog() != 0; }
};

struct PlaceCase {
    const char* resolution;
    int width, height;
    Rect picture;
    Point video;
    friend std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.width << "x" << c.height; }
};
struct CelebrationPlaceTest : CelebrationTest, ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CelebrationPlaceTest, PictureAndVideoStandInPlaceAndAKeyWaitsFiveSeconds) {
    const PlaceCase c = GetParam();
    writeOptionsFile(std::string("Resolution=") + c.resolution + "\n");
    Rect videoRect;
    long framesAtOne = 0, framesAtFour = 0;
    bool openAtFour = false, soundtrack = false, cursorHidden = false;
    Pixel navy = 0, gap = 0, black = 0, inPicture = 0;
    int rankShown = -2;
    open(3);
    at(1000, [&] {
        videoRect = wm::windowRect(plat::videoWindow(highScoreVideo()));
        framesAtOne = plat::videoFramesShown(highScoreVideo());
        soundtrack = soundPlayed("grf/main.snd");
        cursorHidden = !wm::cursorShown();
        const Rect p = c.picture;
        navy = headless::screenPixel(p.left - 2, p.top + 10);
        gap = headless::screenPixel(p.left - 3, p.top + 10);
        black = headless::screenPixel(p.left - 17, p.top + 10);
        int lit = 0;
        for (int y = p.top; y < p.top + 120; ++y)
            for (int x = p.left; x < p.left + 280; ++x) lit += headless::screenPixel(x, y) != 0;
        inPicture = Pixel(lit);
        headless::pressKey('A', 'a');
    });
    at(4000, [&] {
        openAtFour = highScoreVideoWindow() != 0;
        framesAtFour = plat::videoFramesShown(highScoreVideo());
        if (std::string(c.resolution) == "2") look("video.png");
        headless::click(10, 10);
    });
    at(5001, [&] { headless::pressKey(wm::VK_SPACE, ' '); });
    steps.push_back([&] {
        rankShown = tableOpen() ? 3 : -1;
        drive::enter();
    });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(videoRect, (Rect{c.video.x, c.video.y, c.video.x + 320, c.video.y + 240}));
    EXPECT_EQ(framesAtOne, 21);  // 20 a second, the first at once
    EXPECT_EQ(framesAtFour, 81);
    EXPECT_TRUE(soundtrack);
    EXPECT_TRUE(cursorHidden);
    EXPECT_TRUE(openAtFour);
    EXPECT_EQ(navy, 0x000080u);
    EXPECT_EQ(gap, 0u);
    EXPECT_EQ(black, 0u);
    EXPECT_GT(inPicture, 500u);  // the congratulations in the picture's left part
    EXPECT_EQ(highScoreVideoWindow(), 0);
    EXPECT_EQ(rankShown, 3);  // the table came after the key at five seconds
}

INSTANTIATE_TEST_SUITE_P(Screens, CelebrationPlaceTest,
                         ::testing::Values(PlaceCase{"2", 800, 600, {100, 180, 700, 420}, {380, 180}},
                                           PlaceCase{"3", 1024, 768, {212, 264, 812, 504}, {492, 264}}),
                         [](const auto& info) { return std::to_string(info.param.width); });

TEST_F(CelebrationTest, AShortVideoClosesByItselfWhileAnEarlyKeyDoesNothing) {
    replaceGrf("main.avi", avi::makeVideo(10, 5));  // two seconds
    bool openAfterKey = false, openBeforeEnd = false, closedAfterEnd = false, table = false;
    open(0);
    at(1000, [] { headless::pressKey('A', 'a'); });
    at(1990, [&] {
        openAfterKey = openBeforeEnd = highScoreVideoWindow() != 0;
        headless::mouseMove(3, 3);
    });
    at(2010, [&] {
        closedAfterEnd = highScoreVideoWindow() == 0;
        table = tableOpen();
        drive::enter();
    });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(openAfterKey);
    EXPECT_TRUE(openBeforeEnd);
    EXPECT_TRUE(closedAfterEnd);
    EXPECT_TRUE(table);
}

// A video that cannot be had, from a broken file or a missing video module: the picture alone,
// locked for five seconds, every time; a missing module is said once.
struct NoVideoCase {
    const char* name;
    bool brokenFile;  // else the shipped video with no module to play it
    friend std::ostream& operator<<(std::ostream& out, const NoVideoCase& c) { return out << c.name; }
};
struct CelebrationNoVideoTest : CelebrationTest, ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(CelebrationNoVideoTest, ThePictureStaysUntilAKeyAfterFiveSecondsEveryTime) {
    if (GetParam().brokenFile) {
        std::mt19937 rng(3);
        std::vector<uint8_t> noise(5000);
        for (auto& b : noise) b = uint8_t(rng());
        replaceGrf("main.avi", noise);
    } else {
        plat::codec::lookForVideoModuleIn((folder / "no-module-here").string());
    }
    std::vector<bool> openAt49;
    int tables = 0;
    for (int round = 0; round < 2; ++round) {
        open(round);
        at(4900, [&] {
            headless::pressKey('A', 'a');
        });
        at(4950, [&] {
            openAt49.push_back(highScoreVideoWindow() != 0 && highScoreVideo() == 0);
            headless::mouseMove(4, 4);
        });
        at(5001, [] { headless::click(20, 20); });
        steps.push_back([&] {
            tables += tableOpen();
            drive::enter();
        });
    }
    steps.push_back(altF4);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(openAt49, (std::vector<bool>{true, true}));  // the second celebration is locked again
    EXPECT_EQ(tables, 2);
    const size_t why = said.find("videos cannot be played: no ");
    if (GetParam().brokenFile) {
        EXPECT_EQ(why, std::string::npos) << said;
    } else {
        EXPECT_NE(why, std::string::npos) << said;
        EXPECT_EQ(said.find("videos cannot be played", why + 1), std::string::npos) << "said twice: " << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, CelebrationNoVideoTest,
                         ::testing::Values(NoVideoCase{"BrokenFile", true}, NoVideoCase{"NoModule", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's own executable links no decoder: the video it shows comes from the module in the
// game folder, mapped into the program once the celebration opens it.
TEST_F(CelebrationTest, TheShippedVideoPlaysThroughTheModuleInTheGameFolder) {
    long framesAtOne = 0;
    bool mapped = false;
    open(1);
    at(1000, [&] {
        framesAtOne = plat::videoFramesShown(highScoreVideo());
        std::ifstream maps("/proc/self/maps");
        const std::string module = (fs::canonical(QV_GAME_DIR) / "quorvan-video.so").string();
        for (std::string line; std::getline(maps, line);)
            mapped |= line.size() >= module.size() && line.compare(line.size() - module.size(), module.size(), module) == 0;
        headless::mouseMove(3, 3);
    });
    at(5001, [] { headless::pressKey(wm::VK_SPACE, ' '); });
    steps.push_back([] { drive::enter(); });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(framesAtOne, 21);
    EXPECT_TRUE(mapped);
}

TEST_F(CelebrationTest, AWholeShiftFromTheNewGameDialogEntersTheTableThenVideoAndTable) {
    writeOptionsFile("[Game]\nName=Robin\nSkill=0\n");
    replaceGrf("main.avi", avi::makeVideo(10, 5));
    bool celebrated = false, tableAfter = false;
    int scoreAtEnd = 0;
    using namespace drive;
    steps = {fileMenu, pickNewGame, [] { click(1000); }, [] { click(1005); }, [] { doubleClickRow(2); },
             [] { click(IDOK); }};
    // A minute of the shift, then every plane has landed with 480 points earned.
    for (int i = 0; i < 60; ++i) steps.push_back(gameSecond);
    steps.push_back([] {
        for (Plane& p : airspace.planes) p.inPlay = 0;
        airspace.score = 480;
        gameSecond();
    });
    // The next step ends the shift; the final line then scrolls past, a pixel a ticker step,
    // and the video follows.
    for (int i = 0; i < 40; ++i) steps.push_back(gameSecond);
    for (int i = 0; i < 8000; ++i)
        steps.push_back([&] {
            if (highScoreVideoWindow() && !celebrated) {
                celebrated = true;
                scoreAtEnd = airspace.score;
            }
            plat::advanceClock(celebrated ? 1 : 13);
        });
    waitUntil([] { return tableOpen(); }, 3000);
    steps.push_back([&] {
        tableAfter = tableOpen();
        enter();
    });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(celebrated);
    EXPECT_TRUE(tableAfter);
    HighScoreTable table;
    ASSERT_EQ(readHighScores((folder / "hiscore.dat").string(), table, nullptr), HighScoreRead::OK);
    EXPECT_STREQ(table[0].controllerName, "Robin");
    EXPECT_EQ(int(table[0].score), scoreAtEnd);
    EXPECT_GE(scoreAtEnd, 480);
}

}  // namespace
