// LIBS: qv_game
// The shift log reader: any bytes are refused with a line or read into a log that writes
// back to text reading the same; with QV_REPLAY_APT set to an airport file, a log that
// reads is also played silently to its end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ShiftLog log;
    LogError error;
    if (!parseShiftLog(text, log, error)) {
        if (error.line < 1 || error.what.empty()) std::abort();
        return 0;
    }
    std::string again = shiftLogHeader(log);
    for (const LogEvent& e : log.events) again += logEventLine(e);
    ShiftLog reread;
    if (!parseShiftLog(again, reread, error) || reread.events.size() != log.events.size()) std::abort();
    if (const char* airport = std::getenv("QV_REPLAY_APT")) {
        // Only the airport named in the log would be played: point it at the one given.
        Airspace out;
        dryRunLog(log, airport, out, error);
    }
    return 0;
}
