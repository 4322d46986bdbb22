/*
 * Turns a phrase, a string of one-byte clip codes, into sound or into text. Small functions map
 * digits, altitudes, airlines and headings to codes, and appendCode adds a code to a phrase.
 * playPhrase then joins the phrase's clip files, after optional noise, into one sample block for
 * the sound system, or, with Voice off, posts the text that phraseCaption builds. Clip files and
 * captions sit in two tables indexed alike, by code minus FIRST_CLIP_CODE, so both must keep the
 * same order.
 */
#include "media/voice.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "app/shift_settings.h"
#include "displays/ticker.h"
#include "media/sound.h"
#include "support/filebuffer.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/random.h"
#include "support/util.h"

// The order is fixed by the code functions below: digits, altitudes, headings and airlines each
// need their clips side by side. Moving a name shifts the codes of its neighbours and needs the
// same move in clipCaptions.
const ClipTable clipTable = {
    "still.snd",     "request.snd",  "descending.snd", "climbing.snd",    "levelat.snd",  "requestair.snd",
    "requestvor.snd", "1k.snd",      "2k.snd",         "3k.snd",          "4k.snd",       "5k.snd",
    "6k.snd",        "7k.snd",       "8k.snd",         "9k.snd",          "10k.snd",      "heavy.snd",
    "repeat.snd",    "landing.snd",  "roger.snd",      "gooday.snd",      "directvor.snd", "leaving.snd",
    "mayday.snd",    "hell.snd",     "airvec.snd",     "deadahead.snd",   "one.snd",      "two.snd",
    "three.snd",     "four.snd",     "five.snd",       "six.snd",         "seven.snd",    "eight.snd",
    "nine.snd",      "turn0.snd",    "turn45.snd",     "turn90.snd",      "turn135.snd",  "turn180.snd",
    "turn225.snd",   "turn270.snd",  "turn315.snd",    "united.snd",      "delta.snd",    "northwest.snd",
    "iberia.snd",    "twa.snd",      "american.snd",   "lufthansa.snd",   "qantas.snd",   "klm.snd",
    "continental.snd", "usair.snd",  "cherokee.snd",   "pipercub.snd",    "lear.snd",     "gulfstream.snd",
    "cessna.snd",
};

// The argument must be 1 to 9, as nothing here checks it: 0 would give 59, the code of
// deadahead.snd.
char digitCode(int digit) { return static_cast<char>(digit + 59); }

char altitudeCode(int thousands) { return static_cast<char>(thousands + 38); }

char airlineCode(int airline) { return static_cast<char>(airline + 77); }

char headingCode(int degrees) {
    switch (degrees) {
    case 45: return 'F';
    case 90: return 'G';
    case 135: return 'H';
    case 180: return 'I';
    case 225: return 'J';
    case 270: return 'K';
    case 315: return 'L';
    default: return 'E';
    }
}

size_t appendCode(VoicePhrase& phrase, char code) {
    // The bound keeps the scan inside the array even when no zero is found. A result of 31 means
    // full and nothing is written; at 30 the code takes slot 30 and the zero slot 31.
    size_t length = strnlen(phrase, VOICE_PHRASE_SIZE - 1);
    if (length + 1 < VOICE_PHRASE_SIZE) {
        phrase[length] = code;
        phrase[length + 1] = 0;
    }
    return length;
}

namespace {

// What each clip says, in the clip table's order, as the player reads it.
const char* const clipCaptions[] = {
    "still waiting for departure.", "ready for departure.", "descending to", "climbing to", "with you, level at",
    "going around, request vectors for another approach.", "request vectors to the exit.", "1,000.", "2,000.",
    "3,000.", "4,000.", "5,000.", "6,000.", "7,000.", "8,000.", "9,000.", "10,000.", "heavy,", "say again,",
    "on final, landing,", "roger.", "good day.", "proceeding direct.", "leaving your airspace,", "mayday, mayday!",
    "what the hell?", "we need a vector, now!", "traffic dead ahead!", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "turning heading 360.", "turning heading 045.", "turning heading 090.", "turning heading 135.",
    "turning heading 180.", "turning heading 225.", "turning heading 270.", "turning heading 315.", "United",
    "Delta", "Northwest", "Iberia", "TWA", "American", "Lufthansa", "Qantas", "KLM", "Continental", "US Air",
    "Cherokee", "Piper Cub", "Lear jet", "Gulfstream", "Cessna",
};
// Catches a missing or extra caption at compile time, but not two captions in the wrong order.
static_assert(std::size(clipCaptions) == CLIP_COUNT);

bool isDigitClip(int code) { return code >= digitCode(1) && code <= digitCode(9); }

// Appends a file's samples to the block; false (message shown) when memory fails.
bool appendSamples(std::vector<uint8_t>& block, const FileBuffer& file) {
    try {
        block.insert(block.end(), file.bytes.begin(), file.bytes.begin() + file.size);
    } catch (const std::bad_alloc&) {
        showNumberedMessageWith(3, MB_ICONERROR, {static_cast<long>(block.size() + file.size)});
        return false;
    }
    return true;
}

}  // namespace

std::string phraseCaption(const char* phrase) {
    std::string text;
    bool lastWasDigit = false;
    for (const char* p = phrase; p && *p; ++p) {
        const int code = static_cast<unsigned char>(*p);
        // One unknown byte empties the whole caption, just as playPhrase refuses the whole phrase.
        if (code < FIRST_CLIP_CODE || code > LAST_CLIP_CODE) return {};
        const bool digit = isDigitClip(code);
        // The digits of a flight number run together; a comma ends the call sign.
        if (lastWasDigit && !digit) text += ',';
        // For United, 1, 2, roger: a space before 1, none before 2, then a comma and a space,
        // giving "United 12, roger."
        if (!text.empty() && !(lastWasDigit && digit)) text += ' ';
        text += clipCaptions[code - FIRST_CLIP_CODE];
        lastWasDigit = digit;
    }
    // Some captions, such as "heavy,", end in a comma that would dangle at the end of a phrase.
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

bool playPhrase(const char* phrase, int voice, int speaker, bool noise) {
    if (!phrase || !phrase[0]) return false;
    // Comes before the device test, so captions appear on a machine without sound too.
    if (!Voice) {
        // Quoted, in the caption colour: a pilot's words, not a tower message.
        if (std::string caption = phraseCaption(phrase); !caption.empty()) postTicker("\"" + caption + "\"", TICKER_CAPTION);
        return false;
    }
    if (!soundSystem.device) return false;
    std::vector<uint8_t> block;
    if (noise) {
        FileBuffer noiseFile;
        // The noise is read once and its samples are appended once per burst.
        if (!loadFile(noiseFile, dataPath("snd/pnoise.snd"), 0, WHOLE_FILE)) return false;
        int bursts = randomRange(1, 8);
        for (int i = 0; i < bursts; ++i) {
            if (!appendSamples(block, noiseFile)) return false;
        }
    }
    const int single = singleSoundFolder(SingleSound, voiceCount);
    const int folder = single != -1 ? single : voice;
    std::string voiceFolder = "snd/pcm" + std::to_string(folder) + "/";
    for (const char* p = phrase; *p; ++p) {
        int code = static_cast<unsigned char>(*p);
        // A byte outside the table names no clip: the phrase cannot be spoken.
        if (code < FIRST_CLIP_CODE || code > LAST_CLIP_CODE) return false;
        FileBuffer clip;
        if (!loadFile(clip, dataPath(voiceFolder + clipTable[code - FIRST_CLIP_CODE]), 0, WHOLE_FILE)) return false;
        if (!appendSamples(block, clip)) return false;
    }
    return playSoundData(block.data(), block.size(), speaker);
}
