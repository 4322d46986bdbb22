// How well the words of an order fit against the loop of bare sounds: the measures the ear's
// bars are set on, worked out from the recogniser's words and frames.
// And how the model is tuned to hear an utterance.
#include <gtest/gtest.h>

#include "voiceorders/listener.h"
#include "voiceorders/recogniser.h"

namespace {

// "<sil> united two three hold <sil>" over 60 frames, the bare sounds scoring -10 a frame
// everywhere but -40 a frame on the last word's frames.
Heard heardOrder() {
    Heard h;
    h.segments = {{"<sil>", 0, 9, -50},        {"united", 10, 19, -50},  {"two", 20, 29, -200},
                  {"[NOISE]", 30, 34, -999},    {"three(2)", 35, 44, -100}, {"(NULL)", 44, 44, 0},
                  {"hold", 45, 54, -300},       {"<sil>", 55, 59, 40}};
    h.garblePerFrame.assign(60, -10.0);
    for (int f = 45; f <= 54; ++f) h.garblePerFrame[size_t(f)] = -40;
    return h;
}

TEST(FitOfWords, CountsOnlyWordsAndTheirOwnFrames) {
    const Heard h = heardOrder();
    // Per word, better than the sounds by: united +50, two -100, three 0, hold +100 (10 frames each).
    const struct {
        size_t from;
        double fit;
    } cases[] = {{0, 50.0 / 40}, {1, 0.0}, {2, 100.0 / 20}, {3, 10.0}, {4, 0.0}, {9, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fitOfWords(h, c.from), c.fit) << "from word " << c.from;
    EXPECT_DOUBLE_EQ(worstWordFit(h), -10.0);  // "two": 100 worse over its 10 frames
}

TEST(FitOfWords, NothingHeardFitsZero) {
    Heard h;
    EXPECT_EQ(fitOfWords(h, 0), 0);
    EXPECT_EQ(worstWordFit(h), 0);
    h.segments = {{"<sil>", 0, 9, -5}};
    h.garblePerFrame.assign(10, -1.0);
    EXPECT_EQ(fitOfWords(h, 0), 0);
    EXPECT_EQ(worstWordFit(h), 0);
    // Frames past the sounds' end (a shorter second pass) count the word's own score alone.
    h.segments = {{"hold", 5, 14, -20}};
    EXPECT_DOUBLE_EQ(fitOfWords(h, 0), (-20.0 + 5) / 10);
}

TEST(TuningFor, TheBandAndTheHissChooseHowTheModelHears) {
    const struct {
        VoiceBand band;
        double snr;
        EarTuning tuning;
    } cases[] = {
        {VoiceBand::Full, 60, EarTuning::None},         {VoiceBand::Narrow, 60, EarTuning::None},
        {VoiceBand::Full, HISS_FREE_DB, EarTuning::None}, {VoiceBand::Full, 20, EarTuning::FullBandHiss},
        {VoiceBand::Full, HEAVY_HISS_DB, EarTuning::FullBandHiss}, {VoiceBand::Full, 10, EarTuning::FullBandHeavyHiss},
        {VoiceBand::Narrow, 20, EarTuning::NarrowBandHiss}, {VoiceBand::Narrow, 10, EarTuning::NarrowBandHeavyHiss},
        {VoiceBand::Full, 0, EarTuning::FullBandHeavyHiss},
    };
    for (const auto& c : cases) EXPECT_EQ(tuningFor(c.band, c.snr), c.tuning) << c.snr << " dB";
}

}  // namespace
