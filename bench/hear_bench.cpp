// LIBS: qv_voiceorders qv_sim qv_sim_null
// Hearing one spoken order of three seconds on one core: the ear's filters, the orders'
// pass and the bare sounds' pass, with a shift's call signs and Boston's objects. The
// utterance is said by flite at start; without flite or the speech model it is skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sim/airport.h"
#include "sim/airspace.h"
#include "voiceorders/listener.h"
#include "voiceorders/spoken_order.h"
#include "voiceorders/wav.h"

namespace {

void BM_HearThreeSeconds(benchmark::State& state) {
    Airspace as;
    as.settings.screenWidth = 800;
    Listener listener;
    if (!loadAirport(as, std::string(QV_GAME_DIR) + "/apt/boston8.apt") || !listener.open()) {
        state.SkipWithError("no airport or no speech model");
        return;
    }
    newShift(as, SKILL_HARD);
    listener.setShift(shiftCallSigns(as), as.objectTable);
    const PhraseBook first = phraseBookFor({shiftCallSigns(as).at(0)}, nullptr, 0, nullptr, nullptr);
    const std::string wav = "/tmp/qv-hear-bench-" + std::to_string(::getpid()) + ".wav";
    const std::string say = "flite -voice kal16 -t \"" + first.callSigns.at(0).words +
                            " turn left heading two seven zero and climb and maintain eight thousand\" -o " + wav;
    std::vector<int16_t> samples;
    std::string why;
    if (std::system(say.c_str()) != 0 || !readWav(wav, samples, why)) {
        state.SkipWithError("no flite");
        return;
    }
    std::remove(wav.c_str());
    samples.resize(3 * SPEECH_RATE, 0);  // three seconds, the pause after the words included
    for (auto _ : state) benchmark::DoNotOptimize(listener.hear(samples));
}
BENCHMARK(BM_HearThreeSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
