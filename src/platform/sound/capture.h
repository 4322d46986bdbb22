#pragma once
// The microphone the spoken orders are said into: 16 kHz mono 16-bit samples, recorded only
// while the controller holds the talk key, and handed over whole when it is let go. Three
// forms behind one face: the real capture device (SDL's, converted to our format by SDL on
// its own thread), the recorded form for tests (each utterance is the next of the samples
// queued, whatever the key was held for), and the null form when there is no microphone.
// Nothing here waits: starting and stopping only flip the device and take what it gathered.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// What the recogniser hears.
constexpr int CAPTURE_RATE = 16000;
// The longest utterance kept (15 s); what is said past it is dropped.
constexpr size_t CAPTURE_MAX_SAMPLES = 15 * CAPTURE_RATE;

enum class CaptureSource {
    Auto,      // none while the virtual clock runs, else the device (none if it fails)
    Device,    // the default recording device
    Recorded,  // utterances queued by queueUtterance
    Null,      // no microphone
};

// Opens the source (a second call closes the first). False, with the reason in
// captureError(), when it falls back to the null form. Called at start-up.
bool openCapture(CaptureSource source = CaptureSource::Auto);
// What Auto opens from now on (Auto again: the usual choice). Tests ask for Recorded.
void preferCaptureSource(CaptureSource source);
// Lets go of the recording device (false) while nothing may be said, so that no microphone
// is held for nothing, or takes it again (true); the source stays what it was. False when
// the device cannot be had again (the source becomes none). Other forms only answer.
bool holdMicrophone(bool hold);
// Stops and closes the source. Called at shut-down (and between tests).
void closeCapture();
// The form in use (Null before openCapture).
CaptureSource captureSource();
// True when there is something to talk into: the device or the recorded form.
bool captureAvailable();
// Why the device could not be opened ("no recording device", SDL's reason).
std::string captureError();

// Begins an utterance: what was gathered before is dropped. Does nothing while talking.
void startTalking();
// Ends the utterance and gives its samples (none when not talking or nothing was heard).
std::vector<int16_t> stopTalking();
// True between startTalking and stopTalking.
bool talking();

// The recorded form's next utterance, heard at the next stopTalking.
void queueUtterance(std::vector<int16_t> samples);

}  // namespace plat
