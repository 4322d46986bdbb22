// LIBS: qv_autopilot qv_sim qv_sim_null
// The computer controller's speed: one decision in the middle of a busy Hard shift (what
// the demo and the hint key wait for), and a whole Hard shift played by it headless.
#include <benchmark/benchmark.h>

#include <string>

#include "autopilot/controller.h"
#include "autopilot/whole_shift.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/traffic.h"
#include "support/random.h"

namespace {

bool hardShift(Airspace& as, unsigned seed) {
    seedRandom(seed);
    if (!loadAirport(as, std::string(QV_SOURCE_DIR) + "/data/apt/boston8.apt")) return false;
    newShift(as, SKILL_HARD);
    return true;
}

// Decisions at every step of the busiest half hour of a Hard shift, on the shift as the
// controller itself played it up to there.
void BM_ControllerDecision(benchmark::State& state) {
    Airspace start;
    if (!hardShift(start, 7)) {
        state.SkipWithError("no airport");
        return;
    }
    for (int t = 15; t < 600; t += 15) {
        for (const ControllerOrder& o : chooseOrders(start, t)) giveOrder(start, o);
        runShift(start, t);
    }
    long decisions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Airspace as(start);
        state.ResumeTiming();
        for (int t = 600; t < 2400; t += 15) {
            const std::vector<ControllerOrder> orders = chooseOrders(as, t);
            state.PauseTiming();
            for (const ControllerOrder& o : orders) giveOrder(as, o);
            runShift(as, t);
            state.ResumeTiming();
            ++decisions;
        }
    }
    state.counters["time/decision"] =
        benchmark::Counter(double(decisions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ControllerDecision)->Unit(benchmark::kMillisecond);

// A whole Hard shift from its first step to its end, the controller deciding every step.
void BM_ControllerHardShift(benchmark::State& state) {
    Airspace start;
    if (!hardShift(start, 7)) {
        state.SkipWithError("no airport");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Airspace as(start);
        state.ResumeTiming();
        const ShiftResult r = playWholeShift(as, ShiftPlayer::Controller);
        benchmark::DoNotOptimize(r.score);
        state.counters["collided"] = r.collided ? 1 : 0;
    }
}
BENCHMARK(BM_ControllerHardShift)->Unit(benchmark::kMillisecond);

}  // namespace
