/*
 * Stands in for the game's outward side: calls that would show or play something are appended to
 * traceWorld.calls as JSON, in the order they happen, and queries about lamps, voices and time are
 * answered from traceWorld's other fields. takeCalls drains the list, so each call is printed in
 * one array only.
 */
#include "trace_calls.h"

#include "json.h"
#include "sim/airspace.h"
#include "sim/outward.h"

TraceWorld traceWorld;

namespace {
void note(const JsonObject& call) { traceWorld.calls.push_back(call.done()); }
}  // namespace

// With nothing noted since the last take, the result is "[]", still a valid JSON value.
std::string takeCalls() {
    std::string out = "[";
    for (size_t i = 0; i < traceWorld.calls.size(); ++i) out += (i ? "," : "") + traceWorld.calls[i];
    traceWorld.calls.clear();
    return out + "]";
}

namespace outward {

// The trace prints every radio line and phrase.
bool radioHeard() { return true; }

bool postTicker(const std::string& text, int kind) {
    note(JsonObject().str("call", "ticker").str("text", text).num("kind", kind));
    return true;
}

void playPhrase(const std::string& phrase, int voice, int speakerTag, bool noise) {
    // Bytes are written as numbers, so the phrase need not be valid text; the unsigned cast makes
    // 0xE9 print as 233 even where char is signed.
    std::string bytes = "[";
    for (size_t i = 0; i < phrase.size(); ++i)
        bytes += (i ? "," : "") + std::to_string(static_cast<unsigned char>(phrase[i]));
    note(JsonObject()
             .str("call", "phrase")
             .raw("bytes", bytes + "]")
             .num("voice", voice)
             .num("speakerTag", speakerTag)
             .num("noise", noise ? 1 : 0));
}

bool lampIsOn(int lamp) { return traceWorld.lampState == lamp; }

void setLamp(int state) {
    traceWorld.lampState = state;
    note(JsonObject().str("call", "lamp").num("state", state));
}

void radarSelect(uint32_t packedPoint) {
    // x is the low 16 bits and y the high 16: 0x00500078 gives x 120, y 80.
    note(JsonObject()
             .str("call", "radarSelect")
             .num("x", long(packedPoint & 0xFFFF))
             .num("y", long(packedPoint >> 16)));
}

void refreshFlightStrips() { note(JsonObject().str("call", "refreshStrips")); }

void shiftOver(int result, const Plane* a, const Plane* b) {
    JsonObject call;
    call.str("call", "shiftOver").num("result", result);
    if (a != nullptr && b != nullptr) call.str("collidedA", a->callSign).str("collidedB", b->callSign);
    note(call);
}

void decodeAirportPicture(const uint8_t*, uint32_t) {}

void cloudPictureSize(int index, int& width, int& height) {
    const CloudSize size = designedCloudSize(index);
    width = size.width;
    height = size.height;
}

int voiceCount() { return traceWorld.voices; }
// Nothing here advances the clock, so time stands still until traceWorld.clock is set.
uint32_t clockMs() { return traceWorld.clock; }
void clockSkipped() {}
void clockReset() {}

}  // namespace outward
