// What a played shift shows of its events. The computer controller flies the traffic and
// the test gives its orders by hand; in between, the test's own orders (found by playing
// copies of the shift ahead) send planes into faults: a missed approach, a failed exit, a
// loss, a near miss, and in its own shift a collision. Each event's radio line must reach
// the screen, in its colour inside the radio strip, and light its alert lamp (a loss sounds
// the yellow alarm); the collision brings its circles on the radar, its sound, the
// authority's music and the memo, and no high score.
#include <cstdlib>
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

// Pixels of `colour` (each channel within `slack`) in a rectangle of the main window, on
// the screen now or in a picture of it taken earlier.
int pixelsOf(Colour colour, const Rect& inMain, int slack = 0, const Surface* screen = nullptr) {
    const Point origin = hand::mainToScreen({inMain.left, inMain.top});
    const Pixel want = pixelOf(colour);
    int n = 0;
    for (int y = 0; y < inMain.height(); ++y)
        for (int x = 0; x < inMain.width(); ++x) {
            const int sx = origin.x + x, sy = origin.y + y;
            if (screen && (sx < 0 || sy < 0 || sx >= screen->width || sy >= screen->height)) continue;
            const Pixel p = screen ? screen->at(sx, sy) : headless::screenPixel(sx, sy);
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
    std::optional<Fault> made;    // the fault the test causes, or none: the controller's own work
    int lamp = -1;                // the alert lamp it lights: 0 green, 1 yellow, 2 red
    const char* alarm = nullptr;  // the warning it sounds at once (a lost plane's lamp is put
                                  // out again by the frame painted in the same second)
    bool offered = false, onScreen = false, coloured = false, lampLit = false, alarmHeard = false;
    int offeredAt = 0;
    uint32_t offeredMs = 0;
};

// The alert lamps' places in the layout.
Rect lampRect(int lamp) {
    const Layout& l = screenLayout();
    return lamp == 0 ? l.lampGreen : lamp == 1 ? l.lampYellow : l.lampRed;
}
std::vector<Pixel> pixelsIn(const Rect& inMain) {
    std::vector<Pixel> out;
    const Point o = hand::mainToScreen({inMain.left, inMain.top});
    for (int y = 0; y < inMain.height(); ++y)
        for (int x = 0; x < inMain.width(); ++x) out.push_back(headless::screenPixel(o.x + x, o.y + y));
    return out;
}

// A shift flown by the controller through the hand, with faults made on the way.
struct PlayedShift : E2eFixture {
    std::vector<Seen> wanted;
    std::deque<trace::Order> queue;  // orders to give in this game second
    std::optional<hand::OrderByHand> giving;
    std::set<int> leftAlone;  // planes sent into a fault: the controller keeps off them
    std::optional<Fault> inFlight;
    int inFlightUntil = 0, plannedAt = -1, faultsPlanned = 0;
    std::optional<planner::Plan> lastPlan;
    std::vector<Pixel> lampsOut[3];  // each lamp as it looks before anything lit it
    std::string failures;

    void SetUp() override {
        E2eFixture::SetUp();
        plat::pinBootClock(21);
        tickerObserver = [this](const std::string& text, int, bool accepted) {
            for (Seen& s : wanted)
                if (accepted && text.find(s.words) != std::string::npos) {
                    if (!s.offered) {
                        s.offeredAt = gameTime;
                        s.offeredMs = plat::clockMs();
                    }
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

    // Looks at the radio strip: the line scrolling now, in its kind's colour.
    void lookAtTicker() {
        if (!tickerScrolling() || tickerCurrent() < 0) return;
        const TickerSlot& slot = tickerSlot(tickerCurrent());
        for (Seen& s : wanted)
            if (std::string(slot.text).find(s.words) != std::string::npos && slot.kind == s.kind) {
                s.onScreen = true;
                if (s.coloured || pixelsOf(tickerColour(s.kind), screenLayout().ticker) <= 150)
                    continue;  // well in view
                s.coloured = true;
                // With QV_LOOK_DIR set, the screen as the line scrolls in, for a look.
                if (const char* dir = std::getenv("QV_LOOK_DIR"))
                    headless::saveScreenPng(std::string(dir) + "/event-" + s.name + ".png");
            }
    }

    void give(const trace::Order& o, int n) {
        giving.emplace(hand::planeCalled(o.callSign), o.alt, o.heading, o.speed, o.target, hand::Way(n % 3));
        giving->act();
        if (giving->done) finishGiving();
    }
    void finishGiving() {
        if (!giving->failure.empty()) failures += giving->failure + "; ";
        giving.reset();
    }

    // Before the step of t: the controller's orders, and a fault when one is wanted.
    void plan(int t) {
        if (inFlight && t > inFlightUntil && *inFlight != Fault::Collision) {  // it did not come: try another
            inFlight.reset();
            leftAlone.clear();
        }
        if (!inFlight)
            for (const Seen& s : wanted) {
                if (!s.made || s.offered || (inFlight && *inFlight == Fault::Collision)) continue;
                const int horizon = *s.made == Fault::Lost ? 900 : 300;
                const auto p = planner::planFault(airspace, t - 1, *s.made, leftAlone, horizon);
                if (!p) continue;
                const Plane& plane = airspace.planes[size_t(p->plane)];
                queue.push_back({t, plane.callSign, p->alt, p->heading, p->speed, p->target, false});
                leftAlone = {p->plane, p->other};
                lastPlan = p;
                inFlight = s.made;
                inFlightUntil = p->when + 60;
                ++faultsPlanned;
                break;
            }
        for (const ControllerOrder& o : chooseOrders(airspace, t)) {
            if (leftAlone.count(o.plane)) continue;
            queue.push_back(
                {t, airspace.planes[size_t(o.plane)].callSign, o.alt, o.heading, o.speed, o.target, o.takeoff});
        }
    }

    // A lamp lit: most of its picture changed from its unlit look.
    bool lampLit(int lamp) const {
        const std::vector<Pixel> now = pixelsIn(lampRect(lamp));
        size_t changed = 0;
        for (size_t i = 0; i < now.size() && i < lampsOut[lamp].size(); ++i) changed += now[i] != lampsOut[lamp][i];
        return changed * 4 > now.size();
    }
    // Each event's lamp, lit within the 15 seconds after its line.
    void lookAtLamps() {
        if (lampsOut[0].empty())
            for (int k = 0; k < 3; ++k) lampsOut[k] = pixelsIn(lampRect(k));
        for (Seen& s : wanted) {
            if (s.lamp >= 0 && s.offered && !s.lampLit && gameTime <= s.offeredAt + 15) s.lampLit = lampLit(s.lamp);
            if (s.alarm && s.offered && !s.alarmHeard) {
                const std::string alarm = fileText(s.alarm);
                for (const plat::PlayedSound& played : plat::playedSounds())
                    s.alarmHeard =
                        s.alarmHeard || (played.startMs >= s.offeredMs && played.startMs <= s.offeredMs + 500 &&
                                         std::string(played.samples.begin(), played.samples.end()) == alarm);
            }
        }
    }

    // One look and one input, or a game second when there is nothing to give.
    void playOn() {
        lookAtTicker();
        if (running) lookAtLamps();
        if (!running) return headless::mouseMove(6, 6);
        if (giving) {
            giving->act();
            if (giving->done) finishGiving();
            return;
        }
        if (!queue.empty()) {
            const trace::Order o = queue.front();
            queue.pop_front();
            if (hand::planeCalled(o.callSign) >= 0 &&
                takesOrders(airspace.planes[size_t(hand::planeCalled(o.callSign))]))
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
        const bool lineWaits =
            std::any_of(wanted.begin(), wanted.end(), [](const Seen& s) { return s.offered && !s.coloured; });
        plat::advanceClock(lineWaits ? 11 : 401);
    }

    bool allSeen() const {
        return std::all_of(wanted.begin(), wanted.end(), [](const Seen& s) {
            return s.coloured && (s.lamp < 0 || s.lampLit) && (!s.alarm || s.alarmHeard);
        });
    }
};

TEST_F(PlayedShift, EachEventsRadioLineScrollsInItsColourAndItsLampLights) {
    writeOptionsFile("Resolution=3\n[Game]\nName=Robin\n");
    wanted = {
        {"landing", " is landing at ", TICKER_GOOD, std::nullopt, 0},
        {"exit", ", leaving airspace at ", TICKER_GOOD, std::nullopt, 0},
        {"missed approach", ", missed approach at ", TICKER_FAULT, Fault::MissedApproach, 1},
        {"failed exit", "- altitude too low", TICKER_FAULT, Fault::FailedExit, 1},
        {"loss", " has been lost", TICKER_FAULT, Fault::Lost, -1, "snd/yellow.snd"},
        {"near miss", ", Emergency! Near miss with ", TICKER_EMERGENCY, Fault::NearMiss, 2},
    };
    newGame(1001, "Boston");
    bool ended = false;
    repeatUntil(
        [&] {
            if (running && allSeen() && !ended) {
                ended = true;
                drive::fileMenu();  // End Game, its question answered OK
            } else if (ended) {
                if (!ui::popupMenuOpen()) return !running;
                headless::pressKey('E', 'e');
            } else {
                playOn();
            }
            return false;
        },
        150000);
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
        EXPECT_TRUE(s.lamp < 0 || s.lampLit) << s.name << ": its alert lamp did not light";
        EXPECT_TRUE(!s.alarm || s.alarmHeard) << s.name << ": " << s.alarm << " was not heard";
    }
}

// The pixels of a stored colour in a rectangle of the radar window.
int radarPixelsOf(Colour colour, Rect inRadar, const Surface* screen = nullptr) {
    const Rect& radar = screenLayout().radar;
    return pixelsOf(
        colour,
        {radar.left + inRadar.left, radar.top + inRadar.top, radar.left + inRadar.right, radar.top + inRadar.bottom}, 0,
        screen);
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PlayedShift, ACollisionByThePlayersOrderShowsCirclesTheMemoAndTheMusicAndScoresNothing) {
    writeOptionsFile("Resolution=3\n[Game]\nName=Robin\n");
    wanted = {{"collision", "\x01", 0, Fault::Collision}};  // no radio line: the ticker is cleared
    const std::string tableBefore = fileText("hiscore.dat");
    newGame(1001, "Boston");
    int orderedPlane = -1, panelOrange = 0;
    uint32_t overAt = 0, memoAt = 0;
    bool memoWhite = false, memoClosed = false;
    std::vector<int> circleRed;  // red pixels round the collision, as the circles grow
    int redBefore = -1;
    Rect ring;
    Surface lastFrame;  // the screen at the last pass before the collision
    std::vector<plat::PlayedSound> sounds;
    repeatUntil(
        [&] {
            if (memoClosed) return true;
            if (running) {
                if (lastPlan && orderedPlane < 0 && !giving && queue.empty()) {
                    orderedPlane = lastPlan->plane;
                    // The panel shows the plane it was given to: its status line in orange.
                    panelOrange =
                        pixelsOf(rgb(255, 159, 82),
                                 Rect{screenLayout().controlPanel.left + 2, screenLayout().controlPanel.top + 93,
                                      screenLayout().controlPanel.left + 167, screenLayout().controlPanel.top + 105},
                                 40);
                }
                if (orderedPlane >= 0 && gameTime + 16 >= lastPlan->when) lastFrame = headless::screenSurface();
                playOn();
                return false;
            }
            if (airspace.collidedA && redBefore < 0) {
                const RouteLeg& l = airspace.collidedA->legs[airspace.collidedA->leg];
                const int g = radarGeometry.cellPixels;
                ring = {g * l.x - 60, g * l.y - 74, g * l.x + 80, g * l.y + 66};
                redBefore = radarPixelsOf(rgb(255, 0, 0), ring, &lastFrame);
            }
            if (!overAt) overAt = plat::clockMs();
            if (pressReleaseWindow()) {
                if (!memoAt) {
                    memoAt = plat::clockMs();
                    sounds = plat::playedSounds();  // the mixer forgets them when the program ends
                }
                const Rect sheet = memoSheetRect(1024, 768);
                memoWhite = memoWhite || pixelsOf(rgb(255, 255, 255), sheet) * 2 > sheet.width() * sheet.height();
                if (plat::clockMs() - memoAt > 1500) {  // a key closes it once it has stood a second
                    headless::pressKey(wm::VK_SPACE, ' ');
                    return false;
                }
            } else if (memoAt) {
                memoClosed = true;
                return true;
            } else if (redBefore >= 0) {
                circleRed.push_back(radarPixelsOf(rgb(255, 0, 0), ring));
            }
            plat::advanceClock(50);
            return false;
        },
        60000);
    then(altF4);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(ranOut);
    EXPECT_EQ(failures, "");
    ASSERT_TRUE(lastPlan) << "no order found that collides";
    ASSERT_NE(airspace.collidedA, nullptr) << "the shift did not end in a collision";
    const int a = planner::indexIn(airspace, airspace.collidedA), b = planner::indexIn(airspace, airspace.collidedB);
    EXPECT_TRUE(a == orderedPlane || b == orderedPlane) << a << " and " << b << " collided, not " << orderedPlane;
    EXPECT_GT(panelOrange, 20) << "the control panel's status line";
    // The circles grow on the radar while the effect runs (12 of the 80 passes at least).
    ASSERT_GE(circleRed.size(), 10u);
    EXPECT_GT(*std::max_element(circleRed.begin(), circleRed.end()), redBefore + 100)
        << ::testing::PrintToString(circleRed);
    EXPECT_GT(circleRed.back(), circleRed.front());
    EXPECT_TRUE(memoWhite) << "the memo's sheet";
    EXPECT_TRUE(memoClosed);
    EXPECT_GE(memoAt - overAt, 7900u) << "the memo comes after the 8 seconds of circles";
    EXPECT_EQ(countPieces("faa.mci"), 1);
    const std::string crash = fileBytes(folder / "snd" / "collide.snd");
    ASSERT_FALSE(crash.empty());
    EXPECT_TRUE(std::any_of(
        sounds.begin(), sounds.end(),
        [&](const plat::PlayedSound& s) { return std::string(s.samples.begin(), s.samples.end()) == crash; }))
        << "the collision's sound among " << sounds.size();
    EXPECT_FALSE(sawLine("Game Over."));
    EXPECT_FALSE(tableShown || videoShown);
    EXPECT_EQ(fileText("hiscore.dat"), tableBefore) << "a collision scores nothing";
}

}  // namespace
