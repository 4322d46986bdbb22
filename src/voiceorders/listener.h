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
    double instructionFit = 0;  // that of the words after the call sign
    double worstWordFit = 0;    // that of the word that fits worst
    double snr = 0;     // the words over the hiss, dB (signalToHiss)
    VoiceBand band = VoiceBand::Full;  // what the voice came through (bandOf)
    EarTuning tuning = EarTuning::None;  // how the model heard it
    HeardOrder order;
};

// The bars an order must clear to be taken, below any of them "say again". Talk outside the
// orders fits a loop of the language's bare sounds better than the grammar's best order
// does: over the whole utterance, over what follows a call sign, or in one word (a call
// sign of no plane of the shift heard as one of the shift). Every word fits the sounds
// worse in hiss, so a bar may fall with the words' level over it (signalToHiss), down to
// its value at 0 dB. Set on the tuning utterances (at 20 and 10 dB): the tightest bars
// that still hear as many of their orders as any and take none of their talk outside the
// orders said into a microphone. Above those levels the worst word's bar keeps rising, so
// that clear speech of a place the airport has not is not heard as one it has.
struct FitBar {
    double at0dB, perDb;
    double at(double snr) const;
};
constexpr FitBar WHOLE_BAR = {-16, 0};         // Heard::fit
constexpr FitBar INSTRUCTIONS_BAR = {-27, 0};  // the words after the call sign
constexpr FitBar WORST_WORD_BAR = {-60, 0.5};  // the word that fits worst
// The bars rise no further than at speech this clear.
constexpr double CLEAREST_DB = 40;

// From this level over the hiss, dB, a voice is heard with the model as it was made: its
// tuning for hiss was learnt at 20 and 10 dB and costs clear speech words (a synthesised
// voice with no hiss measures 27 dB). Under HEAVY_HISS_DB, halfway between the levels it
// was learnt at, the tuning learnt at 10 dB alone hears better.
constexpr double HISS_FREE_DB = 25;
constexpr double HEAVY_HISS_DB = 15;

// How the model is to hear a voice through `band` at `snr` dB over the hiss.
EarTuning tuningFor(VoiceBand band, double snr);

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
