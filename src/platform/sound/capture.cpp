// The microphone's front: the device, the recorded utterances of the tests, or nothing.
#include "platform/sound/capture.h"

#include <deque>

#include "platform/sdl/capture_device.h"
#include "platform/windows/clock.h"

namespace plat {
namespace {

// The device form can be active while deviceHeld is false: holdMicrophone(false) closes the device
// but leaves the form as it was.
CaptureSource active = CaptureSource::Null;
CaptureSource preferred = CaptureSource::Auto;
bool deviceHeld = false;  // the device form's device is open
std::string lastError = "no recording device";
bool isTalking = false;
std::deque<std::vector<int16_t>> recorded;

}  // namespace

bool openCapture(CaptureSource source) {
    // Closing also empties the utterance queue, so samples must be queued after this call, not
    // before it.
    closeCapture();
    if (source == CaptureSource::Auto) source = preferred;
    // Still Auto here means no preference was set, so the clock decides.
    if (source == CaptureSource::Auto) source = clockIsVirtual() ? CaptureSource::Null : CaptureSource::Device;
    lastError.clear();
    if (source == CaptureSource::Device) {
        deviceHeld = capture_device::open(lastError);
        source = deviceHeld ? CaptureSource::Device : CaptureSource::Null;
    } else if (source == CaptureSource::Null) {
        lastError = "no recording device";
    }
    active = source;
    return active != CaptureSource::Null;
}

void preferCaptureSource(CaptureSource source) { preferred = source; }

bool holdMicrophone(bool hold) {
    if (active != CaptureSource::Device || hold == deviceHeld) return captureAvailable();
    if (!hold) {
        // An utterance under way is dropped: the next stopTalking finds nothing begun and returns
        // no samples.
        isTalking = false;
        capture_device::close();
        deviceHeld = false;
        return true;
    }
    deviceHeld = capture_device::open(lastError);
    // From here later calls only answer false, until openCapture chooses a source again.
    if (!deviceHeld) active = CaptureSource::Null;
    return deviceHeld;
}

void closeCapture() {
    if (active == CaptureSource::Device) capture_device::close();
    deviceHeld = false;
    active = CaptureSource::Null;
    isTalking = false;
    recorded.clear();
}

CaptureSource captureSource() { return active; }
bool captureAvailable() { return active != CaptureSource::Null; }
std::string captureError() { return lastError; }

void startTalking() {
    // With the device let go the talk key does nothing, though captureAvailable still says true.
    if (isTalking || active == CaptureSource::Null || (active == CaptureSource::Device && !deviceHeld)) return;
    isTalking = true;
    if (active == CaptureSource::Device) capture_device::start();
}

std::vector<int16_t> stopTalking() {
    if (!isTalking) return {};
    isTalking = false;
    if (active == CaptureSource::Device) return capture_device::stop();
    if (recorded.empty()) return {};
    std::vector<int16_t> out = std::move(recorded.front());
    recorded.pop_front();
    // The cap is 15 * 16000 = 240000 samples, so a queued 250000 loses its last 10000.
    if (out.size() > CAPTURE_MAX_SAMPLES) out.resize(CAPTURE_MAX_SAMPLES);
    return out;
}

bool talking() { return isTalking; }

// Utterances are taken in the order queued, one for each finished talk in the recorded form.
void queueUtterance(std::vector<int16_t> samples) { recorded.push_back(std::move(samples)); }

}  // namespace plat
