// LIBS: qv_voiceorders qv_sim qv_sim_null
// Hearing one spoken order of three seconds with the grammar of a Hard shift at Boston (its
// objects and 45 call signs), as the worker thread does after each push to talk. One decode
// runs on one thread; run under taskset to pin it to one core. The utterance is said by
// flite when the benchmark starts (a sentence of about three seconds, padded with silence
// to exactly 48,000 samples).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/random.h"
#include "voiceorders/listener.h"
#include "voiceorders/spoken_order.h"
#include "voiceorders/wav.h"

namespace {

constexpr size_t THREE_SECONDS = 3 * SPEECH_RATE;

void BM_HearThreeSecondOrder(benchmark::State& state) {
    Airspace shift;
    shift.settings.screenWidth = 800;
    if (!loadAirport(shift, std::string(QV_SOURCE_DIR) + "/data/apt/boston8.apt")) {
        state.SkipWithError("no Boston");
        return;
    }
    seedRandom(7);
    newShift(shift, SKILL_HARD);
    const std::vector<std::string> signs = shiftCallSigns(shift);
    const std::string sign = signs.empty() ? "UA234" : signs[0];

    const std::string wav = "/tmp/qv-spoken-bench-" + std::to_string(::getpid()) + ".wav";
    // The call sign's letters and digits spelled the way the controller says them.
    std::string words;
    for (char c : sign) {
        if (c == 'H') break;
        words += c >= '0' && c <= '9' ? std::string(" ") + c : "";
    }
    // A touch quicker than flite's own pace, so that the order fits in the three seconds.
    const std::string say = "flite -voice kal16 --setf duration_stretch=0.9 -t \"" + airlineWords(sign.substr(0, 2)) +
                            words + " turn left heading two seven zero\" -o " + wav;
    std::vector<int16_t> samples;
    std::string why;
    if (std::system(say.c_str()) != 0 || !readWav(wav, samples, why)) {
        std::remove(wav.c_str());
        state.SkipWithError("no flite");
        return;
    }
    std::remove(wav.c_str());
    const double said = double(samples.size()) / SPEECH_RATE;
    samples.resize(THREE_SECONDS, 0);

    Listener listener;
    if (!listener.open()) {
        state.SkipWithError(listener.why().c_str());
        return;
    }
    listener.setShift(signs, shift.objectTable);
    std::string heard;
    for (auto _ : state) {
        Hearing h = listener.hear(samples);
        benchmark::DoNotOptimize(h);
        heard = orderLine(h.order);
    }
    char label[64];
    std::snprintf(label, sizeof label, "%.2f s said: ", said);
    state.SetLabel(label + heard);
}
BENCHMARK(BM_HearThreeSecondOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
