/*
 * Stands in for the outside world the simulation calls through the outward namespace. Each call is
 * noted in the one global recorder, and questions are answered from fields a test can set
 * beforehand. Tests share that object, so one that reads the notes should clear them first.
 */
#include "recorder.h"

#include "sim/airspace.h"
#include "sim/outward.h"

Recorder recorder;

// Leaves radioHeard alone as well, so a test that turns it off must turn it on again.
void Recorder::clearCalls() {
    lines.clear();
    spoken.clear();
    lampChanges.clear();
    lampState = 3;
    radarSelects.clear();
    stripRefreshes = 0;
    shiftOvers.clear();
    overA = overB = nullptr;
    pictureSizes.clear();
    clockSkips = clockResets = 0;
}

namespace outward {

bool radioHeard() { return recorder.radioHeard; }

bool postTicker(const std::string& text, int kind) {
    recorder.lines.push_back({text, kind});
    return true;
}
void playPhrase(const std::string& phrase, int voice, int tag, bool noise) {
    recorder.spoken.push_back({phrase, voice, tag, noise});
}
// Answers from what setLamp last stored, so the rules see their own lamp changes.
bool lampIsOn(int lamp) { return recorder.lampState == lamp; }
void setLamp(int state) {
    recorder.lampChanges.push_back(state);
    recorder.lampState = state;
}
void radarSelect(uint32_t packed) { recorder.radarSelects.push_back(packed); }
void refreshFlightStrips() { ++recorder.stripRefreshes; }
// Keeps only the latest pair of pointers, which are valid only while those planes exist.
void shiftOver(int result, const Plane* a, const Plane* b) {
    recorder.shiftOvers.push_back(result);
    recorder.overA = a;
    recorder.overB = b;
}
void decodeAirportPicture(const uint8_t*, uint32_t size) { recorder.pictureSizes.push_back(size); }
void cloudPictureSize(int index, int& width, int& height) {
    const CloudSize size = designedCloudSize(index);
    width = size.width;
    height = size.height;
}
int voiceCount() { return recorder.voices; }
uint32_t clockMs() { return recorder.clock; }
void clockSkipped() { ++recorder.clockSkips; }
void clockReset() { ++recorder.clockResets; }

}  // namespace outward
