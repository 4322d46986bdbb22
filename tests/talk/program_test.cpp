// Spoken orders through the whole program: the Options item, push to talk on the key and
// the middle button giving what the panel gives, and the main loop's periods while the ear
// is still decoding.
#include "ui_main/program_fixture.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "app/new_game_command.h"
#include "app/spoken_orders.h"
#include "control/execute.h"
#include "control/orders.h"
#include "displays/ticker.h"
#include "platform/sound/capture.h"
#include "platform/windows/clock.h"
#include "radar/radar.h"
#include "sim/airspace.h"
#include "voiceorders/said.h"

namespace {

struct Line {
    std::string text;
    int kind;
    bool operator==(const Line&) const = default;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Line& l) { return out << l.kind << ":" << l.text; }

struct TalkProgramTest : ProgramFixture {
    std::vector<Line> lines;  // every line offered to the radio

    void SetUp() override {
        ProgramFixture::SetUp();
        tickerObserver = [this](const std::string& text, int kind, bool) { lines.push_back({text, kind}); };
    }
    void TearDown() override {
        tickerObserver = nullptr;
        plat::preferCaptureSource(plat::CaptureSource::Auto);
        useEar(nullptr);
        ProgramFixture::TearDown();
    }

    // A shift on Boston with its first plane in the air at 4,000 ft heading east, never a
    // heavy, and the game clock standing still.
    static Plane& startWithAPlaneFlying() {
        EXPECT_TRUE(startShiftAt("boston8.apt", SKILL_EASY));
        Plane& p = said::flyingEast(airspace.planes[0]);
        if (char* h = std::strchr(p.callSign + 2, 'H')) *h = 0;  // after the airline: CH is one
        return p;
    }
    // A step that lets real time pass for the ear while the virtual clock stands (a message
    // nobody answers keeps the wait from moving it), run again at each wait until `done`
    // holds. However slow the machine, the decode is waited for: a count of real
    // milliseconds would fail the test on a loaded machine or under the sanitisers. An ear
    // that never answers is ended by the test's own time limit.
    void waitFor(std::function<bool()> done) {
        steps.push_back([this, done] {
            if (done()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --next;
            wm::postMessage(mainWindow, wm::WM_USER + 77);
        });
    }
    std::vector<Line> linesOf(int kind) const {
        std::vector<Line> out;
        for (const Line& l : lines)
            if (l.kind == kind) out.push_back(l);
        return out;
    }
};

// An ear whose speech model could not be loaded.
class DeafEar : public Ear {
public:
    void start() override {}
    void setShift(const std::vector<std::string>&, const std::vector<MapObject>&) override {}
    void hear(std::vector<int16_t>) override { ++given; }
    std::optional<Hearing> take() override { return std::nullopt; }
    int busy() override { return given; }
    bool failed(std::string* why) override {
        if (why) *why = "no speech model in /nowhere";
        return true;
    }

private:
    int given = 0;
};

TEST_F(TalkProgramTest, TheItemSaysWhyItCannotBeChosenAndFlipsTheOptionWhenItCan) {
    const struct {
        plat::CaptureSource source;
        bool deaf;            // the speech model failed to load
        const char* options;  // the file's own
        const char* text;
        bool grayed;
        int after;  // VoiceOrders once the item was chosen
        bool talks;
    } cases[] = {
        {plat::CaptureSource::Auto, false, "", "Spoken &Orders (no microphone)", true, 0, false},  // headless: none
        {plat::CaptureSource::Recorded, false, "", "Spoken &Orders (hold T)", false, 1, true},
        {plat::CaptureSource::Recorded, true, "VoiceOrders=1\n", "Spoken &Orders (no speech model)", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::preferCaptureSource(c.source);
        useEar(c.deaf ? std::make_unique<DeafEar>() : nullptr);
        writeOptionsFile(std::string("Music=0\n") + c.options);
        next = 0;
        ranOut = false;
        ui::MenuItem item;
        bool talked = false;
        steps = {[&] {
                     item = *ui::findMenuItem(optionsMenuNow(), CMD_SPOKEN_ORDERS);
                     dispatchCommand(CMD_SPOKEN_ORDERS);
                     startWithAPlaneFlying();
                     headless::keyDown('T');
                 },
                 [&] {
                     talked = talkHeld();
                     headless::keyUp('T');
                     endShift();
                     altF4();
                 }};
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ((item.state & ui::MF_GRAYED) != 0, c.grayed);
        EXPECT_EQ(VoiceOrders, c.after);
        EXPECT_EQ(talked, c.talks);
        EXPECT_NE(optionsFileText().find("VoiceOrders=" + std::to_string(c.after) + "\n"), std::string::npos);
    }
}

// The same two orders composed in the panel and then said, one on T and one on the middle
// button: the same route, charge and read-back, after the controller's own words.
TEST_F(TalkProgramTest, PushToTalkGivesWhatThePanelGives) {
    if (!said::fliteThere()) GTEST_SKIP() << "no flite";
    if (!fs::exists(std::string(DEFAULT_MODEL_DIR) + "/en-us")) GTEST_SKIP() << "no speech model";
    plat::preferCaptureSource(plat::CaptureSource::Recorded);
    writeOptionsFile("VoiceOrders=1\nVoice=0\nMusic=0\n");  // the read-backs as captions

    const struct {
        const char* words;
        std::function<void()> panel;
        bool middle;
    } orders[] = {
        {"turn left heading two seven zero", [] { setPendingHeading(270); }, false},
        {"climb and maintain eight thousand", [] { setPendingAltitude(8); }, true},
    };
    struct Given {
        std::vector<RouteLeg> route;
        int score = 0;
        std::vector<Line> lines;
    };
    Given byPanel[2], bySpeech[2];
    Plane* plane = nullptr;
    Plane before{};
    int scoreBefore = 0, freeBefore = 0;
    auto given = [&](Given& g, size_t from) {
        g.route.assign(plane->legs, plane->legs + plane->legCount);
        g.score = airspace.score;
        g.lines.assign(lines.begin() + long(from), lines.end());
    };
    size_t mark = 0;
    bool sawTalkTag = false;
    steps.push_back([&] {
        plane = &startWithAPlaneFlying();
        before = *plane;
        scoreBefore = airspace.score = 1000;
        freeBefore = airspace.freeOrders = 0;
    });
    for (int k = 0; k < 2; ++k) {
        const auto& o = orders[k];
        steps.push_back([&, k] {
            // The panel's order, then everything put back as it was.
            *plane = before;
            airspace.score = scoreBefore;
            airspace.freeOrders = freeBefore;
            mark = lines.size();
            selectIntoPanel(plane);
            o.panel();
            executeOrders();
            given(byPanel[k], mark);
            *plane = before;
            airspace.score = scoreBefore;
            airspace.freeOrders = freeBefore;
            clearPanelPlane();
            mark = lines.size();
            plat::queueUtterance(said::utterance(said::callSign(plane->callSign) + " " + o.words, folder));
            if (o.middle) headless::mouseDown(400, 300, headless::MIDDLE);
            else headless::keyDown('T');
        });
        steps.push_back([&, k] {
            // The radio line shows the controller talking (the key's press is in by now;
            // the button's may still wait in the queue).
            if (talkHeld()) {
                EXPECT_EQ(tickerTag(), "TALK");
                sawTalkTag = true;
            }
            if (orders[k].middle) headless::mouseUp(400, 300, headless::MIDDLE);
            else headless::keyUp('T');
        });
        // The order is given once the controller's words and the read-back are on the radio.
        waitFor([&] {
            for (size_t i = mark; i < lines.size(); ++i)
                if (lines[i].kind == TICKER_CONTROLLER) return true;
            return false;
        });
        steps.push_back([&, k] {
            given(bySpeech[k], mark);
            EXPECT_EQ(tickerTag(), "");
        });
    }
    steps.push_back([] {
        endShift();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(sawTalkTag);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(orders[k].words);
        ASSERT_FALSE(byPanel[k].lines.empty());  // the panel's order was read back
        ASSERT_FALSE(bySpeech[k].lines.empty());
        EXPECT_EQ(bySpeech[k].lines.front().kind, TICKER_CONTROLLER);
        EXPECT_NE(bySpeech[k].lines.front().text.find(orders[k].words), std::string::npos)
            << bySpeech[k].lines.front().text;
        EXPECT_EQ(std::vector<Line>(bySpeech[k].lines.begin() + 1, bySpeech[k].lines.end()), byPanel[k].lines);
        ASSERT_EQ(bySpeech[k].route.size(), byPanel[k].route.size());
        EXPECT_EQ(std::memcmp(bySpeech[k].route.data(), byPanel[k].route.data(), sizeof(RouteLeg) * byPanel[k].route.size()), 0);
        EXPECT_EQ(bySpeech[k].score, byPanel[k].score);
    }
}

// An ear whose decode takes as long as the test wants: it hears only once released. No
// real-time limit of its own, which a slow run would overtake while the test still counts
// on the decode being under way; the ear lets go when it is destroyed at shut-down.
class SlowEar : public Ear {
public:
    ~SlowEar() override {
        release();
        if (worker.joinable()) worker.join();
    }
    void start() override {}
    void setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects) override {
        shiftObjects = objects.size();
        shiftSigns = callSigns;
    }
    void hear(std::vector<int16_t>) override {
        std::lock_guard<std::mutex> hold(lock);
        ++given;
        if (worker.joinable()) return;
        const std::string words = said::callSign(airspace.planes[0].callSign) + " hold";
        worker = std::thread([this, words] {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return released; });
            Hearing h;
            h.words = words;
            h.order = readPhrase(words, PhraseBook{});
            done.push_back(h);
        });
    }
    std::optional<Hearing> take() override {
        std::lock_guard<std::mutex> hold(lock);
        if (done.empty()) return std::nullopt;
        Hearing h = done.front();
        done.pop_front();
        --given;
        return h;
    }
    int busy() override {
        std::lock_guard<std::mutex> hold(lock);
        return given;
    }
    bool failed(std::string*) override { return false; }
    size_t shiftObjects = 0;  // what the last new shift gave
    std::vector<std::string> shiftSigns;
    void release() {
        {
            std::lock_guard<std::mutex> hold(lock);
            released = true;
        }
        wake.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable wake;
    std::thread worker;
    std::deque<Hearing> done;
    int given = 0;
    bool released = false;
};

TEST_F(TalkProgramTest, TheLoopKeepsItsPeriodsWhileADecodeRuns) {
    plat::preferCaptureSource(plat::CaptureSource::Recorded);
    writeOptionsFile("VoiceOrders=1\nMusic=0\nRadarSweep=1\n");
    auto owned = std::make_unique<SlowEar>();
    SlowEar* ear = owned.get();
    useEar(std::move(owned));

    constexpr int PASSES = 300;  // 3 virtual seconds in 10 ms steps
    int sweepMoves = 0, busyThroughout = 1, scrollStart = 0, scrollEnd = 0;
    uint32_t longestSweepGap = 0;
    int sweepWas = 0;
    bool toldTheShift = false;
    steps.push_back([&] {
        startWithAPlaneFlying();
        toldTheShift = ear->shiftObjects == size_t(airspace.objectCount) && !airspace.planes.empty() &&
                       ear->shiftSigns.size() == airspace.planes.size() &&
                       ear->shiftSigns.back() == airspace.planes.back().callSign;
        clearTicker();
        postTicker("A long line that scrolls all the while the controller's words are being heard", TICKER_INFO);
        plat::queueUtterance(std::vector<int16_t>(SHORTEST_UTTERANCE * 4, 100));
        headless::keyDown('T');
    });
    steps.push_back([&] { headless::keyUp('T'); });
    steps.push_back([&] {
        scrollStart = tickerScrollX();
        sweepWas = sweepX * 10000 + sweepY;
    });
    for (int i = 0; i < PASSES; ++i)
        steps.push_back([&] {
            const int sweep = sweepX * 10000 + sweepY;
            sweepMoves += sweep != sweepWas;
            sweepWas = sweep;
            longestSweepGap = std::max(longestSweepGap, plat::clockMs() - lastSweepTick);
            busyThroughout &= ear->busy() == 1;
            plat::advanceClock(10);
        });
    steps.push_back([&] {
        scrollEnd = tickerScrollX();
        ear->release();
    });
    bool holds = false;
    waitFor([&] {
        const Plane& p = airspace.planes[0];
        return holds = p.legs[p.leg].hold == 1;
    });
    steps.push_back([] {
        endShift();
        altF4();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(toldTheShift);  // the new shift's places and call signs went to the ear
    EXPECT_TRUE(busyThroughout);  // the decode was under way all the while
    EXPECT_GE(sweepMoves, PASSES - 5);
    EXPECT_LE(longestSweepGap, 16u);
    EXPECT_GE(scrollStart - scrollEnd, PASSES / 2 - 5);  // a pixel every 13 ms, looked at every 10
    // Once heard, the order was given: the plane holds.
    std::string heard;
    for (const Line& l : lines) heard += l.text + " / ";
    EXPECT_TRUE(holds) << heard;
    EXPECT_EQ(linesOf(TICKER_CONTROLLER).size(), 1u);
    EXPECT_FALSE(ranOut);
}

}  // namespace
