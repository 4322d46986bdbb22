// The shipped sounds and music through the game's own calls, on the headless mixer: every voice
// speaks every clip, and every piece has a length and loops. Skipped where data/ is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/music.h"
#include "media/voice.h"
#include "platform/windows/display.h"
#include "platform/sound/music.h"
#include "platform/windows/window.h"
#include "media_fixture.h"

namespace {

// Points the program folder at the shipped data but leaves the fixture's own folder in dir.
// TearDown deletes dir, so dir must never be set to the data folder.
class ShippedData : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        data = std::filesystem::path(QV_SOURCE_DIR) / "data";
        // Skipping returns from SetUp and keeps the test body from running, so programFolder still
        // names the temporary folder then.
        if (!std::filesystem::exists(data / "snd/control.snd")) GTEST_SKIP() << "no shipped data";
        programFolder = data.string() + "/";
    }
    std::filesystem::path data;
};

TEST_F(ShippedData, EveryVoiceSpeaksEveryClipAfterTheNoise) {
    ASSERT_TRUE(initSound());
    ASSERT_GT(voiceCount, 0);
    std::string all;
    for (int code = FIRST_CLIP_CODE; code <= LAST_CLIP_CODE; ++code) all += static_cast<char>(code);
    for (int v = 0; v < voiceCount; ++v) {
        // Ten minutes of virtual time let the previous voice finish, so its slot is free again.
        plat::advanceClock(600000);  // well past the last phrase
        // Longer than a phrase buffer of the game, but the sound system takes any length.
        EXPECT_TRUE(playPhrase(all.c_str(), v, v, true)) << "voice " << v;
    }
    // The streamed text is evaluated only when the check fails, and then there is a first message
    // to show.
    EXPECT_TRUE(messages.empty()) << messages.front();
    // A phrase is logged as one sound however many clips it joins, hence one entry per voice.
    EXPECT_EQ(plat::playedSounds().size(), static_cast<size_t>(voiceCount));
    for (const char* effect : {"snd/select.snd", "snd/collide.snd", "snd/red.snd", "snd/yellow.snd", "snd/scroll.snd"}) {
        EXPECT_TRUE(playSoundFile(effect)) << effect;
    }
}

TEST_F(ShippedData, EveryPieceHasALengthAndTheIdlePieceLoops) {
    for (const char* piece : {"idle", "game", "faa", "splash", "fade"}) {
        std::ifstream in(data / "mci" / (std::string(piece) + ".mci"), std::ios::binary);
        // A file that cannot be opened yields no bytes, which the timing check then reports as
        // invalid.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plat::MidiTiming t = plat::readMidiTiming(bytes.data(), bytes.size());
        EXPECT_TRUE(t.valid) << piece;
        EXPECT_GT(t.lengthMs, 1000) << piece;
    }
    wm::backend::resetAll();
    ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
    ASSERT_TRUE(initSound());
    wm::registerClass({"ShippedMain", wm::defaultWindowProc, nullptr, false});
    wm::WindowId main = wm::createWindow("ShippedMain", "Quorvan", wm::WS_POPUP, Rect{0, 0, 800, 600});
    ASSERT_TRUE(initMusic(main));
    plat::clearPlayedPieces();
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    // Adding one before the cast drops the fraction keeps the wait from falling short of the end:
    // 90000.4 ms would give 90001.
    uint32_t length = static_cast<uint32_t>(plat::midiLengthMs(pieceDevice) + 1);
    // The pass with i equal to length pumps after length milliseconds, so the restart is seen. The
    // piece lasts over a second, so a second restart cannot fit in.
    for (uint32_t i = 0; i <= length; i += 1) {
        wm::Message m;
        while (wm::peekMessage(m, wm::PM_REMOVE)) wm::dispatchMessage(m);
        plat::advanceClock(1);
    }
    EXPECT_EQ(plat::playedPieces().size(), 2u);
    EXPECT_TRUE(isMusicPlaying());
    // The base TearDown knows nothing of windows or music, so both are put away here, before it
    // closes the audio.
    wm::destroyWindow(main);
    shutDownMusic();
    wm::backend::resetAll();
}

}  // namespace
