// Reading recognised words into orders, the grammar's place names, and WAV files.
#include <gtest/gtest.h>

#include <cstring>

#include "voiceorders/phrases.h"
#include "voiceorders/wav.h"

namespace {

// The value-initialised struct is all zeros and strncpy stops one byte short of each array, so a
// name that is too long is cut but still terminated. The flags exclude each other: what is not a
// runway is a VOR.
MapObject object(const char* name, const char* longName, bool runway) {
    MapObject o{};
    std::strncpy(o.name, name, sizeof o.name - 1);
    std::strncpy(o.longName, longName, sizeof o.longName - 1);
    o.isVor = runway ? 0 : 1;
    o.isRunway = runway ? 1 : 0;
    return o;
}

// The order matters: a target in an expected order line is an index into this table, so "direct
// runway niner" ends in 6. Add new entries at the end, or the numbers in the cases below shift.
// Palm Beach and Palm share a first word to check that the longer name is not taken for the
// shorter one.
const MapObject OBJECTS[] = {object("PVD", "Providence", false), object("PBI", "Palm Beach", false),
                             object("PLM", "Palm", false), object("22L", "Logan 22L", true),
                             object("BKY", "Barkway", false), object("ZQX", "Zqxville", false),
                             object("9", "Miami 9", true)};

// Plays the part of the recogniser's dictionary. Two words are missing from it, which sends their
// objects down the fallback routes that the PhraseBook test checks.
bool knowsAllBut(const std::string& word, void*) { return word != "barkway" && word != "zqxville"; }

// Recognised words and the line they come to.
struct WordsAndLine {
    const char* words;
    const char* line;
};

PhraseBook book() { return phraseBookFor({}, OBJECTS, int(std::size(OBJECTS)), knowsAllBut, nullptr); }

TEST(ReadPhrase, EveryKindOfOrderAndItsFields) {
    const WordsAndLine cases[] = {
        {"united two three four turn left heading two seven zero", "UA234 EXEC - 270 - -1"},
        {"delta five six climb and maintain eight thousand", "DL56 EXEC 8 - - -"},
        {"delta five six descend and maintain one zero thousand", "DL56 EXEC 10 - - -"},
        {"delta five six maintain ten thousand", "DL56 EXEC 10 - - -"},
        {"american one two direct providence", "AA12 EXEC - - - 0"},
        {"american one two proceed direct palm beach", "AA12 EXEC - - - 1"},
        {"american one two direct palm", "AA12 EXEC - - - 2"},
        {"american one two direct runway two two left", "AA12 EXEC - - - 3"},
        {"american one two direct runway niner", "AA12 EXEC - - - 6"},
        {"lufthansa four five hold", "LF45 EXEC - - - HOLD"},
        {"qantas one seven cleared for takeoff", "QA17 TAKEOFF"},
        {"iberia three four reduce speed", "IB34 EXEC - - -1 -"},
        {"iberia three four increase speed", "IB34 EXEC - - 1 -"},
        {"iberia three four resume normal speed", "IB34 EXEC - - 0 -"},
        {"t w a niner one heavy fly heading three six zero", "TW91H EXEC - 0 - -1"},
        {"u s air eight four heading zero niner zero and climb and maintain five thousand reduce speed",
         "US84 EXEC 5 90 -1 -1"},
        {"k l m one one direct barkway maintain three thousand", "KL11 EXEC 3 - - 4"},
        {"<sil> piper cub two two(2) hold [NOISE]", "PC22 EXEC - - - HOLD"},
    };
    const PhraseBook b = book();
    for (const auto& c : cases) EXPECT_EQ(orderLine(readPhrase(c.words, b)), c.line) << c.words;
    // The words the call sign took, silences and noises not counted: the ear measures the
    // rest as the instructions.
    const struct {
        const char* words;
        int signWords;
    } signs[] = {{"united two three four turn left heading two seven zero", 4},
                 {"t w a niner one heavy fly heading three six zero", 6},
                 {"<sil> piper cub two two(2) hold [NOISE]", 4}};
    for (const auto& c : signs) EXPECT_EQ(readPhrase(c.words, b).callSignWords, c.signWords) << c.words;
}

TEST(ReadPhrase, AnythingButAWholeOrderIsSayAgain) {
    const char* cases[] = {
        "",
        "united two three four say again",       // asks, orders nothing
        "united two three four",                 // a call sign alone
        "united two turn left heading two seven zero",  // one digit is no call sign
        "delta five six heading two seven zero direct providence",  // a heading and a course at once
        "delta five six maintain two thousand maintain three thousand",
        "delta five six hold hold",
        "delta five six maintain zero thousand",
        "delta five six direct nowhere",
        "delta five six fly heading two six zero",  // a course the game does not fly
        "delta five six descend and maintain flight level two five zero",
        "what is the weather",
        "delta five six climb and maintain eight thousand please",
        "delta five six ?g ?ow ?er ?aw ?n ?d",   // talk after the call sign, as bare sounds
        "delta five six hold ?k ?l",
    };
    const PhraseBook b = book();
    for (const char* words : cases) EXPECT_FALSE(readPhrase(words, b).understood) << words;
    EXPECT_EQ(orderLine(readPhrase("", b)), "SAY AGAIN");
}

TEST(LineHeard, TheRadioLineShowsWordsNotTheRecognisersMarks) {
    const WordsAndLine cases[] = {
        {"united two three four hold", "United two three four hold"},
        {"<sil> u s air one two(2) ?f ?ow ?t [NOISE]", "U S air one two ..."},  // one run, one "..."
        {"t w a niner one heavy fly heading three six zero", "T W A niner one heavy fly heading three six zero"},
        {"?hh ?ay delta five six ?k ?l", "... delta five six ..."},
        {"", "(not heard)"},
        {"<sil> (NULL)", "(not heard)"},
    };
    for (const auto& c : cases) EXPECT_EQ(lineHeard(c.words), c.line) << c.words;
}

TEST(PhraseBook, AShiftIsHeardByItsOwnCallSignsOnly) {
    const PhraseBook b = phraseBookFor({"UA234", "DL45H", "XX12", "UA1", "UA2345", "UA102", "DL45", "KL71"}, OBJECTS,
                                       int(std::size(OBJECTS)), knowsAllBut, nullptr);
    ASSERT_EQ(b.callSigns.size(), 3u);  // no airline, too few or many digits, a zero; DL45 twice
    EXPECT_EQ(b.callSigns[1].words, "delta four five");
    EXPECT_TRUE(b.callSigns[1].heavy);
    const WordsAndLine cases[] = {
        {"united two three four hold", "UA234 EXEC - - - HOLD"},
        {"delta four five hold", "DL45H EXEC - - - HOLD"},  // a heavy with "heavy" left out
        {"delta four five heavy hold", "DL45H EXEC - - - HOLD"},
        {"k l m seven one cleared for takeoff", "KL71 TAKEOFF"},
        {"united two three four heavy hold", "SAY AGAIN"},  // that plane is no heavy
        {"american one two hold", "SAY AGAIN"},             // no plane of this shift
        {"united two three hold", "SAY AGAIN"},
        // One digit heard as another is the shift's plane; anything more is not.
        {"united two three five hold", "UA234 EXEC - - - HOLD"},
        {"delta four six heavy hold", "DL45H EXEC - - - HOLD"},
        {"united two four five hold", "SAY AGAIN"},         // two digits
        {"united two three four five hold", "SAY AGAIN"},   // a digit more
        {"american two three four hold", "SAY AGAIN"},      // another airline
        {"k l m seven two heavy hold", "SAY AGAIN"},        // that plane is no heavy
    };
    for (const auto& c : cases) EXPECT_EQ(orderLine(readPhrase(c.words, b)), c.line) << c.words;
    // A slip that could be either of two planes is neither.
    const PhraseBook twins = phraseBookFor({"UA234", "UA235"}, OBJECTS, 0, knowsAllBut, nullptr);
    EXPECT_EQ(orderLine(readPhrase("united two three six hold", twins)), "SAY AGAIN");
    EXPECT_EQ(orderLine(readPhrase("united two three five hold", twins)), "UA235 EXEC - - - HOLD");
    const std::string g = grammarFor(b);
    for (const char* part : {"(united two three four)", "(delta four five [heavy])", "(k l m seven one)"})
        EXPECT_NE(g.find(part), std::string::npos) << part;
}

TEST(PhraseBook, PlacesTheDictionaryLacksAreSpokenOrSpelled) {
    const PhraseBook b = book();
    ASSERT_EQ(b.objects.size(), std::size(OBJECTS));
    EXPECT_EQ(b.objects[3].words, "runway two two left");
    EXPECT_EQ(b.objects[4].words, "barkway");  // the game's own phones
    int barkway = 0, zqx = 0;
    for (const auto& [word, phones] : b.extraWords) {
        barkway += word == "barkway";
        zqx += word.find("zqx") != std::string::npos;
    }
    EXPECT_EQ(barkway, 1);
    EXPECT_EQ(zqx, 0);
    EXPECT_EQ(b.objects[5].words, "z q x");  // no phones anywhere: the short name spelled
    const std::string g = grammarFor(b);
    for (const char* part : {"palm beach", "runway two two left", "runway (nine | niner)", "z q x", "barkway",
                             "united", "t w a", "cleared for takeoff"})
        EXPECT_NE(g.find(part), std::string::npos) << part;
}

// Each frame is 4 bytes, two channels of 16 bits, so 100 frames make the 400 bytes of data and
// 8000 frames a second make the 32000 byte rate. Doubling the rate puts frame i at sample 2i:
// frame 1 is sample 2 with value 10, and sample 3 lies between 10 and 20.
TEST(Wav, ReadsPcmAtAnyRateAndRefusesTheRest) {
    // 8 kHz stereo, 100 frames of a rising ramp on both channels: 200 mono samples at 16 kHz.
    std::vector<uint8_t> file;
    // RIFF numbers are stored low byte first, so these helpers write the bytes one by one.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) file.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { file.push_back(uint8_t(v)); file.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) file.push_back(uint8_t(t[i])); };
    tag("RIFF"); put32(36 + 400); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(2); put32(8000); put32(32000); put16(4); put16(16);
    tag("data"); put32(400);
    for (int i = 0; i < 100; ++i) { put16(uint16_t(i * 10)); put16(uint16_t(i * 10)); }
    std::vector<int16_t> samples;
    std::string why;
    ASSERT_TRUE(decodeWav(file, samples, why)) << why;
    ASSERT_EQ(samples.size(), 200u);
    EXPECT_EQ(samples[0], 0);
    EXPECT_EQ(samples[2], 10);
    EXPECT_EQ(samples[3], 15);  // half way between two frames

    std::vector<uint8_t> cut(file.begin(), file.end() - 100);  // the data chunk runs past the end
    EXPECT_FALSE(decodeWav(cut, samples, why));
    std::vector<uint8_t> eightBit = file;
    // Byte 34 is the low byte of the bits per sample: 12 bytes of RIFF header, 8 of chunk header,
    // then 14 into the format fields.
    eightBit[34] = 8;
    EXPECT_FALSE(decodeWav(eightBit, samples, why));
    EXPECT_FALSE(decodeWav({'R', 'I', 'F', 'F'}, samples, why));
    EXPECT_FALSE(readWav("/nonexistent/utterance.wav", samples, why));
}

}  // namespace
