// The shift log without the screen: a shift played with orders and skipped steps, written
// as a log and played back silently, ends the same; damaged, cut and changed logs are refused
// with their line; the score's reasons add up to the score.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay_log.h"
#include "sim/airport.h"
#include "sim/orders.h"
#include "sim/outward.h"
#include "sim/traffic.h"
#include "support/filebuffer.h"
#include "support/random.h"

namespace fs = std::filesystem;

namespace {

const std::string AIRPORT = std::string(QV_GAME_DIR) + "/apt/boston8.apt";

// Builds the header by hand, with the checksum taken from the airport file itself, so a log made
// from it matches that file until the file changes. The voice count comes from the running
// program, not from a fixed number.
ShiftLog headerFor(unsigned seed, int skill) {
    ShiftLog log;
    log.airportFile = "boston8.apt";
    FileBuffer file(AIRPORT);
    log.checksum = airportChecksum(file.data(), file.size);
    log.skill = skill;
    log.voices = outward::voiceCount();
    log.seed = seed;
    log.controllerName = "Pat Quinn";
    return log;
}

// A shift played silently as a player might: orders to planes in the air now and then,
// a step skipped over now and then, each written down as the program's log would have it.
struct Played {
    // The whole log as text, header included; the tests parse this again instead of handing over
    // the events directly.
    std::string text;
    int score = 0;
    std::vector<ScoreEvent> events;
};

// Plays second by second and writes each line as it happens. A quitAt of -1 never equals t, which
// starts at 1, so the shift then runs to its own end. A smaller ordersEvery gives more orders.
Played playAndLog(unsigned seed, int skill, int ordersEvery = 20, int quitAt = -1) {
    ShiftLog log = headerFor(seed, skill);
    Played out;
    out.text = shiftLogHeader(log);
    // A global switch, set before the airspace is made and put back to 0 after the loop, so that
    // it does not leak into later tests.
    silentOutward = 1;
    Airspace as = silentAirspace();
    LogError error;
    EXPECT_TRUE(startLoggedShift(as, log, AIRPORT, error)) << error.what;
    // The player's choices come from their own generator. Drawing them from the airspace would use
    // up numbers of the shift itself, and a replay, which makes no such choices, would then drift
    // away from it.
    Random pick{seed * 7 + 1};
    const int headings[] = {0, 45, 90, 135, 180, 225, 270, 315};
    // The bound only keeps a shift that does not finish from looping forever; a log that reaches
    // it has neither END nor QUIT.
    for (int t = 1; t < as.shiftLength + 3600; ++t) {
        // Tested before anything else in the second, so a shift left at quitAt holds nothing of
        // that second but the QUIT line, with stepped 0.
        if (t == quitAt) {
            LogEvent q;
            q.t = t, q.kind = LogEvent::QUIT, q.stepped = 0;
            out.text += logEventLine(q);
            break;
        }
        // Skips fall only on multiples of 15, the times of steps; a NOSTEP at 31 is refused by the
        // parser. The draw is made only on those seconds, because the left side is tested first.
        if (t % 15 == 0 && pick.range(30, 0) == 0) {
            LogEvent e;
            e.t = t, e.kind = LogEvent::NOSTEP;
            out.text += logEventLine(e);
            as.lastStepTime = t;  // as the program would: the task never saw this second
        }
        // Lets an order come before or after the step of its second. The replay must keep that
        // order, and the stepped field carries it: at 30, an order after the step is logged as 1,
        // one before it as 0.
        const bool stepFirst = pick.range(2, 0) == 0;
        int result = 1;
        if (stepFirst) result = runShift(as, t);
        // A result of 0 means the step just run ended the shift, so no order may follow it.
        if (result != 0 && pick.range(ordersEvery, 0) == 0) {
            // Any plane in the table can be picked, whatever its state.
            const int i = pick.range(int(as.planes.size()), 0);
            Plane& p = as.planes[size_t(i)];
            LogEvent e;
            e.t = t, e.kind = LogEvent::ORDER, e.plane = i;
            e.stepped = as.lastStepTime == t ? 1 : 0;
            const bool direct = pick.range(3, 0) == 0;
            e.order = composedOrder(as, p, pick.range(1, 10), headings[pick.range(8, 0)], pick.range(-1, 1),
                                    direct ? pick.range(as.objectCount + 1, 0) : -1);
            out.text += logEventLine(e);
            applyOrder(as, p, e.order);
        }
        if (!stepFirst && result != 0) result = runShift(as, t);
        // The end comes out of a step, whichever side of the order it ran on, so END is logged
        // with stepped 1 and the final score.
        if (result == 0) {
            LogEvent e;
            e.t = t, e.kind = LogEvent::END, e.stepped = 1, e.score = as.score;
            out.text += logEventLine(e);
            break;
        }
    }
    silentOutward = 0;
    out.score = as.score;
    out.events = as.scoreEvents;
    return out;
}

// Compares what each change was, whose, when and how much it moved the score; the amount asked for
// is left out. Equal sizes are checked first, so the index is valid in both lists.
bool sameEvents(const std::vector<ScoreEvent>& a, const std::vector<ScoreEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].reason != b[i].reason || a[i].plane != b[i].plane || a[i].t != b[i].t || a[i].applied != b[i].applied)
            return false;
    return true;
}

TEST(ShiftLog, APlayedShiftReplaysToTheSameScoreAndEventsAcrossSeedsAndSkills) {
    for (unsigned seed : {3u, 77u, 4242u})
        for (int skill : {SKILL_EASY, SKILL_HARD}) {
            const Played played = playAndLog(seed, skill);
            ShiftLog log;
            LogError error;
            ASSERT_TRUE(parseShiftLog(played.text, log, error)) << error.line << ": " << error.what;
            EXPECT_EQ(log.controllerName, "Pat Quinn");
            Airspace again;
            ASSERT_TRUE(dryRunLog(log, AIRPORT, again, error)) << error.line << ": " << error.what;
            EXPECT_EQ(again.score, played.score) << "seed " << seed;
            EXPECT_TRUE(sameEvents(again.scoreEvents, played.events)) << "seed " << seed;
        }
}

// The same seed makes the same choices, so the left shift and the whole one are identical up to
// the quit. The moments include both sides of the first step at 15, and 1, where nothing has been
// played yet.
TEST(ShiftLog, AShiftLeftAtAnyMomentGoesOnToTheSameEnd) {
    const Played whole = playAndLog(91, SKILL_HARD);
    // The time of the last score change, used to spread the later quitting moments; the shift must
    // have at least one change.
    const int end = whole.events.back().t;
    for (int quitAt : {1, 14, 15, 16, 299, end / 3, end / 2, end - 1}) {
        const Played left = playAndLog(91, SKILL_HARD, 20, quitAt);
        ShiftLog partial, full;
        LogError error;
        ASSERT_TRUE(parseShiftLog(left.text, partial, error)) << error.what;
        ASSERT_TRUE(parseShiftLog(whole.text, full, error)) << error.what;
        // Resume: the part that was played, silently, to where it was left.
        silentOutward = 1;
        Airspace as = silentAirspace();
        ASSERT_TRUE(startLoggedShift(as, partial, AIRPORT, error));
        ShiftReplay resumed(as, partial);
        // The last event here is QUIT, which leaves the shift open, so ended() must stay false.
        resumed.playToLastEvent(false);
        ASSERT_FALSE(resumed.ended());
        // The whole shift at the same moment: everything before the second it was left.
        Airspace fresh = silentAirspace();
        ASSERT_TRUE(startLoggedShift(fresh, full, AIRPORT, error));
        ShiftReplay reference(fresh, full);
        // QUIT was written before anything else in its second, so the matching state is one second
        // earlier: for quitAt 15 the reference stops at 14, before the step.
        reference.playTo(quitAt - 1, true, false);
        EXPECT_EQ(fresh.score, as.score) << "at " << quitAt;
        EXPECT_TRUE(sameEvents(fresh.scoreEvents, as.scoreEvents)) << "at " << quitAt;
        EXPECT_EQ(fresh.freeOrders, as.freeOrders);
        for (size_t i = 0; i < as.planes.size(); ++i) {
            const RouteLeg& a = as.planes[i].legs[as.planes[i].leg];
            const RouteLeg& b = fresh.planes[i].legs[fresh.planes[i].leg];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.alt == b.alt && a.heading == b.heading) << "plane " << i;
            EXPECT_EQ(as.planes[i].legCount, fresh.planes[i].legCount);
        }
        // The same random numbers from here on: the same end.
        EXPECT_EQ(as.draw(32768, 0), fresh.draw(32768, 0));
        reference.playToLastEvent(false);
        silentOutward = 0;
        EXPECT_EQ(fresh.score, whole.score);
    }
}

TEST(ShiftLog, DamagedLogsAreRefusedNamingTheLine) {
    const std::string header = shiftLogHeader(headerFor(5, SKILL_NORMAL));
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {"QVR 2\n" + header.substr(header.find('\n') + 1), 1},          // unknown version
        {"hello\n", 1},                                                  // not a log
        {header.substr(0, header.find("begin")), 9},                    // no "begin": cut in the header
        {header + "30 1 ORDER 2 4 4 5 90 0 -1\n", 10},                   // a field short
        {header + "30 1 ORDER 2 4 4 5 90 0 -1 0\n20 0 QUIT\n", 11},      // time goes back
        {header + "30 1 TURN 2\n", 10},                                  // unknown event
        {header + "31 0 NOSTEP\n", 10},                                  // not a step's time
        {header + "45 1 END 300\n60 0 QUIT\n", 11},                      // more after the end
        {header + "30 1 ORDER 999 4 4 5 90 0 -1 0\n", 10},               // no such plane (found on loading)
    };
    for (const Case& c : cases) {
        ShiftLog log;
        LogError error;
        Airspace as;
        const bool parsed = parseShiftLog(c.text, log, error);
        // Some damage shows only against the airport: plane 999 parses, and is refused once the
        // planes are loaded. Either way the error must name the same line of the text.
        if (parsed) {
            EXPECT_FALSE(dryRunLog(log, AIRPORT, as, error)) << c.text;
        }
        EXPECT_EQ(error.line, c.line) << c.text << " -> " << error.what;
        EXPECT_FALSE(error.what.empty());
    }
}

// Runs from the empty text to the full one, both included. Orders are frequent here, so that many
// cuts fall inside order lines.
TEST(ShiftLog, ALogCutAtEveryByteIsRefusedOrPlaysThePartItHolds) {
    const Played played = playAndLog(12, SKILL_HARD, 8);
    ShiftLog full;
    LogError error;
    ASSERT_TRUE(parseShiftLog(played.text, full, error));
    int accepted = 0;
    for (size_t cut = 0; cut <= played.text.size(); ++cut) {
        ShiftLog log;
        if (!parseShiftLog(played.text.substr(0, cut), log, error)) {
            EXPECT_GT(error.line, 0) << "cut at " << cut;
            continue;
        }
        // What was accepted is a beginning of the whole log, and plays (or is refused whole).
        ASSERT_LE(log.events.size(), full.events.size());
        for (size_t i = 0; i < log.events.size(); ++i) {
            const LogEvent& a = log.events[i];
            const LogEvent& b = full.events[i];
            // The last event is not compared: a cut inside its final number may leave a shorter
            // number that still parses.
            if (i + 1 < log.events.size()) {
                ASSERT_EQ(logEventLine(a), logEventLine(b)) << "cut at " << cut;
            }
        }
        Airspace as;
        if (dryRunLog(log, AIRPORT, as, error)) ++accepted;
        else EXPECT_GT(error.line, 0);
    }
    // Keeps the test from passing by refusing everything: a cut after a complete event line should
    // normally play.
    EXPECT_GT(accepted, int(full.events.size()) / 2);
}

TEST(ShiftLog, AChangedOrMissingAirportIsRefused) {
    const Played played = playAndLog(8, SKILL_NORMAL);
    ShiftLog log;
    LogError error;
    ASSERT_TRUE(parseShiftLog(played.text, log, error));
    // The process id in the name keeps test runs going on at the same time from sharing the copy.
    const fs::path changed = fs::temp_directory_path() / ("qv-replay-" + std::to_string(::getpid()) + ".apt");
    fs::copy_file(AIRPORT, changed, fs::copy_options::overwrite_existing);
    {
        // Opening for both reading and writing keeps the contents, so one byte is replaced in
        // place and the size stays the same; only the checksum can tell. The block closes the
        // file, which writes the byte out before the log is checked against it.
        std::fstream f(changed, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-1, std::ios::end);
        f.put('\x5a');
    }
    Airspace as;
    EXPECT_FALSE(dryRunLog(log, changed.string(), as, error));
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(error.what.find("changed"), std::string::npos) << error.what;
    fs::remove(changed);
    EXPECT_FALSE(dryRunLog(log, changed.string(), as, error));
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(error.what.find("missing"), std::string::npos) << error.what;
}

TEST(ScoreReasons, TheChangesAddUpToTheScoreAndEveryPenaltyIsNamed) {
    int penalties = 0, orders = 0, waits = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const Played played = playAndLog(seed, seed % 2 ? SKILL_HARD : SKILL_MODERATE, 6);
        int sum = 0;
        for (const ScoreEvent& e : played.events) {
            // Sums what was really taken, not what was asked. With a score of 5, a penalty asking
            // -20 applies -5, and the sum stays at 0 like the score.
            sum += e.applied;
            EXPECT_NE(e.reason, SCORE_OTHER) << "seed " << seed;
            if (e.asked < 0) {
                ++penalties;
                EXPECT_GE(e.plane, 0) << "a penalty without its plane, seed " << seed;
            }
            orders += e.reason == SCORE_ORDER;
            waits += e.reason == SCORE_WAITING;
            // A penalty stops at 0, so it may take less than it asked, never more.
            EXPECT_TRUE(e.asked >= 0 ? e.applied == e.asked : e.applied <= 0 && e.applied >= e.asked);
        }
        EXPECT_EQ(sum, played.score) << "seed " << seed;
    }
    // The checks in the loop hold trivially for a shift without such events, so the forty shifts
    // together must have produced each kind.
    EXPECT_GT(penalties, 0);
    EXPECT_GT(orders, 0);
    EXPECT_GT(waits, 0);
}

}  // namespace
