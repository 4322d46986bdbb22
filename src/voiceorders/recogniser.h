#pragma once
// The speech recogniser the spoken orders listen with, wrapped so that nothing else of the
// game sees its headers: loaded once with the US English model, given a grammar for each
// shift, then asked for the words of one utterance at a time. Not thread-safe: one
// recogniser is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "voiceorders/phrases.h"

// Where Debian puts the US English model.
constexpr const char* DEFAULT_MODEL_DIR = "/usr/share/pocketsphinx/model/en-us";
// The sample rate the recogniser hears: 16 kHz, 16-bit mono.
constexpr int SPEECH_RATE = 16000;

// One word of a decoding: the 10 ms frames it took and its acoustic score there, in the
// recogniser's log units.
struct HeardWord {
    std::string word;  // as the dictionary spells it: "nine(2)", "<sil>", "[NOISE]"
    int first = 0, last = 0;
    int score = 0;
};

// The band a voice came through: the whole of a microphone's, or the narrow one of a radio
// or a telephone headset (nothing above about 4 kHz).
enum class VoiceBand { Full, Narrow };
// How the model hears: as it was made, or with its sounds moved towards voices in the hiss
// of one band, light or heavy (ear_tuning.h).
enum class EarTuning { None, FullBandHiss, FullBandHeavyHiss, NarrowBandHiss, NarrowBandHeavyHiss };

// What one utterance sounded like to the recogniser.
struct Heard {
    std::string words;  // the best order of the grammar, "" for silence or nothing matched
    // How much better the order fits than a loop of bare sounds, per frame (10 ms) in the
    // recogniser's log units: low or below zero for talk that is no order.
    double fit = 0;
    // The order's words with their frames, and the loop of bare sounds' score on each frame:
    // what a part of the order is measured against.
    std::vector<HeardWord> segments;
    std::vector<double> garblePerFrame;
};

// How much better the words from the `from`th on (counting from 0, silences and noises not
// counted) fit than the bare sounds on the same frames, per frame (fit's units). 0 when no
// word is left.
double fitOfWords(const Heard& heard, size_t from);
// The fit of the word that fits worst, by itself (0 when there is none).
double worstWordFit(const Heard& heard);

class Recogniser {
public:
    Recogniser();
    ~Recogniser();
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    // Loads the model from `modelDir` (its acoustic model in en-us/ and its dictionary).
    // False, with the reason in why(), when the model or the recogniser is missing.
    bool open(const std::string& modelDir = DEFAULT_MODEL_DIR);
    bool isOpen() const;
    // Why open failed, in words for the player ("no speech model in ...").
    const std::string& why() const { return reason; }

    // Whether the dictionary knows a word; the phrase book asks it through knowsWord.
    bool knows(const std::string& word) const;
    // Listens with the grammar of `book` from now on (its extra words added first).
    bool setPhrases(const PhraseBook& book);

    // What 16 kHz mono samples sound like to the model tuned so: the best order and how well
    // it fits.
    Heard hear(const std::vector<int16_t>& samples, EarTuning tuning = EarTuning::None);

private:
    struct Engine;
    std::unique_ptr<Engine> engine;
    std::string reason;
};

// The KnowsWord of a Recogniser passed as its context.
bool knowsWord(const std::string& word, void* recogniser);
