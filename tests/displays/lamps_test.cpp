// The alert lamps: one lit at a time, the warning sounds, the blink, and each lamp's
// picture over the backdrop through its round region.
#include <filesystem>

#include "display_fixture.h"
#include "app/gfx/dib.h"

namespace {

class LampsTest : public DisplayTest {
protected:
    // The sounds heard since the last call, by file: "red", "yellow" or "?".
    std::vector<std::string> heard() {
        // Recordings are told apart by length alone: a sound is "red" when it has as many samples
        // as red.snd has bytes.
        const auto size = [](const char* name) {
            return std::filesystem::file_size(std::string(QV_GAME_DIR) + "/snd/" + name);
        };
        std::vector<std::string> out;
        for (const plat::PlayedSound& s : plat::playedSounds())
            out.push_back(s.samples.size() == size("red.snd") ? "red" : s.samples.size() == size("yellow.snd") ? "yellow" : "?");
        // Emptying the record is what limits the next call to newer sounds.
        plat::clearPlayedSounds();
        return out;
    }
    bool lampWaitsForPaint(int id) { return !wm::invalidRegion(wm::childById(main, id)).empty(); }
};

TEST_F(LampsTest, YellowAndRedSoundWhenTheyComeOnAndOnlyThen) {
    // With equal sizes every yellow would be reported as "red", which is tested first.
    ASSERT_NE(std::filesystem::file_size(std::string(QV_GAME_DIR) + "/snd/red.snd"),
              std::filesystem::file_size(std::string(QV_GAME_DIR) + "/snd/yellow.snd"));
    const struct {
        std::vector<int> states;
        std::vector<std::string> sounds;
    } cases[] = {
        {{2, 2}, {"red"}},
        {{2, 1}, {"red", "yellow"}},
        {{1, 0}, {"yellow"}},
        {{0, 0, 3, 3}, {}},
        {{1, 3, 1}, {"yellow", "yellow"}},
        {{-1, 4, 7}, {}},
    };
    // Each case starts with all lamps out and an emptied record, so a sound left from the previous
    // case cannot count. In {1, 3, 1} the 3 puts yellow out, so it sounds twice; in {2, 2} red
    // never goes out and sounds once.
    for (const auto& c : cases) {
        lampsOff();
        heard();
        for (int s : c.states) setLamp(s);
        EXPECT_EQ(heard(), c.sounds) << ::testing::PrintToString(c.states);
    }
    // The Effects option silences them.
    lampsOff();
    // No need to set it back: openScreen sets Effects to 1 before each test.
    Effects = 0;
    setLamp(2);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(lampIsOn(2));
}

TEST_F(LampsTest, OneLampAtATimeAndThreeIsAlwaysOn) {
    const struct {
        int state;
        bool green, yellow, red;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
                 {3, false, false, false}, {9, false, false, false}};
    for (const auto& c : cases) {
        // Starting from yellow means that the other states must also put a lit lamp out.
        setLamp(1);
        // The lamps are put out first for 9, so that case shows only that 9 lights nothing, not
        // what it does to a lamp already lit.
        if (c.state == 9) setLamp(3);
        setLamp(c.state);
        EXPECT_EQ(lampIsOn(0), c.green) << c.state;
        EXPECT_EQ(lampIsOn(1), c.yellow) << c.state;
        EXPECT_EQ(lampIsOn(2), c.red) << c.state;
        EXPECT_TRUE(lampIsOn(3));
        EXPECT_FALSE(lampIsOn(-1));
        EXPECT_FALSE(lampIsOn(4));
    }
}

TEST_F(LampsTest, OnlyAChangeRepaintsAndThenAllThree) {
    // Uses up the paints left from creating the windows, which would otherwise look like repaints
    // caused by setLamp.
    pump();
    setLamp(3);  // all out already
    EXPECT_FALSE(lampWaitsForPaint(ID_GREEN_LAMP) || lampWaitsForPaint(ID_YELLOW_LAMP) || lampWaitsForPaint(ID_RED_LAMP));
    setLamp(2);
    EXPECT_TRUE(lampWaitsForPaint(ID_GREEN_LAMP) && lampWaitsForPaint(ID_YELLOW_LAMP) && lampWaitsForPaint(ID_RED_LAMP));
    pump();
    setLamp(2);
    EXPECT_FALSE(lampWaitsForPaint(ID_RED_LAMP));
}

TEST_F(LampsTest, ALitLampBlinksEvery400MsOverTheBackdrop) {
    const Bitmap greenDark = *loadBitmapResource(105), greenBright = *loadBitmapResource(106);
    const Bitmap redDark = *loadBitmapResource(109);
    // The centre pixel is what tells the two pictures apart below, so it has to differ between
    // them.
    ASSERT_NE(greenDark.at(14, 14), greenBright.at(14, 14));
    EXPECT_EQ(lampTask(), 0);  // no shift
    running = 1;
    setLamp(0);
    plat::advanceClock(401);
    EXPECT_EQ(lampTask(), 1);
    pump();
    // The phase after the first step is noted, not assumed, and decides later which shot is the
    // bright one.
    const bool first = lampBlinkPhase();
    EXPECT_EQ(lampDue(), 401u);
    Surface one = shot(ID_GREEN_LAMP);
    plat::advanceClock(400);
    lampTask();
    EXPECT_EQ(lampBlinkPhase(), first);  // 400 ms is not more than 400
    // Now 401 ms have passed since the last change, the first moment that is more than 400.
    plat::advanceClock(1);
    lampTask();
    EXPECT_NE(lampBlinkPhase(), first);
    pump();
    Surface two = shot(ID_GREEN_LAMP);
    const Surface& bright = first ? one : two;
    const Surface& dark = first ? two : one;
    EXPECT_EQ(bright.at(14, 14), greenBright.at(14, 14));
    EXPECT_EQ(dark.at(14, 14), greenDark.at(14, 14));
    // Outside the round region the backdrop under the lamp shows.
    EXPECT_EQ(bright.at(0, 0), backdropAt(320, 16));
    // The lamp's window starts at (320, 16) on the screen, so its pixel (27, 27) lies over
    // backdrop pixel (347, 43).
    EXPECT_EQ(bright.at(27, 27), backdropAt(347, 43));
    EXPECT_EQ(bright.at(1, 1), backdropAt(321, 17));
    // An unlit lamp is dark.
    EXPECT_EQ(shot(ID_RED_LAMP).at(14, 14), redDark.at(14, 14));
    EXPECT_EQ(shot(ID_RED_LAMP).at(0, 0), backdropAt(376, 16));

    // No lamp lit: nothing to do, and never due.
    lampsOff();
    // Covers the whole test: neither lighting green, nor its blinking, nor putting it out makes a
    // sound.
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(lampTask(), 0);
    // The shift is still running here, so it is the missing lit lamp alone that leaves the task
    // with nothing due.
    EXPECT_EQ(lampDue(), IDLE_NEVER);
}

}  // namespace
