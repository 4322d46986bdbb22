// LIBS: qv_simtrace
// Orders files for simtrace from anywhere: the reader must refuse a bad line with its number
// and never read outside its text, and orders it takes, checked against a Boston shift, must
// be given second by second without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "orders_file.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/traffic.h"
#include "support/globals.h"
#include "support/messages.h"
#include "support/random.h"
#include "trace_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Airspace loaded = [] {
        setMessageSink([](const std::string&, unsigned) { return IDOK; });
        airspace.settings.screenWidth = 800;
        airspace.settings.autoSelect = 1;
        if (!loadAirport(airspace, QV_DATA_DIR "/apt/boston8.apt")) std::abort();
        return airspace;
    }();

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<TraceOrder> orders;
    int line = 0;
    std::string why;
    if (!parseOrders(in, orders, line, why)) {
        if (why.empty() || line < 1) std::abort();
        return 0;
    }
    for (size_t i = 1; i < orders.size(); ++i)
        if (orders[i - 1].t > orders[i].t) std::abort();

    airspace = loaded;
    seedRandom(7);
    newShift(airspace, 1);
    if (findBadOrder(orders, line, why)) return 0;
    takeCalls();

    // As simtrace plays: the orders of a second before its step, up to a minute past the last.
    const int until = orders.empty() ? 0 : std::min(orders.back().t + 60, 2400);
    running = 1;
    resetClock();
    size_t next = 0;
    while (gameTime < until) {
        traceWorld.clock += 401;
        advanceGameTime();
        for (; next < orders.size() && orders[next].t <= gameTime; ++next) giveOrder(orders[next]);
        if (simulationTask() == 0) break;
        takeCalls();
    }
    running = 0;
    return 0;
}
