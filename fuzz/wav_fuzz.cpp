// LIBS: qv_voiceorders
// Recorded utterances from anywhere (`--hear FILE.wav`, the spoken-orders file of simtrace):
// the reader must refuse what it cannot hear and never read outside the file, and what it
// takes must come out at 16 kHz, the length the file's rate gives, through the ear's front end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "voiceorders/front_end.h"
#include "voiceorders/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<int16_t> samples;
    std::string why;
    if (!decodeWav(bytes, samples, why)) {
        if (why.empty() || !samples.empty()) std::abort();
        return 0;
    }
    // Half a minute of the loudest rate is the most these bytes can hold: anything longer
    // was made up.
    if (samples.size() > size * 16000 / 4000) std::abort();
    const std::vector<int16_t> steady = withoutHum(samples);
    const double snr = signalToHiss(steady);
    if (!(snr >= 0 && snr <= 60)) std::abort();
    if (levelled(steady).size() != samples.size()) std::abort();
    return 0;
}
