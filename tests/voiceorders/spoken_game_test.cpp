// Orders said into a WAV file (made here with flite) and heard by the recogniser give the
// same route, charge and state as the same order composed in the panel and executed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "app/game.h"
#include "app/spoken_orders.h"
#include "control/execute.h"
#include "control/orders.h"
#include "sim/airport.h"
#include "voiceorders/front_end.h"
#include "voiceorders/listener.h"
#include "voiceorders/phrases.h"
#include "voiceorders/spoken_order.h"
#include "voiceorders/wav.h"
#include "voiceorders/said.h"

namespace {

namespace fs = std::filesystem;

// The call sign of a plane as a controller says it.
std::string saidCallSign(const Plane& p) { return said::callSign(p.callSign); }

struct SpokenGameTest : ::testing::Test {
    static Listener* listener;
    fs::path dir;

    static void SetUpTestSuite() {
        airspace.settings.screenWidth = 800;
        ASSERT_TRUE(loadAirport(airspace, std::string(QV_SOURCE_DIR) + "/data/apt/boston8.apt"));
        newShift(airspace, SKILL_EASY);
        listener = new Listener;
        if (listener->open()) listener->setShift(shiftCallSigns(airspace), airspace.objectTable);
    }
    static void TearDownTestSuite() {
        delete listener;
        listener = nullptr;
    }
    void SetUp() override {
        if (!listener->isOpen()) GTEST_SKIP() << listener->why();
        if (!said::fliteThere()) GTEST_SKIP() << "no flite";
        dir = fs::temp_directory_path() / ("qv-spoken-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        running = 1;
        airspace.freeOrders = 0;
        airspace.score = 1000;
    }
    void TearDown() override {
        clearPanelPlane();
        running = 0;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Plane 0 in the air at 4,000 ft heading east in heading mode, never a heavy.
    Plane& flying() { return said::flyingEast(airspace.planes[0]); }
    Hearing hear(const std::string& words) { return listener->hear(said::utterance(words, dir)); }
};
Listener* SpokenGameTest::listener = nullptr;

// Holds copies of the legs, so the panel's result survives when flying() resets the plane for the
// spoken run.
struct Outcome {
    std::vector<RouteLeg> legs;
    int state, freeOrders, score;
};

Outcome outcomeOf(const Plane& p) {
    Outcome o{{p.legs, p.legs + p.legCount}, p.state, airspace.freeOrders, airspace.score};
    return o;
}

void expectSame(const Outcome& a, const Outcome& b, const std::string& what) {
    // The sizes must agree before the loop indexes both vectors. A failure here leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(a.legs.size(), b.legs.size()) << what;
    for (size_t i = 0; i < a.legs.size(); ++i) {
        const RouteLeg &x = a.legs[i], &y = b.legs[i];
        EXPECT_TRUE(x.x == y.x && x.y == y.y && x.alt == y.alt && x.heading == y.heading && x.speed == y.speed &&
                    x.target == y.target && x.hold == y.hold)
            << what << ": leg " << i;
    }
    EXPECT_EQ(a.state, b.state) << what;
    EXPECT_EQ(a.freeOrders, b.freeOrders) << what;
    EXPECT_EQ(a.score, b.score) << what;
}

// Each order is carried out twice from the same starting leg, first through the panel and then by
// voice, and the two outcomes must match in route, state, free orders and score.
TEST_F(SpokenGameTest, EveryKindOfOrderGoesAsThePanelOrderGoes) {
    const struct {
        const char* words;
        std::function<void()> panel;
    } cases[] = {
        {"turn left heading two seven zero", [] { setPendingHeading(270); }},
        {"climb and maintain eight thousand", [] { setPendingAltitude(8); }},
        {"reduce speed", [] { setPendingSpeed(-1); }},
        {"direct providence", [] { setPendingTarget(4); }},
        {"hold", [] { setPendingTarget(HOLD_INDEX()); }},
        {"fly heading one eight zero and descend and maintain two thousand",
         [] { setPendingHeading(180); setPendingAltitude(2); }},
    };
    for (const auto& c : cases) {
        Plane& p = flying();
        selectIntoPanel(&p);
        c.panel();
        executeOrders();
        const Outcome byPanel = outcomeOf(p);
        const RouteLeg start = RouteLeg{20, 20, 4, 90, 0, -1, 0};
        // Without this check a panel order that did nothing would match a spoken order that did
        // nothing, and the case would pass without testing anything.
        const bool changed = byPanel.legs.size() > 1 || std::memcmp(&byPanel.legs[0], &start, sizeof start) != 0;
        ASSERT_TRUE(changed) << c.words;  // the order did change the route

        // This resets the same plane that p refers to. Free orders and score go back as well,
        // since the panel order may have changed them, and the panel is cleared so that the
        // selection checked below can only come from the spoken order.
        flying();
        airspace.freeOrders = 0;
        airspace.score = 1000;
        clearPanelPlane();
        const Hearing heard = hear(saidCallSign(p) + " " + c.words);
        ASSERT_TRUE(heard.order.understood) << c.words << " heard as: " << heard.words;
        giveSpokenOrder(heard.words, heard.order);
        expectSame(outcomeOf(p), byPanel, c.words);
        EXPECT_EQ(selectedPlane, &p);
        airspace.score = 1000;
    }
}

// The model is tuned one way at a time: tuned for hiss and back, a recogniser hears as one
// that never was.
TEST_F(SpokenGameTest, TuningTheModelAndBackLeavesNothingBehind) {
    const std::vector<int16_t> samples = levelled(said::utterance(saidCallSign(flying()) + " hold", dir));
    const std::vector<std::string> signs = shiftCallSigns(airspace);
    Recogniser fresh, switched;
    for (Recogniser* r : {&fresh, &switched}) {
        ASSERT_TRUE(r->open()) << r->why();
        r->setPhrases(phraseBookFor(signs, airspace.objectTable.data(), int(airspace.objectTable.size()), knowsWord, r));
    }
    fresh.hear(samples);  // each recogniser's first utterance alike
    switched.hear(samples);
    const Heard first = fresh.hear(samples);
    const Heard tuned = switched.hear(samples, EarTuning::NarrowBandHiss);
    const Heard back = switched.hear(samples);
    ASSERT_FALSE(first.words.empty());
    EXPECT_EQ(back.words, first.words);
    EXPECT_EQ(back.fit, first.fit);
    ASSERT_EQ(back.segments.size(), first.segments.size());
    for (size_t i = 0; i < first.segments.size(); ++i) EXPECT_EQ(back.segments[i].score, first.segments[i].score);
    // The tuned model is another: the same words score otherwise under it.
    EXPECT_NE(tuned.fit, first.fit);
}

// An order's words are weighed against the bare sounds on the same frames: the loop of
// bare sounds is heard over every frame the order was, pauses of hiss around it included,
// however often the recogniser has heard before.
TEST_F(SpokenGameTest, EveryFrameOfTheOrderIsWeighedAgainstTheBareSounds) {
    std::vector<int16_t> words = said::utterance(saidCallSign(flying()) + " turn left heading two seven zero", dir);
    uint32_t seed = 12345;
    auto hiss = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int16_t(int(seed >> 24) - 128);  // about a hundredth of full scale
    };
    std::vector<int16_t> samples;
    for (int i = 0; i < 16000; ++i) samples.push_back(hiss());
    for (int16_t w : words) samples.push_back(int16_t(std::clamp(w + hiss(), -32768, 32767)));
    for (int i = 0; i < 16000; ++i) samples.push_back(hiss());
    samples = levelled(samples);
    Recogniser r;
    ASSERT_TRUE(r.open()) << r.why();
    r.setPhrases(phraseBookFor(shiftCallSigns(airspace), airspace.objectTable.data(),
                               int(airspace.objectTable.size()), knowsWord, &r));
    for (int time = 1; time <= 2; ++time) {
        const Heard heard = r.hear(samples);
        ASSERT_FALSE(heard.segments.empty());
        ASSERT_GT(heard.garblePerFrame.size(), size_t(heard.segments.back().last));
        // Every frame from the first word (or pause) of the order to its last.
        size_t unweighed = 0;
        for (int f = 0; f <= heard.segments.back().last; ++f) unweighed += heard.garblePerFrame[size_t(f)] >= 0;
        EXPECT_EQ(unweighed, 0u) << "of " << heard.segments.back().last + 1 << " frames, heard " << time << " times";
    }
}

TEST_F(SpokenGameTest, ADepartureIsClearedForTakeoff) {
    Plane& p = flying();
    p.state = WAITING;
    const Hearing heard = hear(saidCallSign(p) + " cleared for takeoff");
    // Checks what was heard before it is acted on, so a recognition error is not mistaken for a
    // fault in carrying out the order.
    ASSERT_EQ(orderLine(heard.order), std::string(p.callSign) + " TAKEOFF") << heard.words;
    giveSpokenOrder(heard.words, heard.order);
    EXPECT_EQ(p.state, CLEARED);
}

TEST_F(SpokenGameTest, ACallSignNotInTheShiftOrAnOrderThePlaneCannotTakeIsSayAgain) {
    Plane& p = flying();
    // Two like digits running are never drawn for a call sign: no plane is called this.
    // The pilots ask again.
    Hearing heard = hear("cessna niner niner niner hold");
    EXPECT_FALSE(heard.order.understood) << heard.words;
    giveSpokenOrder(heard.words, heard.order);
    // Plane 0's digits with another airline, a plane not in the shift nor one slip of a
    // digit from one: heard as said, not as plane 0.
    const PhraseBook shift = phraseBookFor(shiftCallSigns(airspace), nullptr, 0, nullptr, nullptr);
    const std::string digits = std::string(p.callSign).substr(2);
    std::string absent;
    for (const char* code : {"LF", "QA", "CO", "NW"}) {
        const std::string words = said::callSign(code + digits);
        if (code != std::string(p.callSign).substr(0, 2) && !readPhrase(words + " hold", shift).understood) {
            absent = words;
            break;
        }
    }
    ASSERT_FALSE(absent.empty());
    heard = hear(absent + " climb and maintain five thousand");
    EXPECT_FALSE(heard.order.understood) << heard.words;
    EXPECT_NE(heard.words.find(absent.substr(0, absent.find(' '))), std::string::npos)
        << absent << " heard as: " << heard.words;
    giveSpokenOrder(heard.words, heard.order);
    // Talk that is no order at all fits the bare sounds better than any order.
    for (const char* talk : {"what is the weather like today", "good morning tower how are you"}) {
        const Hearing chatter = hear(talk);
        EXPECT_FALSE(chatter.order.understood) << talk << " heard as: " << chatter.words;
        giveSpokenOrder(chatter.words, chatter.order);
    }
    // A call sign of the shift, then talk that is no instruction: the words after the call
    // sign fit the bare sounds better.
    for (const char* rest : {"contact ground point niner", "go around", "say altitude"}) {
        const Hearing other = hear(saidCallSign(p) + " " + std::string(rest));
        EXPECT_FALSE(other.order.understood) << rest << " heard as: " << other.words << " (fit " << other.fit
                                             << ", instructions " << other.instructionFit << ")";
        giveSpokenOrder(other.words, other.order);
    }
    // A course or a flight level the game does not fly is heard as said, not as the
    // nearest of its own, and asked again.
    for (const char* unflown : {"fly heading two six zero", "descend and maintain flight level two five zero"}) {
        const Hearing other = hear(saidCallSign(p) + " " + std::string(unflown));
        EXPECT_NE(other.words.find(unflown), std::string::npos) << other.words;
        EXPECT_FALSE(other.order.understood) << other.words;
        giveSpokenOrder(other.words, other.order);
    }
    EXPECT_EQ(p.legCount, 1);
    EXPECT_EQ(airspace.score, 1000);  // nothing was charged
    EXPECT_EQ(selectedPlane, nullptr);

    // A heading for a plane still waiting to depart would clear it: it asks again instead.
    p.state = WAITING;
    heard = hear(saidCallSign(p) + " turn left heading two seven zero");
    ASSERT_TRUE(heard.order.understood) << heard.words;
    giveSpokenOrder(heard.words, heard.order);
    EXPECT_EQ(p.state, WAITING);
    EXPECT_EQ(airspace.score, 1000);
}

}  // namespace
