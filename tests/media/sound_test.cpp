/*
 * Drives the sound system on the headless mixer and checks what it hands over: which samples, from
 * which position, and how many sounds at once. A test prepares files or options, calls initSound,
 * plays something, moves the virtual clock by hand and reads the mixer's log of played sounds. A
 * sound ends purely by the clock, at 8001 samples a second, so the limits can be tested to the
 * millisecond. The log keeps sounds that have ended or been stopped, so its size counts starts
 * rather than what is still audible.
 */
#include <gtest/gtest.h>

#include "media/sound.h"
#include "media_fixture.h"
#include "platform/sound/beep.h"

namespace {

using SoundSystemTest = MediaFixture;

// Counting begins at pcm0 and stops at the first number missing: 0, 1, 3 gives two, and 1, 2 gives
// none.
TEST_F(SoundSystemTest, CountsVoiceFoldersUpToTheFirstGapAndAtMost21) {
    struct Case {
        std::vector<int> folders;
        int expected;
    };
    const Case cases[] = {
        {{0, 1, 3}, 2},
        {{}, 0},
        {{1, 2}, 0},
        {{0}, 1},
    };
    for (const Case& c : cases) {
        // Clears the folders of the previous case. The two click files go with them and must be
        // written again, or initSound would fail.
        std::filesystem::remove_all(dir / "snd");
        writeSnd("snd/control.snd", 400, 10);
        writeSnd("snd/set.snd", 300, 20);
        for (int f : c.folders) std::filesystem::create_directories(dir / ("snd/pcm" + std::to_string(f)));
        ASSERT_TRUE(initSound());
        EXPECT_EQ(voiceCount, c.expected) << c.folders.size() << " folders";
    }
    // Makes 25 folders without a gap, so the count of 21 comes from the limit.
    for (int f = 0; f <= 24; ++f) std::filesystem::create_directories(dir / ("snd/pcm" + std::to_string(f)));
    ASSERT_TRUE(initSound());
    EXPECT_EQ(voiceCount, 21);
    // Any entry of the name counts, a plain file too.
    std::filesystem::remove_all(dir / "snd/pcm1");
    writeSnd("snd/pcm1", 1, 0);
    std::filesystem::remove_all(dir / "snd/pcm2");
    // pcm1 is now a plain file and pcm2 is gone, so pcm0 and pcm1 count and the gap at 2 hides the
    // rest.
    EXPECT_EQ(countVoiceFolders(), 2);
}

TEST_F(SoundSystemTest, AMissingClickFileEndsTheStartWithItsMessage) {
    std::filesystem::remove(dir / "snd/set.snd");
    EXPECT_FALSE(initSound());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("snd/set.snd"), std::string::npos);
    EXPECT_NE(messages[0].find("Can't open the file"), std::string::npos);
}

TEST_F(SoundSystemTest, WithoutADeviceItSaysSoOnceAndEveryCallAnswersAtOnce) {
    // The choice must be made before initSound, which opens the device; TearDown sets it back to
    // Auto.
    plat::preferAudioBackend(plat::AudioBackend::Null);
    std::filesystem::create_directories(dir / "snd/pcm0");
    writeSnd("snd/select.snd", 100, 1);
    // A missing device is no failure of the start: it still returns true, but no voices are
    // counted although pcm0 exists.
    ASSERT_TRUE(initSound());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 34), "DirectSound failed to initialize. ");
    EXPECT_EQ(voiceCount, 0);
    std::vector<uint8_t> samples(800, 100);
    EXPECT_FALSE(playSoundData(samples.data(), samples.size(), 3));
    EXPECT_FALSE(playSoundFile("snd/select.snd"));
    EXPECT_FALSE(playSoundFile("snd/nothing.snd"));  // not even read: no message
    EXPECT_FALSE(playSelectClick());
    playControlClick();
    playSetClick();
    stopAllSounds();
    EXPECT_FALSE(isAnySoundPlaying());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(plat::playedSounds().empty());
}

TEST_F(SoundSystemTest, AnEightThousandAndOneByteFileLastsExactlyOneSecond) {
    writeSnd("snd/red.snd", 8001, 200);
    ASSERT_TRUE(initSound());
    ASSERT_TRUE(playSoundFile("snd/red.snd"));
    // At 999 ms a few samples are left; one more millisecond uses up the 8001.
    plat::advanceClock(999);
    EXPECT_TRUE(isAnySoundPlaying());
    plat::advanceClock(1);
    EXPECT_FALSE(isAnySoundPlaying());
    ASSERT_EQ(plat::playedSounds().size(), 1u);
    EXPECT_EQ(plat::playedSounds()[0].samples, std::vector<uint8_t>(8001, 200));
}

TEST_F(SoundSystemTest, TwelveSoundsAtOnceAndTheThirteenthDroppedUntilOneEnds) {
    ASSERT_TRUE(initSound());
    // 801 samples last about 100 ms and 16002 last two seconds, so just the first sound ends when
    // the clock moves below.
    std::vector<uint8_t> shortOne(801, 1), longOne(16002, 2), extra(100, 3);
    ASSERT_TRUE(playSoundData(shortOne.data(), shortOne.size(), NO_SPEAKER));
    for (int i = 1; i < SOUND_SLOTS; ++i) ASSERT_TRUE(playSoundData(longOne.data(), longOne.size(), NO_SPEAKER));
    EXPECT_FALSE(playSoundData(extra.data(), extra.size(), NO_SPEAKER));
    EXPECT_EQ(plat::playedSounds().size(), 12u);
    // A full house drops a pilot too, even one nobody else is speaking for.
    EXPECT_FALSE(playSoundData(extra.data(), extra.size(), 77));
    plat::advanceClock(plat::soundMs(801));
    EXPECT_TRUE(playSoundData(extra.data(), extra.size(), NO_SPEAKER));
    ASSERT_EQ(plat::playedSounds().size(), 13u);
    EXPECT_EQ(plat::playedSounds().back().samples, extra);
    // The finished sound gave its slot, the lowest, to the new one.
    EXPECT_EQ(soundSystem.slots[0], plat::playedSounds().back().id);
    EXPECT_EQ(soundSystem.slotTags[0], NO_SPEAKER);
}

TEST_F(SoundSystemTest, APilotStillTalkingIsNotHeardAgainButTwoPilotsOverlap) {
    ASSERT_TRUE(initSound());
    std::vector<uint8_t> first(8001, 1), second(800, 2), other(800, 3);
    ASSERT_TRUE(playSoundData(first.data(), first.size(), 7));
    plat::advanceClock(500);
    // The true result does not prove that anything was heard, so the log size is checked as well.
    EXPECT_TRUE(playSoundData(second.data(), second.size(), 7));  // reported fine, yet silent
    EXPECT_EQ(plat::playedSounds().size(), 1u);
    EXPECT_TRUE(playSoundData(other.data(), other.size(), 8));
    EXPECT_EQ(plat::playedSounds().size(), 2u);
    // Now 1000 ms after the start, the first sound has ended and speaker 7 may be heard again.
    plat::advanceClock(500);
    EXPECT_TRUE(playSoundData(second.data(), second.size(), 7));
    ASSERT_EQ(plat::playedSounds().size(), 3u);
    EXPECT_EQ(plat::playedSounds()[2].samples, second);
}

TEST_F(SoundSystemTest, EffectsOffSilencesTheClicksAndEveryFileSound) {
    writeSnd("snd/select.snd", 100, 1);
    ASSERT_TRUE(initSound());
    // Set after initSound on purpose: the option is obeyed at the time of the call, so it can
    // change while the game runs.
    Effects = 0;
    playControlClick();
    playSetClick();
    EXPECT_FALSE(playSelectClick());
    EXPECT_FALSE(playSoundFile("snd/select.snd"));
    EXPECT_TRUE(plat::playedSounds().empty());
    Effects = 1;
    EXPECT_TRUE(playSelectClick());
    playSetClick();
    ASSERT_EQ(plat::playedSounds().size(), 2u);
    // 300 samples of value 20 are the fixture's set.snd, which tells this click from the control
    // click.
    EXPECT_EQ(plat::playedSounds()[1].samples, std::vector<uint8_t>(300, 20));
}

TEST_F(SoundSystemTest, AClickCutShortCarriesOnAndAFinishedOneStartsAgain) {
    ASSERT_TRUE(initSound());
    playControlClick();
    plat::advanceClock(20);  // 160 of its 400 samples
    playControlClick();
    ASSERT_EQ(plat::playedSounds().size(), 2u);
    EXPECT_EQ(plat::playedSounds()[1].fromSample, 160u);
    // Ten more milliseconds play 80 samples, taking the position from 160 to 240, and stopping
    // leaves it there.
    plat::advanceClock(10);
    stopAllSounds();
    EXPECT_FALSE(plat::soundPlaying(soundSystem.controlClick));
    EXPECT_EQ(plat::soundPosition(soundSystem.controlClick), 240u);
    playControlClick();
    EXPECT_EQ(plat::playedSounds().back().fromSample, 240u);
    // The time of the whole click, though just 160 samples remain, so it surely runs out and the
    // next play begins at 0.
    plat::advanceClock(plat::soundMs(400));
    playControlClick();
    EXPECT_EQ(plat::playedSounds().back().fromSample, 0u);
    // Clicks never count as a sound playing.
    EXPECT_FALSE(isAnySoundPlaying());
}

TEST_F(SoundSystemTest, StopAllSilencesEverySlotAndTheSlotsComeBack) {
    ASSERT_TRUE(initSound());
    std::vector<uint8_t> s(8001, 5);
    // Each sound has its own speaker number; with a shared one the repeats would return true
    // without taking a slot.
    for (int i = 0; i < SOUND_SLOTS; ++i) ASSERT_TRUE(playSoundData(s.data(), s.size(), i));
    EXPECT_TRUE(isAnySoundPlaying());
    stopAllSounds();
    EXPECT_FALSE(isAnySoundPlaying());
    EXPECT_TRUE(playSoundData(s.data(), s.size(), 0));
}

TEST_F(SoundSystemTest, AnEmptyOrMissingSoundPlaysNothing) {
    writeSnd("snd/scroll.snd", 0, 0);
    ASSERT_TRUE(initSound());
    // An empty file is refused without a message, whereas the missing one below is reported with
    // its full path.
    EXPECT_FALSE(playSoundFile("snd/scroll.snd"));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(playSoundFile("snd/collide.snd"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(dir.string() + "/snd/collide.snd"), std::string::npos);
    EXPECT_TRUE(plat::playedSounds().empty());
}

TEST_F(SoundSystemTest, MessageBoxBeepsGoThroughTheMixerOnTheirOwnVoice) {
    ASSERT_TRUE(initSound());
    std::vector<uint8_t> s(8001, 5);
    // Fills every slot first, so the beep can be logged as the thirteenth sound only if it needs
    // none of them.
    for (int i = 0; i < SOUND_SLOTS; ++i) ASSERT_TRUE(playSoundData(s.data(), s.size(), i));
    wm::beep(MB_ICONWARNING);
    ASSERT_EQ(plat::playedSounds().size(), 13u);
    EXPECT_TRUE(plat::playedSounds().back().beep);
    EXPECT_FALSE(plat::playedSounds().back().samples.empty());
}

}  // namespace
