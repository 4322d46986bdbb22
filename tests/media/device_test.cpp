// On the real mixer in real time (SDL's dummy driver under CTest, a sound card where there is
// one): each sound must end when its samples are used up, and a piece at its computed end. The
// bounds are wide because the machines are shared; they catch wrong pitch or length, not speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "media/music.h"
#include "media/voice.h"
#include "media_fixture.h"
#include "platform/sound/music.h"
#include "platform/windows/window.h"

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
    // initSound with SDL's audio driver `driver` (the disk driver writes what it mixes to `capture`).
    bool initSoundWith(const char* driver, const std::string& capture = "") {
        const char* was = std::getenv("SDL_AUDIODRIVER");
        std::string saved = was ? was : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!capture.empty()) setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        bool ok = initSound();
        if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
        return ok;
    }
    // The first channel of every frame the disk driver wrote, as 16-bit samples.
    std::vector<int> captured(const std::string& capture, const plat::DeviceFormat& f) {
        std::ifstream in(capture, std::ios::binary);
        std::vector<int> left;
        std::vector<int16_t> frame(static_cast<size_t>(f.channels));
        while (in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(2 * frame.size()))) {
            left.push_back(frame[0]);
        }
        return left;
    }
    // mci/idle.mci: one second, a note of two quarters at 120 beats a minute, then the track's end.
    void writeOneSecondPiece() {
        std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                     'M', 'T', 'r', 'k', 0, 0, 0, 20,
                                     0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                     0x00, 0x90, 60, 100, 0x87, 0x40, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
        writeFile("mci/idle.mci", file);
    }
    wm::WindowId startMusic() {
        wm::registerClass({"DeviceMain", wm::defaultWindowProc, nullptr, false});
        wm::WindowId main = wm::createWindow("DeviceMain", "Quorvan", wm::WS_POPUP, Rect{0, 0, 800, 600});
        EXPECT_TRUE(initMusic(main));
        plat::clearPlayedPieces();
        return main;
    }
    void endMusic(wm::WindowId main) {
        stopMusic();
        wm::destroyWindow(main);
        shutDownMusic();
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
    std::printf("50 ms click ended after %ld ms; one-second file after %ld ms\n", click, second);
}

// What reached the device, captured by SDL's disk driver: a 1000 Hz tone of 8001 samples must come
// out as one second of frames at the same pitch.
TEST_F(DeviceTest, ConvertedSoundsKeepTheirPitchAndLength) {
    std::string capture = (dir / "out.raw").string();
    ASSERT_TRUE(initSoundWith("disk", capture));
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

    std::vector<int> left = captured(capture, f);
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
    std::printf("500 ms phrase ended after %ld ms\n", ms);
}

TEST_F(DeviceTest, APieceEndsAtItsComputedLengthAndALoopRestartsOnTime) {
    writeOneSecondPiece();
    ASSERT_TRUE(initSound());
    ASSERT_FALSE(plat::midiSoundFont().empty()) << "no General MIDI SoundFont installed";
    wm::WindowId main = startMusic();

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
    std::printf("one-second piece ended after %ld ms; loop seam %u ms\n", once, seam);
    endMusic(main);
}

// The synthesiser heard through the disk driver: a looped piece sounds again right after its seam
// instead of falling silent while the synthesiser's own end report would still be on its way.
TEST_F(DeviceTest, ALoopedPieceIsHeardAgainAfterItsSeam) {
    writeOneSecondPiece();
    std::string capture = (dir / "music.raw").string();
    ASSERT_TRUE(initSoundWith("disk", capture));
    ASSERT_EQ(plat::audioBackend(), plat::AudioBackend::Device) << plat::audioError();
    wm::WindowId main = startMusic();
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    msUntilNot([] { return plat::playedPieces().size() < 3; });  // two seams passed
    endMusic(main);
    plat::DeviceFormat f = plat::deviceFormat();
    shutDownSound();
    std::vector<int> left = captured(capture, f);
    auto energy = [&](double from, double to) {
        double sum = 0;
        size_t a = static_cast<size_t>(from * f.rate), b = std::min(left.size(), static_cast<size_t>(to * f.rate));
        for (size_t i = a; i < b; ++i) sum += std::abs(left[i]);
        return sum;
    };
    double first = energy(0.3, 0.9);
    ASSERT_GT(first, 0) << "the synthesiser made no sound";
    // The note's release has died away by 1.4 s; only a restart makes this window loud.
    EXPECT_GT(energy(1.4, 1.9), first * 0.3);
}

TEST_F(DeviceTest, NoDriverMeansMessage20AndSilence) {
    ASSERT_TRUE(initSoundWith("no-such-driver"));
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
