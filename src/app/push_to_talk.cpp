// Push to talk: the microphone recorded while T or the middle button is held, the utterance
// handed to the ear on release, and the ear's hearings given as orders from the idle task.

#include "app/attract.h"
#include "app/game.h"
#include "app/loop.h"
#include "app/replay.h"
#include "app/spoken_orders.h"
#include "displays/ticker.h"
#include "platform/sound/capture.h"
#include "platform/windows/keys.h"
#include "voiceorders/spoken_order.h"
#include "sim/airspace.h"

int VoiceOrders = 0;

namespace {

// The recogniser's worker thread as the game's ear.
class WorkerEar : public Ear {
public:
    void start() override { thread.start(); }
    void setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects) override {
        thread.setShift(callSigns, objects);
    }
    void hear(std::vector<int16_t> samples) override {
        thread.hear(std::move(samples));
        ++given;
    }
    std::optional<Hearing> take() override {
        std::optional<Hearing> h = thread.take();
        if (h) --given;
        return h;
    }
    int busy() override { return given; }
    bool failed(std::string* why) override { return thread.failed(why); }

private:
    ListenerThread thread;
    int given = 0;  // utterances handed over and not yet taken back
};

std::unique_ptr<Ear> ear;
std::unique_ptr<Ear> nextEar;
bool earStarted = false;
// Hearings still to come from utterances of a shift that has ended: they are dropped.
int stale = 0;
// What is held down to talk: 'T' or VK_MBUTTON, 0 for nothing.
int heldBy = 0;
// How often the task looks while a talk or a decode is under way, milliseconds.
constexpr uint32_t POLL_MS = 20;

void startEar() {
    if (earStarted) return;
    if (!ear) ear = nextEar ? std::move(nextEar) : std::make_unique<WorkerEar>();
    ear->start();
    earStarted = true;
    spokenOrdersNewShift();
}

// A talk may begin only in the player's own shift, with the option on, a microphone and
// the speech model.
bool mayTalk() {
    return VoiceOrders && earStarted && running && !paused && !demoRunning() && !replayRunning() &&
           spokenOrdersUnusable().empty();
}

// What the radio line shows while the controller talks.
const char* const TALK_TAG = "TALK";

void beginTalk(int by) {
    heldBy = by;
    plat::startTalking();
    setTickerTag(TALK_TAG);
}

void endTalk() {
    heldBy = 0;
    setTickerTag("");
    std::vector<int16_t> samples = plat::stopTalking();
    if (samples.size() < SHORTEST_UTTERANCE || !ear || !running) return;
    ear->hear(std::move(samples));
}

// Sees every message of the main loop first: the talk key and button are taken here, and
// the rest goes on to the accelerators and the windows.
bool talkFilter(const wm::Message& m) {
    const bool keyT = (m.msg == wm::WM_KEYDOWN || m.msg == wm::WM_KEYUP) && m.wparam == 'T';
    const bool middle = m.msg == wm::WM_MBUTTONDOWN || m.msg == wm::WM_MBUTTONUP;
    if (!keyT && !middle) return false;
    const int by = keyT ? 'T' : wm::VK_MBUTTON;
    const bool down = m.msg == wm::WM_KEYDOWN || m.msg == wm::WM_MBUTTONDOWN;
    if (down) {
        if (heldBy) return heldBy == by;  // the key's repeats while held
        if (!mayTalk()) return false;
        beginTalk(by);
        return true;
    }
    if (heldBy != by) return false;
    endTalk();
    return true;
}

}  // namespace

void useEar(std::unique_ptr<Ear> e) { nextEar = std::move(e); }

void setUpSpokenOrders() {
    setTalkFilter(talkFilter);
    setIdleTask(IDLE_SPOKEN_ORDERS, spokenOrdersTask, spokenOrdersDue);
    // The microphone is held and the speech model loaded only while orders may be spoken.
    plat::holdMicrophone(VoiceOrders != 0);
    if (VoiceOrders && plat::captureAvailable()) startEar();
}

void shutDownSpokenOrders() {
    setTalkFilter(nullptr);
    setIdleTask(IDLE_SPOKEN_ORDERS, nullptr);
    if (heldBy) plat::stopTalking();
    heldBy = 0;
    setTickerTag("");
    ear.reset();  // the worker thread stops with it
    earStarted = false;
    stale = 0;
}

void spokenOrdersNewShift() {
    if (!earStarted) return;
    // What is still being heard was said to the shift before.
    stale = ear->busy();
    ear->setShift(shiftCallSigns(airspace), airspace.objectTable);
}

std::string spokenOrdersUnusable() {
    if (!plat::captureAvailable()) return "no microphone";
    std::string why;
    if (earStarted && ear->failed(&why)) return "no speech model";
    return {};
}

void toggleSpokenOrders() {
    if (!spokenOrdersUnusable().empty()) return;
    VoiceOrders = VoiceOrders ? 0 : 1;
    if (!VoiceOrders && heldBy) endTalk();
    if (!plat::holdMicrophone(VoiceOrders != 0)) VoiceOrders = 0;  // the device went meanwhile
    if (VoiceOrders) startEar();
}

bool talkHeld() { return heldBy != 0; }

int spokenOrdersTask() {
    // A key let go while another program had the focus sends no release.
    if (heldBy && (!wm::keyState(heldBy) || !running)) endTalk();
    if (!earStarted) return 0;
    int given = 0;
    while (std::optional<Hearing> h = ear->take()) {
        if (stale > 0) {
            --stale;
            continue;
        }
        if (!running || demoRunning() || replayRunning()) continue;
        giveSpokenOrder(h->words, h->order);
        ++given;
    }
    return given;
}

uint32_t spokenOrdersDue() {
    if (heldBy || (earStarted && ear->busy() > 0)) return POLL_MS;
    return IDLE_NEVER;
}
