// How well the words of an order fit against the loop of bare sounds: the measures the ear's
// bars are set on, worked out from the recogniser's words and frames.
#include <gtest/gtest.h>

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

}  // namespace
