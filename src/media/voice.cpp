#include "media/voice.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/shift_settings.h"
#include "media/sound.h"
#include "support/filebuffer.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/random.h"
#include "support/util.h"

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
    size_t length = strnlen(phrase, VOICE_PHRASE_SIZE - 1);
    if (length + 1 < VOICE_PHRASE_SIZE) {
        phrase[length] = code;
        phrase[length + 1] = 0;
    }
    return length;
}

namespace {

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

bool playPhrase(const char* phrase, int voice, int speaker, bool noise) {
    if (!phrase || !phrase[0] || !soundSystem.device || !Voice) return false;
    std::vector<uint8_t> block;
    if (noise) {
        FileBuffer noiseFile;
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
