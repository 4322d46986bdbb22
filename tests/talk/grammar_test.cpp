// The grammar of a shift: only its own call signs, given to the worker again at each new
// shift.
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

TEST(ShiftGrammar, NamesTheShiftsCallSignsAlone) {
    PhraseBook book;
    EXPECT_NE(grammarFor(book).find("<callsign> = <airline> <digit> <digit> [<digit>] [heavy];"), std::string::npos);
    book.callSigns = {"UA239", "DL45H", "ZZ12"};  // ZZ: no airline of the game
    const std::string g = grammarFor(book);
    EXPECT_NE(g.find("<callsign> = united two three (nine | niner) | delta four five [heavy];"), std::string::npos) << g;
    EXPECT_EQ(callSignGrammar("ZZ12"), "");
}

// The worker hears with the grammar of the shift it was last given.
TEST(ShiftGrammar, EachNewShiftGivesTheWorkerItsCallSigns) {
    if (!said::fliteThere()) GTEST_SKIP() << "no flite";
    if (!fs::exists(std::string(DEFAULT_MODEL_DIR) + "/en-us")) GTEST_SKIP() << "no speech model";
    const fs::path dir = fs::temp_directory_path() / ("qv-grammar-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Airspace place;
    place.settings.screenWidth = 800;
    ASSERT_TRUE(loadAirport(place, std::string(QV_SOURCE_DIR) + "/data/apt/boston8.apt"));
    const std::vector<int16_t> said = said::utterance("united two three four hold", dir);
    fs::remove_all(dir);

    ListenerThread worker;
    worker.start();
    auto hear = [&] {
        worker.hear(said);
        for (int i = 0; i < 3000; ++i) {
            if (std::optional<Hearing> h = worker.take()) return orderLine(h->order);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string("(nothing)");
    };
    worker.setAirport(place.objectTable, {"DL56", "UA234", "QA17"});
    EXPECT_EQ(hear(), "UA234 EXEC - - - HOLD");
    // The next shift has no such plane: whatever is heard, it is not that call sign.
    worker.setAirport(place.objectTable, {"DL56", "QA17"});
    EXPECT_EQ(hear().rfind("UA234", 0), std::string::npos);
    std::string why;
    EXPECT_FALSE(worker.failed(&why)) << why;
}

}  // namespace
