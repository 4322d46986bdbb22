// On the real mixer in real time (SDL's dummy driver under CTest, a sound card where there is
// one): each sound must end when its samples are used up, and a piece at its computed end. The
// bounds are wide because the machines are shared; they catch wrong pitch or length, not speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "media/music.h"
#include "media/voice.h"
#include "media_fixture.h"
#include "platform/music.h"
#include "platform/window.h"

namespace {

using Clock = std::chrono::steady_clock;

class DeviceTest : public MediaFixture {
protected:
    void SetUp() override {
        virtualTime = false;
        MediaFixture::SetUp();
    }
    // Milliseconds until `still` turns false, pumping window messages meanwhile; -1 after 5 s.
    template <class F>
    long msUntilNot(F still) {
        auto start = Clock::now();
        while (still()) {
            wm::Message m;
            while (wm::peekMessage(m, wm::PM_REMOVE)) wm::dispatchMessage(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (Clock::now() - start > std::chrono::seconds(5)) return -1;
        }
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
};

TEST_F(DeviceTest, ClickAndFileSoundsEndWhenTheirSamplesAreUsedUp) {
    writeSnd("snd/yellow.snd", 8001, 60);
    ASSERT_TRUE(initSound());
    ASSERT_EQ(plat::audioBackend(), plat::AudioBackend::Device) << plat::audioError();
    EXPECT_TRUE(messages.empty());
    // 8001 samples reach the device as exactly one second of its frames.
    EXPECT_GT(plat::deviceFormat().rate, 0);

    playControlClick();  // 400 samples: 50 ms
    long click = msUntilNot([] { return plat::soundPlaying(soundSystem.controlClick); });
    EXPECT_GE(click, 35);
    EXPECT_LE(click, 350);
    EXPECT_GT(plat::soundStartLatencyUs(soundSystem.controlClick), 0u);

    ASSERT_TRUE(playSoundFile("snd/yellow.snd"));
    long second = msUntilNot([] { return isAnySoundPlaying(); });
    EXPECT_GE(second, 980);
    EXPECT_LE(second, 1300);
}

// What reached the device, captured by SDL's disk driver: a 1000 Hz tone of 8001 samples must come
// out as one second of frames at the same pitch.
TEST_F(DeviceTest, ConvertedSoundsKeepTheirPitchAndLength) {
    std::string capture = (dir / "out.raw").string();
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    bool ok = initSound();
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(ok);
    ASSERT_EQ(plat::audioBackend(), plat::AudioBackend::Device) << plat::audioError();
    plat::DeviceFormat f = plat::deviceFormat();
    ASSERT_EQ(f.frameBytes, 2 * f.channels) << "the capture is read as 16-bit samples";

    std::vector<uint8_t> tone(8001);
    for (size_t i = 0; i < tone.size(); ++i) {
        // A square wave of period 8.001 samples: eight or so samples, four up and four down.
        tone[i] = (static_cast<uint64_t>(i) * 2000 / 8001) % 2 ? 28 : 228;
    }
    ASSERT_TRUE(playSoundData(tone.data(), tone.size(), NO_SPEAKER));
    EXPECT_GE(msUntilNot([] { return isAnySoundPlaying(); }), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shutDownSound();

    std::ifstream in(capture, std::ios::binary);
    std::vector<int16_t> out;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2)) out.push_back(v);
    // The first channel of each frame; silence is 0.
    std::vector<int> left;
    for (size_t i = 0; i + static_cast<size_t>(f.channels) <= out.size(); i += static_cast<size_t>(f.channels)) {
        left.push_back(out[i]);
    }
    const int loud = 3000;
    size_t first = 0, last = 0, crossings = 0;
    bool seen = false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (std::abs(left[i]) < loud) continue;
        if (!seen) first = i;
        seen = true;
        last = i;
    }
    ASSERT_TRUE(seen);
    for (size_t i = first + 1; i <= last; ++i) {
        if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
    }
    double seconds = static_cast<double>(last - first + 1) / f.rate;
    EXPECT_NEAR(seconds, 1.0, 0.002) << last - first + 1 << " frames at " << f.rate;
    EXPECT_NEAR(static_cast<double>(crossings) / 2 / seconds, 1000.0, 5.0) << crossings << " sign changes";
}

TEST_F(DeviceTest, AStoppedClickKeepsItsPlace) {
    writeSnd("snd/control.snd", 8001, 10);
    ASSERT_TRUE(initSound());
    playControlClick();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stopAllSounds();
    size_t at = plat::soundPosition(soundSystem.controlClick);
    EXPECT_GT(at, 1000u);
    EXPECT_LT(at, 6000u);
    playControlClick();
    long rest = msUntilNot([] { return plat::soundPlaying(soundSystem.controlClick); });
    EXPECT_LE(rest, 1000 - static_cast<long>(at) * 1000 / 8001 + 300);
}

TEST_F(DeviceTest, APhraseIsOneSoundOfAllItsClips) {
    writeSnd("snd/pcm0/roger.snd", 2000, 1);
    writeSnd("snd/pcm0/one.snd", 2001, 2);
    ASSERT_TRUE(initSound());
    ASSERT_TRUE(playPhrase("<4", 0, 7, false));  // 4001 samples: 500 ms
    long ms = msUntilNot([] { return isAnySoundPlaying(); });
    EXPECT_GE(ms, 480);
    EXPECT_LE(ms, 800);
}

TEST_F(DeviceTest, APieceEndsAtItsComputedLengthAndALoopRestartsOnTime) {
    // One second: two quarter notes at 120 beats a minute, then the track's end.
    const std::vector<uint8_t> piece = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                        'M', 'T', 'r', 'k', 0, 0, 0, 16,
                                        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                        0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0};
    std::vector<uint8_t> file = piece;
    file.insert(file.end(), {0x00, 0xFF, 0x2F, 0x00});
    file[21] = static_cast<uint8_t>(file.size() - 22);
    writeFile("mci/idle.mci", file);
    ASSERT_TRUE(initSound());
    ASSERT_FALSE(plat::midiSoundFont().empty()) << "no General MIDI SoundFont installed";
    wm::registerClass({"DeviceMain", wm::defaultWindowProc, nullptr, false});
    wm::WindowId main = wm::createWindow("DeviceMain", "Quorvan", wm::WS_POPUP, Rect{0, 0, 800, 600});
    ASSERT_TRUE(initMusic(main));
    plat::clearPlayedPieces();

    ASSERT_TRUE(playMusic("mci/idle.mci", 0));
    long once = msUntilNot([] { return isMusicPlaying(); });
    EXPECT_GE(once, 990);
    EXPECT_LE(once, 1300);  // the synthesiser alone would say so about three seconds later

    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    size_t before = plat::playedPieces().size();
    msUntilNot([&] { return plat::playedPieces().size() < before + 1; });
    ASSERT_EQ(plat::playedPieces().size(), before + 1);
    uint32_t seam = plat::playedPieces().back().startMs - plat::playedPieces()[before - 1].startMs;
    EXPECT_GE(seam, 1000u);
    EXPECT_LE(seam, 1050u);
    stopMusic();
    wm::destroyWindow(main);
    shutDownMusic();
}

TEST_F(DeviceTest, NoDriverMeansMessage20AndSilence) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    bool ok = initSound();
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(ok);
    EXPECT_EQ(plat::audioBackend(), plat::AudioBackend::Null);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 11), "DirectSound");
    std::vector<uint8_t> s(100, 1);
    EXPECT_FALSE(playSoundData(s.data(), s.size(), 1));
    EXPECT_FALSE(playPhrase("4", 0, 1, false));
    EXPECT_FALSE(isAnySoundPlaying());
    EXPECT_EQ(voiceCount, 0);
}

}  // namespace
