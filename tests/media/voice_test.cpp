/*
 * Checks how phrase codes map to clip files and how a phrase becomes one played sound. The
 * ClipCodes tests need no files or device: they compare codes and table entries directly. The
 * PhraseTest cases write small clips with recognisable bytes, call playPhrase and compare the
 * newest played sound with the expected run of bytes. Global options, the message list and the
 * virtual clock are shared state, so several tests move the clock on before speaking again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "media/voice.h"
#include "media_fixture.h"

namespace {

TEST(ClipCodes, MapNumbersAirlinesAndHeadingsOntoTheTable) {
    struct Case {
        char code;
        char expected;
    };
    // Digits run on from '<', so 9 gives 60 + 8 = 68, 'D'. Headings step by 45 degrees from 'E':
    // 180 is four steps, 'I'. 360 gives the same code as 0, and 30 stays at 'E' although it is
    // nearer to 45.
    const Case cases[] = {
        {digitCode(1), '<'},     {digitCode(9), 'D'},     {altitudeCode(1), '\''}, {altitudeCode(10), '0'},
        {airlineCode(0), 'M'},   {airlineCode(15), '\\'}, {headingCode(45), 'F'},  {headingCode(180), 'I'},
        {headingCode(315), 'L'}, {headingCode(0), 'E'},   {headingCode(360), 'E'}, {headingCode(30), 'E'},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected);
    EXPECT_STREQ(clipTable[digitCode(1) - FIRST_CLIP_CODE], "one.snd");
    EXPECT_STREQ(clipTable[altitudeCode(10) - FIRST_CLIP_CODE], "10k.snd");
    EXPECT_STREQ(clipTable[airlineCode(0) - FIRST_CLIP_CODE], "united.snd");
    EXPECT_STREQ(clipTable[headingCode(270) - FIRST_CLIP_CODE], "turn270.snd");
}

TEST(ClipCodes, TheTableHas61DistinctClipFiles) {
    std::set<std::string> names;
    for (const auto& name : clipTable) {
        // The bounded length keeps an unterminated entry from being read past 16 bytes; such an
        // entry then fails the size check.
        std::string n(name, strnlen(name, 16));
        EXPECT_LT(n.size(), 16u);
        EXPECT_EQ(n.substr(n.size() - 4), ".snd") << n;
        names.insert(n);
    }
    EXPECT_EQ(names.size(), 61u);
    EXPECT_STREQ(clipTable[0], "still.snd");
    // '4' is 52, so its entry is 52 - 32 = 20. Entry 60 belongs to code 92, the backslash that
    // airlineCode(15) returns.
    EXPECT_STREQ(clipTable['4' - 32], "roger.snd");
    EXPECT_STREQ(clipTable[60], "cessna.snd");
}

TEST(ClipCodes, AppendKeepsThePhraseTerminatedAndStopsWhenFull) {
    VoicePhrase p = {};
    EXPECT_EQ(appendCode(p, 'R'), 0u);
    EXPECT_EQ(appendCode(p, '4'), 1u);
    EXPECT_STREQ(p, "R4");
    // appendCode returns the length before the append, so the loop ends only on the call that
    // finds no room left for another code.
    while (appendCode(p, '5') < VOICE_PHRASE_SIZE - 1) {
    }
    EXPECT_EQ(strlen(p), VOICE_PHRASE_SIZE - 1);
    EXPECT_EQ(p[VOICE_PHRASE_SIZE - 1], 0);
}

class PhraseTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        // Every clip of voice v is filled with 10 * v + its index in the phrase's set, so the bytes
        // heard tell which folder and which clip they came from.
        for (int v = 0; v < 4; ++v) {
            writeSnd(clip(v, "roger.snd"), 80, static_cast<uint8_t>(10 * v + 1));
            writeSnd(clip(v, "american.snd"), 120, static_cast<uint8_t>(10 * v + 2));
            writeSnd(clip(v, "one.snd"), 60, static_cast<uint8_t>(10 * v + 3));
        }
        writeSnd("snd/pnoise.snd", 50, 250);
        ASSERT_TRUE(initSound());
    }
    static std::string clip(int voice, const char* name) {
        return "snd/pcm" + std::to_string(voice) + "/" + name;
    }
    // A phrase is played as one joined sound, so the last entry holds all of it, noise included.
    std::vector<uint8_t> heard() const {
        return plat::playedSounds().empty() ? std::vector<uint8_t>() : plat::playedSounds().back().samples;
    }
};

std::vector<uint8_t> run(std::initializer_list<std::pair<size_t, uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto [n, v] : parts) out.insert(out.end(), n, v);
    return out;
}

TEST_F(PhraseTest, JoinsTheClipsOfThePlanesVoiceWithoutGaps) {
    ASSERT_TRUE(playPhrase("R<4", 2, 1234, false));
    // Voice 2 fills its clips with 21 to 23: 'R' is american (120 bytes of 22), '<' is one (60 of
    // 23) and '4' is roger (80 of 21).
    EXPECT_EQ(heard(), run({{120, 22}, {60, 23}, {80, 21}}));
    EXPECT_EQ(soundSystem.slotTags[0], 1234);
    // The bare acknowledgement: roger alone.
    plat::advanceClock(1000);
    ASSERT_TRUE(playPhrase("4", 1, 99, false));
    EXPECT_EQ(heard(), run({{80, 11}}));
}

TEST_F(PhraseTest, SingleSoundMakesEveryPlaneSpeakFromThatFolder) {
    SingleSound = 3;
    ASSERT_TRUE(playPhrase("R4", 0, 5, false));
    EXPECT_EQ(heard(), run({{120, 32}, {80, 31}}));
}

TEST_F(PhraseTest, SingleSoundOfNoSuchFolderLeavesEveryPlaneItsOwnVoice) {
    for (int option : {30, 4, -5}) {
        SingleSound = option;
        // The same plane speaks on each pass. Were it still talking, its new phrase would be
        // dropped and heard() would return the earlier one.
        plat::advanceClock(1000);
        ASSERT_TRUE(playPhrase("R4", 2, 5, false)) << option;
        EXPECT_EQ(heard(), run({{120, 22}, {80, 21}})) << option;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PhraseTest, RadioNoiseComesFirstInOneToEightWholeBursts) {
    std::set<int> seen;
    for (unsigned seed = 0; seed < 64; ++seed) {
        // Seeding twice lets the test draw the burst count first and playPhrase draw the same one.
        // This holds only while that count is the first random number playPhrase takes.
        seedRandom(seed);
        int bursts = randomRange(1, 8);
        seedRandom(seed);
        plat::advanceClock(10000);
        ASSERT_TRUE(playPhrase("4", 0, static_cast<int>(seed), true));
        EXPECT_EQ(heard(), run({{50u * static_cast<size_t>(bursts), 250}, {80, 1}})) << seed;
        seen.insert(bursts);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PhraseTest, AMissingThirdClipPlaysNothingOfThePhrase) {
    // The first two clips exist and noise is asked for, yet nothing may sound: the phrase is
    // played whole or not at all.
    EXPECT_FALSE(playPhrase("R4?", 0, 1, true));  // four.snd was never recorded
    EXPECT_TRUE(plat::playedSounds().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't open the file " + dir.string() + "/snd/pcm0/four.snd. Please re-install.");
    // Tried again, and told again, each time.
    EXPECT_FALSE(playPhrase("?", 0, 1, false));
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(PhraseTest, VoiceAloneSwitchesThePhrases) {
    Voice = 0;
    EXPECT_FALSE(playPhrase("?", 0, 1, true));  // not even looked for
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(plat::playedSounds().empty());
    Voice = 1;
    // Effects being off must not silence phrases.
    Effects = 0;
    EXPECT_TRUE(playPhrase("4", 0, 1, false));
    EXPECT_EQ(plat::playedSounds().size(), 1u);
}

TEST_F(PhraseTest, NothingIsHeardForAnEmptyPhraseMissingNoiseOrAStrayByte) {
    EXPECT_FALSE(playPhrase("", 0, 1, true));
    EXPECT_FALSE(playPhrase("4\x7f", 0, 1, false));
    // Removed after initSound has run, so the failure shows that the noise file is needed when the
    // phrase is played. It accounts for the single message; the empty phrase and the stray byte,
    // 127 - 32 = 95 and past the table's end, fail silently.
    std::filesystem::remove(dir / "snd/pnoise.snd");
    EXPECT_FALSE(playPhrase("4", 0, 1, true));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("snd/pnoise.snd"), std::string::npos);
    EXPECT_TRUE(plat::playedSounds().empty());
}

TEST_F(PhraseTest, APlaneStillTalkingKeepsItsNextPhraseUnheard) {
    ASSERT_TRUE(playPhrase("R<4", 0, 42, true));
    // True here does not mean heard: the call succeeds but adds no sound. The two sounds counted
    // are plane 42's first phrase and plane 43's.
    EXPECT_TRUE(playPhrase("4", 0, 42, false));
    EXPECT_TRUE(playPhrase("4", 1, 43, false));
    EXPECT_EQ(plat::playedSounds().size(), 2u);
}

TEST(PhraseWithoutDevice, IsNeverHeard) {
    EXPECT_FALSE(playPhrase("4", 0, 1, false));
}

}  // namespace
