// The grammar of a shift: its own call signs first, given to the worker again at each new
// shift with its airport's places.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "voiceorders/listener.h"
#include "voiceorders/phrases.h"
#include "voiceorders/said.h"

namespace {

namespace fs = std::filesystem;

TEST(ShiftGrammar, NamesTheShiftsCallSignsThenAnyOtherWeighedDown) {
    const std::string any = grammarFor(PhraseBook{});
    EXPECT_NE(any.find("<callsign> = <airline> <digit> <digit> [<digit>] [heavy];"), std::string::npos) << any;
    EXPECT_NE(any.find("<airline> = united | delta"), std::string::npos) << any;
    // ZZ: no airline of the game, left out.
    const PhraseBook book = phraseBookFor({"UA239", "DL45H", "ZZ12"}, nullptr, 0, nullptr, nullptr);
    const std::string g = grammarFor(book);
    EXPECT_NE(g.find("<callsign> = (united two three (nine | niner)) | (delta four five [heavy]) | <airline> <digit>"),
              std::string::npos)
        << g;
    const std::string weighed = std::string("/") + OTHER_SIGN_WEIGHT + "/ ";
    EXPECT_NE(g.find("<airline> = " + weighed + "united | " + weighed + "delta"), std::string::npos) << g;
}

// The worker hears with the grammar of the shift it was last given: its airport's places and
// its planes' call signs, and no other call sign.
TEST(ShiftGrammar, EachNewShiftGivesTheWorkerItsGrammar) {
    if (!said::fliteThere()) GTEST_SKIP() << "no flite";
    if (!fs::exists(std::string(DEFAULT_MODEL_DIR) + "/en-us")) GTEST_SKIP() << "no speech model";
    const fs::path dir = fs::temp_directory_path() / ("qv-grammar-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Airspace boston, denver;
    boston.settings.screenWidth = denver.settings.screenWidth = 800;
    ASSERT_TRUE(loadAirport(boston, std::string(QV_SOURCE_DIR) + "/data/apt/boston8.apt"));
    ASSERT_TRUE(loadAirport(denver, std::string(QV_SOURCE_DIR) + "/data/apt/denver8.apt"));
    const std::vector<int16_t> direct = said::utterance("united two three four direct providence", dir);
    const std::vector<int16_t> other = said::utterance("american four four hold", dir);
    fs::remove_all(dir);

    ListenerThread worker;
    worker.start();
    auto hear = [&](const std::vector<int16_t>& samples) {
        worker.hear(samples);
        for (int i = 0; i < 3000; ++i) {
            if (std::optional<Hearing> h = worker.take()) return orderLine(h->order);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string("(nothing)");
    };
    int providence = -1;
    for (const SpokenObject& o : phraseBookFor({}, boston.objects, boston.objectCount, nullptr, nullptr).objects)
        if (o.words == "providence") providence = o.index;
    ASSERT_GE(providence, 0);
    worker.setShift({"DL56", "UA234", "AA45"}, boston.objectTable);
    EXPECT_EQ(hear(direct), "UA234 EXEC - - - " + std::to_string(providence));
    // A call sign of no plane of the shift is never heard: what is heard names one that is.
    const std::string heardOther = hear(other);
    EXPECT_TRUE(heardOther == "SAY AGAIN" || heardOther.rfind("DL56 ", 0) == 0 || heardOther.rfind("UA234 ", 0) == 0 ||
                heardOther.rfind("AA45 ", 0) == 0)
        << heardOther;
    // Denver has no Providence: the same words are no order there.
    worker.setShift({"UA234"}, denver.objectTable);
    EXPECT_EQ(hear(direct), "SAY AGAIN");
    std::string why;
    EXPECT_FALSE(worker.failed(&why)) << why;
}

}  // namespace
