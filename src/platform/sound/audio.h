#pragma once
// The sound mixer: one-shot sounds of unsigned 8-bit mono PCM at 8001 samples per second, each
// played, asked whether it still plays and stopped on its own. Three forms behind one face: the
// real device (SDL2_mixer channels, every sound converted once to the device's format), the
// headless form on the virtual clock (a sound lasts its length in samples, and tests can ask what
// played), and the null form when no device opens (every call answers at once, nothing sounds).
// The sound service (this folder): the mixer below, the message-box beeps (beep.h) and the
// MIDI player (music.h); the SDL backend's devices live in platform/sdl.
// Leaves out: recording, stereo placement, more than one sample format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The one sample format of every sound of the game.
constexpr int SOUND_RATE = 8001;
// Mixer channels opened: the twelve one-shot slots, the two clicks, the beep and one spare.
constexpr int MIXER_CHANNELS = 16;

enum class AudioBackend {
    Auto,      // headless while the virtual clock runs, else the device (null if it fails)
    Device,    // the real device through SDL2_mixer
    Headless,  // virtual time, silent, with a record of what played
    Null,      // no device: nothing plays
};

// How opening the device went.
enum class AudioOpen {
    Ok,
    NoDevice,    // no driver or no output device
    DeviceBusy,  // a device exists but another program holds it
};

// Opens the mixer (once; a second call closes the first). Falls back to the null form on failure.
// Called by the sound system's start-up.
AudioOpen openAudio(AudioBackend backend = AudioBackend::Auto);
// What Auto opens from now on (Auto again: the usual choice). Tests use it to run without a device.
void preferAudioBackend(AudioBackend backend);
// Releases every sound, the music and the device. Called at shut-down (and between tests).
void closeAudio();
// The form in use (Null before openAudio).
AudioBackend audioBackend();
// True when sounds can be heard or timed: the device or the headless form.
bool audioAvailable();
// Why the device could not be opened (empty when it opened).
std::string audioError();
// The device's output format, for the converters and the measures: rate, channels, bytes per frame.
struct DeviceFormat {
    int rate = 0, channels = 0, frameBytes = 0;
};
DeviceFormat deviceFormat();

// A sound held by the mixer; 0 is none.
using SoundId = int;

// Makes a sound of `length` samples (copied; converted once to the device format). Returns 0 with
// no device, for an empty sound, or when memory fails.
SoundId createSound(const uint8_t* samples, size_t length);
// Stops and frees a sound.
void destroySound(SoundId id);
// Plays a sound once, from where it was stopped, or from its start when it had played to its end
// or never played. A sound already playing carries on. False when no channel is free.
bool playSound(SoundId id);
// Stops a sound where it is; its position is kept for the next playSound.
void stopSound(SoundId id);
// True while the sound is being heard (or, headless, until its virtual time is up).
bool soundPlaying(SoundId id);
// Where the sound stands, in samples from its start (0 when it finished or never played).
size_t soundPosition(SoundId id);
// Its length in samples.
size_t soundLength(SoundId id);
// Microseconds from the last playSound to the moment the mixer first took samples of it; 0 until
// then, or under the headless and null forms. Used to measure the latency of the clicks.
uint64_t soundStartLatencyUs(SoundId id);

// The message-box beep of an icon kind (MB_ICONERROR ... MB_ICONINFORMATION, 0 the plain one) on
// the beep's own voice; silent with no device.
void playBeep(int kind);
// Plays given samples (8001 Hz unsigned 8-bit) on the beep's voice, cutting a beep still sounding.
void playBeepSamples(const std::vector<uint8_t>& samples);

// ---- Headless form: what played, for tests ----

// One start of a sound under the headless form.
struct PlayedSound {
    SoundId id = 0;
    uint32_t startMs = 0;          // virtual clock when it started
    size_t fromSample = 0;         // where in the sound it started
    std::vector<uint8_t> samples;  // the whole sound
    bool beep = false;             // played on the beep's voice
};
// Every start since openAudio or the last clearPlayedSounds, oldest first.
const std::vector<PlayedSound>& playedSounds();
void clearPlayedSounds();
// The virtual milliseconds that `samples` samples last: exactly samples * 1000 / 8001, rounded up.
uint32_t soundMs(size_t samples);

}  // namespace plat
