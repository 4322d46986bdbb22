#pragma once
// Spoken orders in the game: the controller holds T (or the middle mouse button) during a
// shift and speaks; on release the utterance goes to the ear's worker thread, the main
// loop's idle task collects what was heard without ever waiting for it, and the order goes
// on the radio line and becomes the same composed order and EXEC the panel gives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/window.h"
#include "voiceorders/listener.h"

// [Options] VoiceOrders: 1 while the controller may speak orders (default 0).
extern int VoiceOrders;

// Shows `words` on the ticker in the controller's colour, then gives `order` as the panel
// would: the plane selected into the panel, each heard field composed, EXEC. An order not
// understood, or one no plane of the shift can take, gets the pilot's "say again" and gives
// nothing. Called by the main loop for each finished hearing.
void giveSpokenOrder(const std::string& words, const HeardOrder& order);

// What the game hears with: by default the recogniser's worker thread. None of its calls
// may wait for a decode.
class Ear {
public:
    virtual ~Ear() = default;
    // Starts loading the speech model (on the ear's own thread).
    virtual void start() = 0;
    // The shift's call signs and airport objects, for the utterances given after this.
    virtual void setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects) = 0;
    virtual void hear(std::vector<int16_t> samples) = 0;
    // The oldest finished hearing, if any.
    virtual std::optional<Hearing> take() = 0;
    // Utterances given and not yet taken back.
    virtual int busy() = 0;
    // True, with the reason, once the model has failed to load.
    virtual bool failed(std::string* why) = 0;
};

// The ear the game uses from the next time spoken orders start (null: the worker thread).
// Tests put in a slow one.
void useEar(std::unique_ptr<Ear> ear);

// Utterances shorter than this are a tap of the key, not speech: nothing is heard.
constexpr size_t SHORTEST_UTTERANCE = 4000;  // 0.25 s at 16 kHz

// Puts the push-to-talk filter and the polling idle task in place and, with VoiceOrders on,
// starts the ear. The microphone is opened by start-up first. Called once by start-up.
void setUpSpokenOrders();
// Stops the ear and removes the filter and the task. Called at shut-down.
void shutDownSpokenOrders();
// The new shift's call signs and the airport's objects go to the ear: called when a shift starts.
void spokenOrdersNewShift();

// Why spoken orders cannot be used now ("no microphone", "no speech model"), empty when they can.
std::string spokenOrdersUnusable();
// The Options menu item's command: VoiceOrders flipped (only while usable).
void toggleSpokenOrders();
// True between a press of the talk key or button and its release.
bool talkHeld();

// The idle task: ends a talk whose key was let go unseen and gives the finished hearings.
int spokenOrdersTask();
uint32_t spokenOrdersDue();
