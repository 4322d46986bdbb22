// Outward calls that go nowhere: for the benchmark and the fuzz target, which run the
// rules without any display. The sky stays silent, the lamps stay out, clouds are the
// designed sizes and the clock stands at 0.
#include "sim/airspace.h"
#include "sim/outward.h"

namespace outward {

bool radioHeard() { return false; }
bool postTicker(const std::string&, int) { return true; }
void playPhrase(const std::string&, int, int, bool) {}
bool lampIsOn(int) { return false; }
void setLamp(int) {}
void radarSelect(uint32_t) {}
void refreshFlightStrips() {}
void shiftOver(int, const Plane*, const Plane*) {}
void decodeAirportPicture(const uint8_t*, uint32_t) {}
void cloudPictureSize(int index, int& width, int& height) {
    const CloudSize size = designedCloudSize(index);
    width = size.width;
    height = size.height;
}
int voiceCount() { return 0; }
uint32_t clockMs() { return 0; }
void clockSkipped() {}
void clockReset() {}

}  // namespace outward
