// LIBS: qv_game
// Replaying a logged Hard shift silently from its airport file to its end: what a resume
// costs before the shift is handed back.
#include <benchmark/benchmark.h>

#include "app/replay_log.h"
#include "sim/orders.h"
#include "sim/traffic.h"
#include "support/filebuffer.h"

namespace {

const std::string AIRPORT = std::string(QV_GAME_DIR) + "/apt/boston8.apt";

// A Hard shift with a turn ordered for some plane every minute, logged to its end.
ShiftLog loggedHardShift(unsigned seed) {
    ShiftLog log;
    log.airportFile = "boston8.apt";
    FileBuffer file(AIRPORT);
    log.checksum = airportChecksum(file.data(), file.size);
    log.skill = SKILL_HARD;
    log.voices = 21;
    log.seed = seed;
    log.controllerName = "Bench";
    silentOutward = 1;
    Airspace as = silentAirspace();
    LogError error;
    if (!startLoggedShift(as, log, AIRPORT, error)) return log;
    for (int t = 1; t < as.shiftLength + 3600; ++t) {
        if (t % 60 == 7) {
            const int i = (t / 60) % int(as.planes.size());
            Plane& p = as.planes[size_t(i)];
            LogEvent e;
            e.t = t, e.kind = LogEvent::ORDER, e.plane = i;
            e.order = composedOrder(as, p, 10, (t / 60 % 8) * 45, 0, -1);
            log.events.push_back(e);
            applyOrder(as, p, e.order);
        }
        if (runShift(as, t) == 0) {
            LogEvent e;
            e.t = t, e.kind = LogEvent::END, e.stepped = 1, e.score = as.score;
            log.events.push_back(e);
            break;
        }
    }
    silentOutward = 0;
    return log;
}

void BM_ReplayWholeHardShift(benchmark::State& state) {
    const ShiftLog log = loggedHardShift(4242);
    Airspace out;
    LogError error;
    for (auto _ : state) {
        if (!dryRunLog(log, AIRPORT, out, error)) state.SkipWithError(error.what.c_str());
        benchmark::DoNotOptimize(out.score);
    }
    state.counters["orders"] = double(log.events.size());
}
BENCHMARK(BM_ReplayWholeHardShift)->Unit(benchmark::kMillisecond);

}  // namespace
