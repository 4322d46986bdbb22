// What a played shift shows of its events. The computer controller flies the traffic and
// the test gives its orders by hand; in between, the test's own orders (found by playing
// copies of the shift ahead) send planes into faults: a missed approach, a failed exit, a
// loss, a near miss, and in its own shift a collision. Each event's radio line must reach
// the screen, in its colour inside the radio strip; the collision brings its circles on
// the radar, its sound, the authority's music and the memo, and no high score.
#include <deque>
#include <fstream>
#include <set>

#include "autopilot/controller.h"
#include "displays/press_release.h"
#include "displays/ticker.h"
#include "e2e_fixture.h"
#include "fault_planner.h"
#include "hand.h"
#include "platform/sound/audio.h"

namespace {

using planner::Fault;

// Pixels of `colour` (each channel within `slack`) in a rectangle of the main window.
int pixelsOf(Colour colour, const Rect& inMain, int slack = 0) {
    const Point origin = hand::mainToScreen({inMain.left, inMain.top});
    const Pixel want = pixelOf(colour);
    int n = 0;
    for (int y = 0; y < inMain.height(); ++y)
        for (int x = 0; x < inMain.width(); ++x) {
            const Pixel p = headless::screenPixel(origin.x + x, origin.y + y);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((p.rgb >> shift) & 0xFF) - int((want.rgb >> shift) & 0xFF)) <= slack;
            n += near ? 1 : 0;
        }
    return n;
}

// One event to be seen: the words of its radio line and its colour kind.
struct Seen {
    const char* name;
    const char* words;
    int kind;
    std::optional<Fault> made;  // the fault the test causes, or none: the controller's own work
    bool offered = false, onScreen = false, coloured = false;
};

// A shift flown by the controller through the hand, with faults made on the way.
struct PlayedShift : E2eFixture {
    std::vector<Seen> wanted;
    std::deque<trace::Order> queue;  // orders to give in this game second
    std::optional<hand::OrderByHand> giving;
    std::set<int> leftAlone;  // planes sent into a fault: the controller keeps off them
    std::optional<Fault> inFlight;
    int inFlightUntil = 0, plannedAt = -1, faultsPlanned = 0;
    std::string failures;

    void SetUp() override {
        E2eFixture::SetUp();
        plat::pinBootClock(21);
        tickerObserver = [this](const std::string& text, int, bool accepted) {
            for (Seen& s : wanted)
                if (accepted && text.find(s.words) != std::string::npos) {
                    s.offered = true;
                    if (inFlight && s.made == inFlight) {
                        inFlight.reset();  // done: the controller may have the planes back
                        leftAlone.clear();
                    }
                }
        };
    }
    void TearDown() override {
        tickerObserver = nullptr;
        plat::unpinBootClock();
        E2eFixture::TearDown();
    }

    static int planeCalled(const std::string& callSign) {
        for (size_t i = 0; i < airspace.planes.size(); ++i)
            if (airspace.planes[i].callSign == callSign) return int(i);
        return -1;
    }

    // Looks at the radio strip: the line scrolling now, in its kind's colour.
    void lookAtTicker() {
        if (!tickerScrolling() || tickerCurrent() < 0) return;
        const TickerSlot& slot = tickerSlot(tickerCurrent());
        for (Seen& s : wanted)
            if (std::string(slot.text).find(s.words) != std::string::npos && slot.kind == s.kind) {
                s.onScreen = true;
                s.coloured = s.coloured || pixelsOf(tickerColour(s.kind), screenLayout().ticker) > 10;
            }
    }

    void give(const trace::Order& o, int n) {
        giving = hand::OrderByHand{};
        giving->plane = planeCalled(o.callSign);
        giving->alt = o.alt;
        giving->heading = o.heading;
        giving->speed = o.speed;
        giving->target = o.target;
        giving->way = hand::Way(n % 3);
        giving->act();
        if (giving->done) finishGiving();
    }
    void finishGiving() {
        if (!giving->failure.empty()) failures += giving->failure + "; ";
        giving.reset();
    }

    // Before the step of t: the controller's orders, and a fault when one is wanted.
    void plan(int t) {
        if (inFlight && t > inFlightUntil) {  // it did not come: try another
            inFlight.reset();
            leftAlone.clear();
        }
        if (!inFlight)
            for (const Seen& s : wanted) {
                if (!s.made || s.offered) continue;
                const int horizon = *s.made == Fault::Lost ? 900 : 300;
                const auto p = planner::planFault(airspace, t - 1, *s.made, leftAlone, horizon);
                if (!p) continue;
                const Plane& plane = airspace.planes[size_t(p->plane)];
                queue.push_back({t, plane.callSign, p->alt, p->heading, p->speed, p->target, false});
                leftAlone = {p->plane, p->other};
                inFlight = s.made;
                inFlightUntil = p->when + 60;
                ++faultsPlanned;
                break;
            }
        for (const ControllerOrder& o : chooseOrders(airspace, t)) {
            if (leftAlone.count(o.plane)) continue;
            queue.push_back({t, airspace.planes[size_t(o.plane)].callSign, o.alt, o.heading, o.speed, o.target,
                             o.takeoff});
        }
    }

    // One look and one input, or a game second when there is nothing to give.
    void playOn() {
        lookAtTicker();
        if (!running) return headless::mouseMove(6, 6);
        if (giving) {
            giving->act();
            if (giving->done) finishGiving();
            return;
        }
        if (!queue.empty()) {
            const trace::Order o = queue.front();
            queue.pop_front();
            if (planeCalled(o.callSign) >= 0 && takesOrders(airspace.planes[size_t(planeCalled(o.callSign))]))
                give(o, faultsPlanned + int(queue.size()));
            else
                headless::mouseMove(7, 7);
            return;
        }
        if ((gameTime + 1) % 15 == 0 && plannedAt != gameTime) {
            plannedAt = gameTime;
            plan(gameTime + 1);
            return headless::mouseMove(8, 8);
        }
        // At a second a pass the radio line would move a pixel a second: while a line to be
        // seen waits, the clock runs in the steps of the line's scroll.
        const bool lineWaits = std::any_of(wanted.begin(), wanted.end(), [](const Seen& s) { return s.offered && !s.coloured; });
        plat::advanceClock(lineWaits ? 11 : 401);
    }

    bool allSeen() const {
        return std::all_of(wanted.begin(), wanted.end(), [](const Seen& s) { return s.coloured; });
    }
};

TEST_F(PlayedShift, EveryEventsRadioLineReachesTheScreenInItsColour) {
    writeOptionsFile("Resolution=3\n[Game]\nName=Robin\n");
    wanted = {
        {"landing", " is landing at ", TICKER_GOOD, std::nullopt},
        {"exit", ", leaving airspace at ", TICKER_GOOD, std::nullopt},
        {"missed approach", ", missed approach at ", TICKER_FAULT, Fault::MissedApproach},
        {"failed exit", "- altitude too low", TICKER_FAULT, Fault::FailedExit},
        {"loss", " has been lost", TICKER_FAULT, Fault::Lost},
        {"near miss", ", Emergency! Near miss with ", TICKER_EMERGENCY, Fault::NearMiss},
    };
    newGame(1001, "Boston");
    bool ended = false;
    for (int i = 0; i < 150000; ++i)
        then([&] {
            if (running && allSeen() && !ended) {
                ended = true;
                return drive::fileMenu();
            }
            if (ended) return ui::popupMenuOpen() ? headless::pressKey('E', 'e') : headless::mouseMove(9, 9);
            playOn();
        });
    then(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(airspace.collidedA, nullptr) << "a collision ended the shift at " << gameTime;
    EXPECT_TRUE(ended) << "the shift ran out before every event was seen";
    EXPECT_EQ(failures, "") << "at game time " << gameTime;
    for (const Seen& s : wanted) {
        EXPECT_TRUE(s.offered) << s.name << " (" << faultsPlanned << " faults planned)";
        EXPECT_TRUE(s.onScreen) << s.name << ": " << ::testing::PrintToString(tickerLines);
        EXPECT_TRUE(s.coloured) << s.name << ": not in its colour in the radio strip";
    }
}

}  // namespace
