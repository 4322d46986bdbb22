#pragma once
// The sound system: every sound of the game except the music. Two interface clicks kept ready,
// up to twelve one-shot sounds at once (effects from .snd files and the pilots' phrases), each
// tagged with who speaks it, and the count of installed pilot voices.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/audio.h"

// How many one-shot sounds may sound at once; a further one is dropped.
constexpr int SOUND_SLOTS = 12;
// The most pilot voice folders (snd/pcm0, snd/pcm1, ...) the game uses.
constexpr int MAX_VOICES = 21;
// Speaker tag of a sound nobody speaks.
constexpr int NO_SPEAKER = -1;

// The one sample format every sound buffer of the game is made with.
struct PcmFormat {
    int formatTag = 0;       // 1: linear PCM
    int channels = 0;
    int samplesPerSec = 0;
    int avgBytesPerSec = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    int extraSize = 0;
};

class SoundSystem {
public:
    SoundSystem() = default;
    // The mixer may already be gone at exit: shutDownSound releases, the destructor does not.
    ~SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Frees every buffer and closes the device; the system is empty again.
    void release();

    bool device = false;                    // a device (or the headless mixer) is open
    plat::SoundId slots[SOUND_SLOTS] = {};  // the one-shot sounds held; 0 is a free slot
    int slotTags[SOUND_SLOTS] = {};         // speaker tag per slot; -1 for none
    plat::SoundId controlClick = 0;         // snd/control.snd, kept for the whole run
    plat::SoundId setClick = 0;             // snd/set.snd, kept for the whole run
    PcmFormat format;
};

// The game's one sound system: empty until initSound.
extern SoundSystem soundSystem;
// Installed pilot voices (0 to 21): 0 until initSound has counted them, and with no device.
extern int voiceCount;

// Opens the device, counts the voice folders and preloads the two clicks. Without a device it
// says so (message 20, or 35 when the device is held by another program) and the game runs
// silent. False only when a click file cannot be loaded: the program cannot go on. Called once
// while the main window is made, before initMusic.
bool initSound();
// Releases the device and every sound. Called at program exit.
void shutDownSound();

// Plays a copy of `length` samples as a one-shot sound tagged with `speaker` (-1: nobody). False
// when there is no device, no free slot, or the sound cannot be made; true, without playing, when
// the same speaker is still talking. Called by playSoundFile and by the pilot phrases.
bool playSoundData(const uint8_t* samples, size_t length, int speaker);
// Plays a .snd file from the program folder (read afresh each time) when Effects is on. True when
// it started. Called for the selection, collision, alarm, splash and video sounds.
bool playSoundFile(const std::string& relativePath);
// The click of a setting chosen for the selected plane; a click still sounding carries on.
void playControlClick();
// The click of an executed order; like the control click.
void playSetClick();
// The sound of a plane being selected (snd/select.snd).
bool playSelectClick();
// Stops every one-shot sound and both clicks. Called when a game starts, on a collision, when the
// splash ends and when the main window goes.
void stopAllSounds();
// True while one of the twelve one-shot sounds is heard (the clicks do not count). The splash asks.
bool isAnySoundPlaying();

// Counts the voice folders snd/pcm0, snd/pcm1, ... in the program folder up to the first missing
// number, at most 21; any entry of that name counts. Used by initSound.
int countVoiceFolders();
