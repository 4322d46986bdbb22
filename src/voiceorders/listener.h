#pragma once
// The spoken orders' ear: the recogniser with the phrase book of the airport in play, and
// the worker thread the game decodes on, so that hearing never holds up the main loop.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "voiceorders/phrases.h"
#include "voiceorders/recogniser.h"

// What one utterance came to.
struct Hearing {
    std::string words;  // as recognised, "" for nothing
    double fit = 0;     // the recogniser's fit of those words (Heard::fit)
    double snr = 0;     // the words over the hiss, dB (signalToHiss)
    HeardOrder order;
};

// The least fit of an order that is taken as one, below it "say again": in hiss every
// utterance fits the bare sounds better, so the bar falls with the words' level over it.
// Set on the tuning utterances so that talk outside the orders is almost never taken.
constexpr double LEAST_FIT_IN_HISS = -15;
constexpr double FIT_PER_DB = 0.5;
// The bar keeps rising up to speech this clear: a clean order fits far better than talk
// that only starts like one (measured about 14 against 2 for flite's voice at 50 dB).
constexpr double CLEAREST_DB = 50;
double leastFit(double snr);
// How hard the ear takes out the hiss (withoutHiss).
constexpr double HISS_STRENGTH = 1;
constexpr double HISS_FLOOR = 0.1;

// The recogniser and the phrases of one airport. Used by one thread at a time.
class Listener {
public:
    // Loads the speech model; false, with the reason in why(), when it is missing.
    bool open(const std::string& modelDir = DEFAULT_MODEL_DIR);
    bool isOpen() const { return recogniser.isOpen(); }
    const std::string& why() const { return recogniser.why(); }
    // Listens for the orders of this shift: its planes' call signs (none: any call sign of
    // the game's airlines) and its airport's objects (none: no "direct").
    bool setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects);
    // Hears one utterance of 16 kHz mono samples.
    Hearing hear(const std::vector<int16_t>& samples);

private:
    Recogniser recogniser;
    PhraseBook book;
};

// A thread that owns a Listener: the main loop hands it utterances and collects what was
// heard, never waiting on it. The model loads on the thread, after start.
class ListenerThread {
public:
    ~ListenerThread();
    // Starts the thread, which loads the model from `modelDir`.
    void start(const std::string& modelDir = DEFAULT_MODEL_DIR);
    // Stops the thread, dropping what is queued; waits for the utterance being heard.
    void stop();
    // The call signs and airport of the shift in play, for the utterances queued after
    // this call.
    void setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects);
    // Queues one utterance.
    void hear(std::vector<int16_t> samples);
    // The oldest hearing that is finished, if any. Called from the main loop.
    std::optional<Hearing> take();
    // Whether the model failed to load, and why (set once the thread has tried).
    bool failed(std::string* why = nullptr);
    // Utterances queued or being heard.
    int busy();

private:
    struct Job {
        bool shift = false;
        std::vector<std::string> callSigns;
        std::vector<MapObject> objects;
        std::vector<int16_t> samples;
    };
    void run(std::string modelDir);

    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<Hearing> done;
    bool stopping = false;
    bool loadFailed = false;
    std::string failure;
    int working = 0;
};
