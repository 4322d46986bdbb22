// The debrief's lines: for many shifts played to their end by the computer controller, the
// plain baseline and nobody at all, the score changes listed add up to the final score, each
// under its own name, and the totals agree; a small shift shows the words of each line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "app/replay_log.h"
#include "autopilot/whole_shift.h"
#include "dialogs/debrief.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/random.h"

namespace {

// A text with n tabs gives n + 1 columns. The vector starts with one empty string, so back() is
// valid at once and an empty text yields a single empty column. Neighbouring tabs keep their empty
// columns: "\tFinal score\t\t\t75" splits into "", "Final score", "", "" and "75".
std::vector<std::string> columns(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\t') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The points a change line shows: the first number of its last column ("-40 (of -100)": -40).
int shownPoints(const std::string& text) { return std::atoi(columns(text).back().c_str()); }

// The result points into the caller's vector, so it is good only while that vector lives
// unchanged. The first match wins, and nullptr means no such line.
const DebriefLine* totalNamed(const std::vector<DebriefLine>& lines, const std::string& what) {
    // The size check comes before the index: the blank line between changes and totals has only
    // one column, so [1] would read past its end.
    for (const DebriefLine& l : lines)
        if (!l.scoreChange && columns(l.text).size() == 5 && columns(l.text)[1] == what) return &l;
    return nullptr;
}

// Each kind's line and the name of its total.
const std::pair<const char*, const char*> KIND_TOTALS[] = {
    {"Landed", "Landings"},         {"Exited", "Exits"},         {"Missed approach", "Missed approaches"},
    {"Failed exit", "Failed exits"}, {"Lost", "Planes lost"},     {"Near miss", "Near misses"},
    {"Paid order", "Paid orders"},  {"Kept waiting", "Departures kept waiting"}, {"Shift bonus", "Shift bonus"},
};

// Six seeds, four airports and three players make 72 shifts. Each is checked on its own, while
// namesSeen and clipped gather over all of them for the checks after the loops.
TEST(DebriefLines, ManyPlayedShiftsAddUpToTheirFinalScoreWithEveryChangeNamed) {
    silentOutward = 1;
    std::set<std::string> namesSeen;
    int shifts = 0, collided = 0, clipped = 0;
    const char* const airports[] = {"boston8.apt", "chicago10.apt", "denver8.apt", "london10.apt"};
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (const char* apt : airports)
            for (ShiftPlayer player : {ShiftPlayer::Controller, ShiftPlayer::Baseline, ShiftPlayer::Nobody}) {
                Airspace as;
                // The seed depends on neither airport nor player, so the three players at one
                // airport start from the same random state.
                seedRandom(seed * 7919u);
                as.settings.screenWidth = std::string(apt).find("10.") != std::string::npos ? 1024 : 800;
                ASSERT_TRUE(loadAirport(as, std::string(QV_GAME_DIR) + "/apt/" + apt));
                // Seeds 1 to 6 give 1, 2, 3, 0, 1, 2 here, so each value from 0 to 3 comes up.
                newShift(as, int(seed % 4));
                if (seed % 2 == 0) as.freeOrders = 0;  // every order paid
                const ShiftResult result = playWholeShift(as, player);
                const DebriefShift shift = debriefOf(as);
                const std::vector<DebriefLine> lines = debriefLines(shift);
                SCOPED_TRACE(std::string(apt) + " seed " + std::to_string(seed) + " player " +
                             std::to_string(int(player)));
                ++shifts;
                int sum = 0;
                size_t changes = 0;
                for (const DebriefLine& l : lines) {
                    if (!l.scoreChange) continue;
                    ++changes;
                    const std::vector<std::string> c = columns(l.text);
                    // This has to stop the test, not just note a failure, since c[1] and c[4] are
                    // read below.
                    ASSERT_EQ(c.size(), 5u) << l.text;
                    EXPECT_NE(c[1], "Score change") << "a change without its name: " << l.text;
                    EXPECT_EQ(shownPoints(l.text), l.points) << l.text;
                    if (c[4].find("(of") != std::string::npos) ++clipped;
                    namesSeen.insert(c[1]);
                    // Adds the points really applied, not the full amounts, because a score
                    // stopped at 0 loses less than the full penalty. Only the applied points can
                    // add up to the final score.
                    sum += l.points;
                }
                EXPECT_EQ(changes, as.scoreEvents.size());
                EXPECT_EQ(sum, result.score);
                const DebriefLine* final = totalNamed(lines, "Final score");
                ASSERT_NE(final, nullptr);
                EXPECT_EQ(columns(final->text)[4], std::to_string(result.score));
                // Each kind's total is the sum of its lines.
                std::map<std::string, int> byKind;
                for (const DebriefLine& l : lines)
                    if (l.scoreChange) byKind[columns(l.text)[1]] += l.points;
                // Counted apart from the points, since a kind can occur and still sum to 0, as a
                // near miss at score 0 does; its total then reads "x 1", not "none".
                std::map<std::string, int> countOf;
                for (const DebriefLine& l : lines)
                    if (l.scoreChange) ++countOf[columns(l.text)[1]];
                for (const auto& [line, total] : KIND_TOTALS) {
                    const DebriefLine* t = totalNamed(lines, total);
                    ASSERT_NE(t, nullptr) << total;
                    const std::vector<std::string> c = columns(t->text);
                    if (countOf[line] == 0) {
                        // A counted kind puts "none" in column 2 and leaves column 4 empty; the
                        // shift bonus does the reverse. Joining the two columns covers both.
                        EXPECT_EQ(c[2] + c[4], "none") << t->text;
                        continue;
                    }
                    EXPECT_EQ(shownPoints(t->text), byKind[line]) << t->text;
                    // The bonus total carries no "x n" count, so only its points are compared.
                    if (std::string(line) != "Shift bonus") {
                        EXPECT_EQ(c[2], "x " + std::to_string(countOf[line]));
                    }
                }
                bool collisionLine = false;
                for (const DebriefLine& l : lines) {
                    const std::vector<std::string> c = columns(l.text);
                    // The collision line is no score change, so the sums above pass it by and it
                    // has to be looked for separately.
                    collisionLine = collisionLine || (c.size() == 5 && c[1] == "Collision");
                }
                EXPECT_EQ(collisionLine, result.collided);
                collided += result.collided;
            }
    silentOutward = 0;
    // The shifts were varied enough to show every kind of change, a score stopped at 0 and the end.
    for (const auto& [name, total] : KIND_TOTALS)
        EXPECT_TRUE(namesSeen.count(name)) << name << " never came up in " << shifts << " shifts";
    EXPECT_GT(clipped, 0);
}

TEST(DebriefLines, AShortShiftReadsInTheGamesWords) {
    DebriefShift shift;
    // The expected lines show how the fields are used: DL45H is kept waiting "at 4L", its second
    // field, and exits "by BOS", its third.
    shift.planes = {{"UA123", "", "22R"}, {"DL45H", "4L", "BOS"}, {"AA7", "", "LGA"}};
    // Each event holds the reason, the plane's index, the other plane's index or -1, the second,
    // the full points and the points applied. The score runs 0, 150, 145, 95, 0, 75: the failed
    // exit can take only 95 of its 100.
    shift.events = {
        {SCORE_NEAR_MISS, 0, 1, 90, -100, 0},  // at 0 already: nothing left to take
        {SCORE_LANDING, 0, -1, 135, 150, 150},
        {SCORE_ORDER, 2, -1, 141, -5, -5},
        {SCORE_WAITING, 1, -1, 900, -50, -50},
        {SCORE_FAILED_EXIT, 2, -1, 915, -100, -95},
        {SCORE_EXIT, 1, -1, 1200, 75, 75},
    };
    shift.score = 75;
    shift.possibleScore = 300;
    // Indexes into planes: 2 is AA7 and 0 is UA123, in the order the collision line names them.
    shift.collidedA = 2;
    shift.collidedB = 0;
    shift.collisionTime = 1215;
    const std::vector<DebriefLine> lines = debriefLines(shift);
    std::vector<std::string> texts;
    for (const DebriefLine& l : lines) texts.push_back(l.text);
    const std::vector<std::string> want = {
        "01:30\tNear miss\tUA123\twith DL45H\t0 (of -100)",
        "02:15\tLanded\tUA123\tat 22R\t+150",
        "02:21\tPaid order\tAA7\t\t-5",
        "15:00\tKept waiting\tDL45H\tat 4L\t-50",
        "15:15\tFailed exit\tAA7\tat LGA\t-95 (of -100)",
        "20:00\tExited\tDL45H\tby BOS\t+75",
        "20:15\tCollision\tAA7\twith UA123\tshift over",
        "",
        "\tLandings\tx 1\t\t+150",
        "\tExits\tx 1\t\t+75",
        "\tMissed approaches\tnone\t\t",
        "\tFailed exits\tx 1\t\t-95",
        "\tPlanes lost\tnone\t\t",
        "\tNear misses\tx 1\t\t0",
        "\tPaid orders\tx 1\t\t-5",
        "\tDepartures kept waiting\tx 1\t\t-50",
        "\tShift bonus\t\t\tnone",
        "\tFinal score\t\t\t75",
        "\tPossible score\t\t\t300",
    };
    EXPECT_EQ(texts, want);
    // A line replays from its own time; the totals from the start.
    EXPECT_EQ(lines[1].t, 135);
    EXPECT_EQ(lines[6].t, 1215);
    EXPECT_EQ(lines.back().t, 0);
    // 75 of 300 is 25%.
    EXPECT_EQ(debriefSummary(shift), "Score 75 of a possible 300 (25%): the shift ended in a collision");
    // With -1 the summary mentions no collision, and with nothing possible it leaves out the
    // percentage, which would need a division by zero.
    shift.collisionTime = -1;
    shift.possibleScore = 0;
    EXPECT_EQ(debriefSummary(shift), "Score 75 of a possible 0");
}

}  // namespace
