// EXEC in the whole program: a shift from New Game, a plane in the control panel, a new
// heading from the keypad and Enter. The route changes and the pilot is heard.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/orders.h"
#include "dialogs/dialog_driver.h"
#include "media/voice.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"

namespace {

using namespace drive;

// The samples of the clips of `phrase` in voice folder `voice`, joined.
std::vector<uint8_t> clipsOf(const std::string& phrase, int voice) {
    std::vector<uint8_t> out;
    for (char code : phrase) {
        const std::string path = std::string(QV_GAME_DIR) + "/snd/pcm" + std::to_string(voice) + "/" +
                                 clipTable[static_cast<unsigned char>(code) - FIRST_CLIP_CODE];
        std::ifstream in(path, std::ios::binary);
        out.insert(out.end(), std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

bool endsWith(const std::vector<uint8_t>& all, const std::vector<uint8_t>& tail) {
    return !tail.empty() && all.size() > tail.size() && std::equal(tail.begin(), tail.end(), all.end() - long(tail.size()));
}

TEST_F(DialogsFixture, KeypadHeadingAndEnterTurnTheSelectedPlaneAndThePilotReadsItBack) {
    writeOptionsFile("Voice=1\n[Game]\nName=Pat\nSkill=0\n");
    Plane* plane = nullptr;
    int wanted = 0, freeBefore = 0;
    std::vector<uint8_t> readBack;
    bool heard = false;
    int legCount = 0, lastHeading = -1, freeAfter = 0, editTime = -1;
    steps = {fileMenu, pickNewGame, enter};
    // The first plane is due a minute into the shift.
    for (int i = 0; i < 200; ++i) steps.push_back([] { plat::advanceClock(400); });
    steps.push_back([&] {
        for (Plane& p : airspace.planes)
            if (!plane && p.inPlay && p.startTime != 0 && p.state == AIRBORNE) plane = &p;
        ASSERT_NE(plane, nullptr) << "no plane came in";
        selectIntoPanel(plane);
        const int heading = plane->legs[plane->leg].heading;
        wanted = heading == 270 ? 90 : 270;
        freeBefore = airspace.freeOrders;
        headless::pressKey(wanted == 270 ? wm::VK_NUMPAD4 : wm::VK_NUMPAD6);
    });
    steps.push_back([&] {
        panelEditTime = 33;
        plat::clearPlayedSounds();
        // What the pilot must say: the call sign and the new heading, nothing about altitude.
        const std::string phrase = std::string(plane->callSignPhrase) + char(69 + wanted / 45);
        readBack = clipsOf(phrase, plane->voice);
        enter();
    });
    steps.push_back([&] {
        legCount = plane->legCount;
        lastHeading = plane->legs[plane->legCount - 1].heading;
        freeAfter = airspace.freeOrders;
        editTime = panelEditTime;
        for (const plat::PlayedSound& s : plat::playedSounds()) heard = heard || endsWith(s.samples, readBack);
    });
    steps.push_back(altF4);
    EXPECT_EQ(run(), 0);
    ASSERT_NE(plane, nullptr);
    EXPECT_GT(legCount, 1);
    EXPECT_EQ(lastHeading, wanted);
    EXPECT_EQ(freeAfter, freeBefore - 1);
    EXPECT_EQ(editTime, 0);
    EXPECT_TRUE(heard) << "no played sound ends with the read-back's clips";
    clearPanelPlane();  // the program closed mid-shift: nothing of it for a later test
}

}  // namespace
