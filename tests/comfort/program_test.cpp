// The colour-blind-safe colours and the captions in the whole program: the option is kept in
// the options file after the others and flipped from the end of the Options menu; a shift
// with it on draws its planes and rings in the safe colours, and with the voices off the
// pilots' words come up on the radio line as captions. With QV_LOOK_DIR set, the screen is
// also written there as a PNG picture (docs/look).
#include "ui_main/program_fixture.h"

#include <cstdlib>
#include <cstring>

#include "app/shift_settings.h"
#include "displays/palette.h"
#include "displays/ticker.h"
#include "platform/windows/clock.h"
#include "radar/radar.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "support/options.h"
#include "support/util.h"

namespace {

struct ComfortProgramTest : ProgramFixture {
    void SetUp() override {
        ProgramFixture::SetUp();
        plat::pinBootClock(4242);  // one known shift
    }
    void TearDown() override {
        plat::unpinBootClock();
        ColourSafe = 0;
        ProgramFixture::TearDown();
    }
};

// Pixels of the radar on screen that are exactly `c`.
int radarPixelsOf(Colour c) {
    const Point o = wm::clientToScreen(radarWindow, {0, 0});
    int n = 0;
    for (int y = 0; y < radarGeometry.height; ++y)
        for (int x = 0; x < radarGeometry.width; ++x) n += headless::screenPixel(o.x + x, o.y + y) == pixelOf(c);
    return n;
}

}  // namespace

TEST_F(ComfortProgramTest, TheOptionIsKeptAfterTheOthersAndFlippedFromTheEndOfTheOptionsMenu) {
    writeOptionsFile("ColourSafe=1\nMusic=0\n");
    std::vector<std::string> texts;
    unsigned before = 0, after = 0;
    steps.push_back([&] {
        ui::Menu menu = optionsMenuNow();
        for (const ui::MenuItem& it : menu.items) texts.push_back(it.kind == ui::MenuItem::Separator ? "-" : it.text);
        before = ui::findMenuItem(menu, CMD_COLOUR_SAFE)->state;
        dispatchCommand(CMD_COLOUR_SAFE);
        after = ui::findMenuItem(optionsMenuNow(), CMD_COLOUR_SAFE)->state;
        altF4();
    });
    EXPECT_EQ(run(), 0);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[texts.size() - 5], "&Auto Select New Planes");  // what was last before
    EXPECT_EQ(texts[texts.size() - 4], "-");
    EXPECT_EQ(texts[texts.size() - 3], "&Colour-Blind Safe Colours");  // the spoken orders follow
    EXPECT_TRUE(before & ui::MF_CHECKED);
    EXPECT_FALSE(after & ui::MF_CHECKED);
    const std::string file = optionsFileText();
    EXPECT_NE(file.find("\nColourSafe=0\nMusic=0\n"), std::string::npos) << file;  // kept in its place
    EXPECT_EQ(file.find("ColourSafe=1"), std::string::npos) << file;
}

TEST_F(ComfortProgramTest, AFirstRunWritesTheOptionOffAfterTheOtherKeys) {
    steps.push_back([] { altF4(); });
    EXPECT_EQ(run(), 0);
    const std::string file = optionsFileText();
    EXPECT_NE(file.find("AirportSelect=0\nDirectEntry=1\nColourSafe=0\n"), std::string::npos) << file;
}

TEST_F(ComfortProgramTest, AShiftInTheSafeColoursWithCaptionsInPlaceOfVoices) {
    writeOptionsFile("ColourSafe=1\nVoice=0\nMusic=0\nResolution=3\n");
    int captions = 0, safePlanePixels = 0, usualPlanePixels = 0, nearMissRing = 0, warningRing = 0;
    std::string aCaption;
    auto countCaptions = [&] {
        for (int k = 0; k < TICKER_SLOTS; ++k) {
            const TickerSlot& slot = tickerSlot(k);
            if (slot.queued && slot.kind == TICKER_CAPTION) {
                ++captions;
                aCaption = slot.text;
            }
        }
    };
    steps.push_back([&] {
        ShowGrid = 0;
        airspace.settings = shiftSettings();
        ASSERT_TRUE(loadAirport(airspace, dataPath("apt/boston10.apt")));
        std::strcpy(airspace.controllerName, "Mary");
        resetClock();
        newShift(airspace, SKILL_HARD);
        running = 1;
        shiftHooks().rebuildRadar();
    });
    for (int i = 0; i < 600; ++i)
        steps.push_back([&] {
            plat::advanceClock(400);
            advanceGameTime();
            countCaptions();
        });
    steps.push_back([&] {
        safePlanePixels = radarPixelsOf(safe::PLANE);
        usualPlanePixels = radarPixelsOf(airspace.planeColour);
        int marked = 0;
        for (int i = 0; i < airspace.planeCount && marked < 2; ++i)
            if (planeShown(airspace.planes[size_t(i)])) airspace.planes[size_t(i)].mark = marked++ ? -1 : 2;
        wm::invalidateRect(radarWindow);
    });
    steps.push_back([&] {
        nearMissRing = radarPixelsOf(safe::NEAR_MISS);
        warningRing = radarPixelsOf(safe::WARNING);
        if (const char* dir = std::getenv("QV_LOOK_DIR")) headless::saveScreenPng(std::string(dir) + "/colour-safe.png");
        endShift();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_GE(safePlanePixels, 24);
    EXPECT_EQ(usualPlanePixels, 0);
    EXPECT_GT(nearMissRing, 50);
    EXPECT_GT(warningRing, 50);
    EXPECT_GT(captions, 0);
    EXPECT_EQ(aCaption.front(), '"') << aCaption;
    EXPECT_EQ(aCaption.back(), '"') << aCaption;
}
