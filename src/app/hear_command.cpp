/*
 * Runs one recorded utterance through the speech listener from the command line and prints the
 * order it yields. The arguments are parsed first, then the recording is read, then the optional
 * airport, and only then is the listener opened. A failure at any of these steps writes to
 * standard error and returns 2. The listener gets the shift's call signs and map objects before it
 * hears the samples.
 */
#include "app/hear_command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "voiceorders/listener.h"
#include "voiceorders/wav.h"

namespace {

// The screen width an airport file was made for, 0 when it is no airport file.
int fileWidth(const std::string& path) {
    AptHeader h{};
    std::ifstream in(path, std::ios::binary);
    // A file shorter than the header fails the read, so it gives 0 just as a wrong magic does.
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != APT_MAGIC) return 0;
    // Any width code other than APT_WIDTH_1024 counts as 800.
    return h.screenWidth == APT_WIDTH_1024 ? 1024 : 800;
}

// "UA234,DL45H" -> {"UA234", "DL45H"}: the call signs of a shift, as a shift would give them.
std::vector<std::string> splitCalls(const std::string& list) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= list.size()) {
        // With no comma left, find gives npos and min cuts it to the list's end. For "UA234,DL45H"
        // comma is 5, then 11; from becomes 12, past the size of 11, and the loop ends. Empty
        // pieces are skipped.
        const size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from) out.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

int usageError() {
    std::fputs("Usage: quorvan --hear FILE.wav [--airport FILE.apt] [--calls SIGN,SIGN,...]\n", stderr);
    return 2;
}

// How the model was tuned, as the words line says it.
const char* tuningWords(EarTuning tuning) {
    switch (tuning) {
        case EarTuning::None: return "";
        case EarTuning::FullBandHeavyHiss:
        case EarTuning::NarrowBandHeavyHiss: return ", tuned for heavy hiss";
        default: return ", tuned for hiss";
    }
}

}  // namespace

int hearCommand(int argc, char** argv) {
    std::string wav, apt;
    std::vector<std::string> calls;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option with no value after it, or repeated once its value is filled, falls through to
        // the usage error.
        if (a == "--hear" && i + 1 < argc && wav.empty()) wav = argv[++i];
        else if (a == "--airport" && i + 1 < argc && apt.empty()) apt = argv[++i];
        else if (a == "--calls" && i + 1 < argc && calls.empty()) calls = splitCalls(argv[++i]);
        else return usageError();
    }
    if (wav.empty()) return usageError();

    std::vector<int16_t> samples;
    std::string why;
    if (!readWav(wav, samples, why)) {
        std::fprintf(stderr, "quorvan: %s: %s\n", wav.c_str(), why.c_str());
        return 2;
    }
    std::vector<MapObject> objects;
    if (!apt.empty()) {
        Airspace place;
        place.settings.screenWidth = fileWidth(apt);
        // A width of 0 short-circuits, so loadAirport never runs on a file whose header was
        // refused.
        if (place.settings.screenWidth == 0 || !loadAirport(place, apt)) {
            std::fprintf(stderr, "quorvan: %s is no airport file the game can play\n", apt.c_str());
            return 2;
        }
        // Copied out because place ends with this block; without an airport the list stays empty.
        objects = place.objectTable;
    }
    Listener listener;
    if (!listener.open()) {
        std::fprintf(stderr, "quorvan: %s\n", listener.why().c_str());
        return 2;
    }
    listener.setShift(calls, objects);
    const Hearing heard = listener.hear(samples);
    // The words go to standard error, for tuning; the order alone to standard output.
    std::fprintf(stderr, "heard: %s (fit %.1f, instructions %.1f, worst word %.1f, %.1f dB, %s band%s)\n",
                 heard.words.c_str(), heard.fit, heard.instructionFit, heard.worstWordFit, heard.snr,
                 heard.band == VoiceBand::Narrow ? "narrow" : "full", tuningWords(heard.tuning));
    std::printf("%s\n", orderLine(heard.order).c_str());
    return 0;
}
