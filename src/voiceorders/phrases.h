#pragma once
// The controller's phrases: the words a spoken order may use, the grammar the recogniser
// listens with (made for each shift from its airlines and the airport's objects), and the
// reading of a recognised word string back into an order. Knows nothing of audio.
#include <string>
#include <vector>

#include "sim/apt_format.h"

// A field of a heard order that was not said.
constexpr int NOT_HEARD = -99;
// The heard target that means the holding pattern.
constexpr int HEARD_HOLD = -3;

// One order as the controller said it. `understood` false means the pilot answers "say
// again" and nothing is ordered.
struct HeardOrder {
    bool understood = false;
    std::string callSign;   // "UA234", "DL45H" (H when "heavy" was said)
    int callSignWords = 0;  // how many of the words the call sign took
    bool takeoff = false;   // "cleared for takeoff"
    int alt = NOT_HEARD;      // 1..10
    int heading = NOT_HEARD;  // 0..315 in steps of 45
    int speed = NOT_HEARD;    // -1 reduce, 0 normal, 1 increase
    int target = NOT_HEARD;   // -1 heading mode, an object index, or HEARD_HOLD
};

// A map object as it is spoken: its index in the airport's table and its words.
struct SpokenObject {
    int index;
    std::string words;  // "providence", "runway two two left"
};

// A call sign of the shift as it is spoken: "UA234" as "united two three four"; a heavy
// may be called with or without "heavy".
struct SpokenCallSign {
    std::string sign;   // without the H of a heavy
    std::string words;
    bool heavy = false;
};

// Everything the grammar of one shift names.
struct PhraseBook {
    // The shift's planes; empty when there is no shift (--hear alone): then any call sign
    // of the game's airlines.
    std::vector<SpokenCallSign> callSigns;
    std::vector<SpokenObject> objects;
    // Words of the grammar the pronouncing dictionary lacks, with their phones; the
    // recogniser adds them before it loads the grammar.
    std::vector<std::pair<std::string, std::string>> extraWords;
};

// Whether the pronouncing dictionary knows a word (lower case). The recogniser answers it.
using KnowsWord = bool (*)(const std::string& word, void* context);

// The phrase book for a shift's call signs ("UA234", "DL45H"; a sign of no airline of the
// game is left out) and its airport's objects: VORs by their long names (a word the
// dictionary lacks is taken from the game's own list of place names, else the short name is
// spelled out), runways as "runway" and their designator. `knows` may be null (every word
// known). Called when a shift starts and by --hear.
PhraseBook phraseBookFor(const std::vector<std::string>& callSigns, const MapObject* objects, int count,
                         KnowsWord knows, void* context);

// The grammar text (JSGF) for a phrase book: the shift's call signs and the orders.
std::string grammarFor(const PhraseBook& book);

// Talk outside the orders is told apart by how much better a loop of the language's bare
// sounds fits the utterance than the best order does. These are those sounds as words of
// the recogniser's dictionary, and the grammar of the loop.
struct Garble {
    const char* word;
    const char* phones;
};
extern const Garble GARBLE_SOUNDS[];
// The weight of each bare sound in the order grammar's talk after a call sign (JSGF's
// /weight/, against 1 for the instructions' words). Set on the tuning utterances.
constexpr const char* TALK_SOUND_WEIGHT = "0.00000001";
// The weight of a course or flight level the game does not fly, against 1 for its own. Set
// on the tuning utterances: with any more, some of the game's own courses were heard as others.
constexpr const char* UNFLOWN_WEIGHT = "0.00001";
// The weight of a call sign not in the shift, against 1 for each of the shift's. Set on the
// tuning utterances: the highest weight tried (1e-5, 1e-9, 1e-12) that cost the orders said
// into a microphone under half a point; in hiss digits are heard as others so readily that
// more weight had the shift's own planes asked again.
constexpr const char* OTHER_SIGN_WEIGHT = "0.000000000001";
extern const int GARBLE_SOUND_COUNT;
std::string garbleGrammar();

// Whether a recognised word is silence, a noise or the grammar's empty step ("<sil>",
// "[NOISE]", "+NSN+", "(NULL)"): no word of an order.
bool isFiller(const std::string& word);

// Reads a recognised word string into an order; anything that is not a whole order of
// the grammar (or is "say again") comes back not understood. Called on every hypothesis.
HeardOrder readPhrase(const std::string& words, const PhraseBook& book);

// The order in the trace's orders form without the time: "UA234 EXEC - 270 - -1",
// "QA17 TAKEOFF", a field not heard as "-", or "SAY AGAIN". Printed by --hear.
std::string orderLine(const HeardOrder& order);

// The recognised words as the radio line shows them: "u s air one two ?f ?ow ?t" ->
// "U S air one two ...", a run of bare sounds as "...", "(not heard)" for nothing.
std::string lineHeard(const std::string& words);

// The spoken words of airline `code` ("UA" -> "united"), empty for an unknown code.
std::string airlineWords(const std::string& code);
