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

// Everything the grammar of one shift names.
struct PhraseBook {
    std::vector<SpokenObject> objects;
    // The shift's own call signs ("UA234", "DL45H"); empty: any call sign of the airlines.
    std::vector<std::string> callSigns;
    // Words of the grammar the pronouncing dictionary lacks, with their phones; the
    // recogniser adds them before it loads the grammar.
    std::vector<std::pair<std::string, std::string>> extraWords;
};

// Whether the pronouncing dictionary knows a word (lower case). The recogniser answers it.
using KnowsWord = bool (*)(const std::string& word, void* context);

// The phrase book for an airport's objects: VORs by their long names (a word the dictionary
// lacks is taken from the game's own list of place names, else the short name is spelled
// out), runways as "runway" and their designator. `knows` may be null (every word known).
// Called when a shift starts and by --hear.
PhraseBook phraseBookFor(const MapObject* objects, int count, KnowsWord knows, void* context);

// The grammar text (JSGF) for a phrase book: the book's call signs (any call sign of the
// game's airlines when it has none), the orders, and a loop of everyday words so that talk outside the orders is heard as such.
std::string grammarFor(const PhraseBook& book);

// Reads a recognised word string into an order; anything that is not a whole order of
// the grammar (or is "say again") comes back not understood. Called on every hypothesis.
HeardOrder readPhrase(const std::string& words, const PhraseBook& book);

// The order in the trace's orders form without the time: "UA234 EXEC - 270 - -1",
// "QA17 TAKEOFF", a field not heard as "-", or "SAY AGAIN". Printed by --hear.
std::string orderLine(const HeardOrder& order);

// The spoken words of airline `code` ("UA" -> "united"), empty for an unknown code.
std::string airlineWords(const std::string& code);

// A call sign as the grammar hears it: "DL45H" -> "delta four five [heavy]" (a heavy may be
// called without it), nines also as "niner". Empty for an airline the game does not have.
std::string callSignGrammar(const std::string& callSign);
