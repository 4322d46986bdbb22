// Copies of an airspace: each owns its buffers and its random numbers, so copies can be
// simulated side by side and each plays on exactly as the original would have.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures.h"
#include "recorder.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/movement.h"
#include "sim/traffic.h"
#include "support/random.h"

namespace {

// After each step: the radio lines it posted, the planes' bytes and the score.
using Trace = std::vector<std::string>;

std::string stateOf(const Airspace& as, size_t linesBefore) {
    std::string s;
    for (size_t i = linesBefore; i < recorder.lines.size(); ++i) s += recorder.lines[i].text + "\n";
    s.append(reinterpret_cast<const char*>(as.planes.data()), as.planes.size() * sizeof(Plane));
    return s + "|" + std::to_string(as.score) + "|" + std::to_string(as.lastStepTime);
}

// One second of a shift. Every 300 s the controller sends every airborne plane direct to
// its destination, so that landings and exits happen, and leaves the departures waiting, so
// that they nag (with the random draws that come with it); then the shift runs at t.
int second(Airspace& as, int t) {
    for (Plane& p : as.planes) {
        if (p.inPlay && p.startTime != 0 && t % 300 == 0 && p.state == AIRBORNE)
            planDirectRoute(as, p, p.dest, p.destKind == TO_RUNWAY ? 1 : 10);
    }
    return runShift(as, t);
}

Trace playOn(Airspace& as, int from, int to) {
    Trace trace;
    for (int t = from; t <= to; ++t) {
        const size_t before = recorder.lines.size();
        const int busy = second(as, t);
        if (t % 15 == 0) trace.push_back(stateOf(as, before));
        if (busy == 0) break;
    }
    return trace;
}

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.clearCalls();
        recorder.voices = 3;
        seedRandom(6);
        original.settings.directEntry = 0;  // edge entries fly straight on: more events
        ASSERT_TRUE(loadImage(original, airportImage(standardObjects())));
        original.settings.customPlanes = 16;
        original.settings.customSched = 2400;
        newShift(original, SKILL_CUSTOM);
        for (int t = 1; t <= 900; ++t) second(original, t);
    }
    Airspace original;
};

TEST_F(CopyTest, CopiesSideBySidePlayOnAsTheOriginalWould) {
    Airspace a = original;
    Airspace b(original);
    const int end = original.shiftLength + 600;
    const Trace alone = playOn(original, 901, end);
    ASSERT_GT(alone.size(), 100u);

    // Now the two copies, a step of each in turn, with the program's generator drawn from
    // in between: none of it reaches the copies' own numbers.
    Trace ta, tb;
    bool aGoes = true, bGoes = true;
    for (int t = 901; t <= end && (aGoes || bGoes); ++t) {
        nextRandom();
        if (aGoes) {
            const size_t before = recorder.lines.size();
            aGoes = second(a, t) != 0;
            if (t % 15 == 0) ta.push_back(stateOf(a, before));
        }
        if (bGoes) {
            const size_t before = recorder.lines.size();
            bGoes = second(b, t) != 0;
            if (t % 15 == 0) tb.push_back(stateOf(b, before));
        }
    }
    EXPECT_EQ(ta, alone);
    EXPECT_EQ(tb, alone);
}

// With nobody listening the rules make no radio line or phrase, and everything else (the
// planes, the score and its reasons, the random numbers the voices draw) goes as ever.
TEST_F(CopyTest, NobodyListeningChangesNothingButTheRadio) {
    Airspace silent(original);
    const int end = original.shiftLength + 600;
    auto play = [end](Airspace& as) {
        std::vector<std::string> steps;
        for (int t = 901; t <= end; ++t) {
            const int busy = second(as, t);
            if (t % 15 == 0) steps.push_back(stateOf(as, recorder.lines.size()));
            if (busy == 0) break;
        }
        return steps;
    };
    recorder.radioHeard = false;
    const size_t lines = recorder.lines.size(), spoken = recorder.spoken.size();
    const std::vector<std::string> quietly = play(silent);
    recorder.radioHeard = true;
    EXPECT_EQ(recorder.lines.size(), lines);
    EXPECT_EQ(recorder.spoken.size(), spoken);

    const std::vector<std::string> heard = play(original);
    EXPECT_GT(recorder.lines.size(), lines + 20);  // landings, exits, near misses, nagging
    EXPECT_EQ(quietly, heard);
    ASSERT_EQ(silent.scoreEvents.size(), original.scoreEvents.size());
    for (size_t i = 0; i < silent.scoreEvents.size(); ++i) {
        EXPECT_EQ(silent.scoreEvents[i].reason, original.scoreEvents[i].reason) << i;
        EXPECT_EQ(silent.scoreEvents[i].t, original.scoreEvents[i].t) << i;
        EXPECT_EQ(silent.scoreEvents[i].applied, original.scoreEvents[i].applied) << i;
    }
    EXPECT_EQ(silent.draw(1000, 0), original.draw(1000, 0));
}

TEST_F(CopyTest, ACopyPointsIntoItsOwnBuffersAndOutlivesTheOriginal) {
    auto* made = new Airspace(original);
    made->planes[0].inPlay = 1;
    made->collidedA = &made->planes[1];
    Airspace copy;
    copy = *made;
    delete made;  // the copy must not lean on anything of it

    EXPECT_EQ(copy.objects, copy.objectTable.data());
    const auto* bytes = reinterpret_cast<const char*>(copy.file.data());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(copy.airportName, bytes + offsetof(AptHeader, airportName));
    EXPECT_STREQ(copy.airportName, "Testfield");
    EXPECT_EQ(copy.pictureBytes, copy.file.data() + (original.pictureBytes - original.file.data()));
    EXPECT_EQ(copy.collidedA, &copy.planes[1]);
    EXPECT_EQ(copy.collidedB, nullptr);
    MapObject o;
    getObject(copy, 0, o);
    EXPECT_STREQ(o.name, "NTH");
    EXPECT_EQ(copy.freeOrders, original.freeOrders);

    // Copying an empty airspace gives one with nothing to point at.
    Airspace empty, fromEmpty(empty);
    EXPECT_EQ(fromEmpty.objects, nullptr);
    EXPECT_EQ(fromEmpty.airportName, nullptr);
    EXPECT_EQ(fromEmpty.pictureBytes, nullptr);
}

}  // namespace
