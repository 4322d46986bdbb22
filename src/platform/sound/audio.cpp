// The mixer's front: sound ids over the device, the headless form on the virtual clock and the
// null form. The headless form keeps, per sound, where it started on the clock and from which
// sample, so "still playing" is pure arithmetic on the clock and a stopped sound resumes in place.
#include "platform/sound/audio.h"

#include <map>
#include <memory>
#include <new>

#include "platform/sound/beep.h"
#include "platform/windows/clock.h"
#include "platform/sound/music.h"
#include "platform/sdl/audio_device.h"

namespace plat {
namespace {

// Ids lead to records that hold either a device sound or a headless one, fixed by the form active
// when the sound is made; later calls branch on which of the two is set. openAudio closes whatever
// was open, then picks the form, and createSound refuses until the device or headless form is
// active. Headless sounds have no timer: play, stop and the queries first settle the sound against
// the clock, so its end is noticed only when somebody asks.
struct HeadlessSound {
    std::vector<uint8_t> samples;
    bool running = false;
    uint32_t startMs = 0;
    size_t fromSample = 0;
    size_t keptSample = 0;
};

struct SoundRecord {
    device::Sound* dev = nullptr;
    std::unique_ptr<HeadlessSound> virt;
};

AudioBackend active = AudioBackend::Null;
AudioBackend preferred = AudioBackend::Auto;
std::string lastError;
std::map<SoundId, SoundRecord> sounds;
SoundId nextId = 1;
SoundId beepSound = 0;
std::vector<PlayedSound> played;

// Samples a headless sound has played since it started; it ends when this reaches its length.
size_t elapsedSamples(const HeadlessSound& h) {
    // Cutting the difference to 32 bits keeps it right when the clock wraps, and the 64-bit
    // product below cannot overflow.
    uint64_t ms = static_cast<uint32_t>(clockMs() - h.startMs);
    return static_cast<size_t>(ms * SOUND_RATE / 1000);
}

// Settles a headless sound whose time is up.
void settle(HeadlessSound& h) {
    // A sound of 8001 samples resumed at 4000 has 4001 left: after 500 ms 4000 have played and it
    // still runs, after 501 ms 4008 have and it is over.
    if (h.running && h.fromSample + elapsedSamples(h) >= h.samples.size()) {
        h.running = false;
        // Zero makes the next play start from the beginning, unlike a stop, which keeps the place.
        h.keptSample = 0;
    }
}

SoundRecord* find(SoundId id) {
    auto it = sounds.find(id);
    return it == sounds.end() ? nullptr : &it->second;
}

bool playHeadless(SoundId id, HeadlessSound& h, bool beep) {
    settle(h);
    if (h.running) return true;
    h.running = true;
    h.startMs = clockMs();
    h.fromSample = h.keptSample < h.samples.size() ? h.keptSample : 0;
    h.keptSample = 0;
    // The entry copies the samples, so it stays readable after the sound is destroyed. A play that
    // finds the sound still running returns earlier and adds no entry.
    played.push_back({id, h.startMs, h.fromSample, h.samples, beep});
    return true;
}

}  // namespace

AudioOpen openAudio(AudioBackend backend) {
    closeAudio();
    // Auto is resolved twice: first to the preferred form, then, if that is Auto too, by whether
    // the clock is virtual.
    if (backend == AudioBackend::Auto) backend = preferred;
    if (backend == AudioBackend::Auto) {
        backend = clockIsVirtual() ? AudioBackend::Headless : AudioBackend::Device;
    }
    if (backend == AudioBackend::Device) {
        AudioOpen result = device::open(lastError);
        active = result == AudioOpen::Ok ? AudioBackend::Device : AudioBackend::Null;
        return result;
    }
    lastError.clear();
    active = backend;
    if (backend == AudioBackend::Null) {
        lastError = "no sound device";
        return AudioOpen::NoDevice;
    }
    return AudioOpen::Ok;
}

void preferAudioBackend(AudioBackend backend) { preferred = backend; }

void closeAudio() {
    // Stops and frees the pieces while the device is still open; it is closed only after the
    // sounds are gone too.
    releaseAllMidi();
    for (auto& [id, rec] : sounds) device::freeSound(rec.dev);
    sounds.clear();
    beepSound = 0;
    played.clear();
    if (active == AudioBackend::Device) device::close();
    active = AudioBackend::Null;
}

AudioBackend audioBackend() { return active; }

bool audioAvailable() { return active == AudioBackend::Device || active == AudioBackend::Headless; }

std::string audioError() { return lastError; }

DeviceFormat deviceFormat() {
    if (active == AudioBackend::Device) return device::format();
    if (active == AudioBackend::Headless) return {SOUND_RATE, 1, 1};
    return {};
}

SoundId createSound(const uint8_t* samples, size_t length) {
    if (!audioAvailable() || !samples || length == 0) return 0;
    SoundRecord rec;
    if (active == AudioBackend::Device) {
        rec.dev = device::makeSound(samples, length);
        if (!rec.dev) return 0;
    } else {
        rec.virt.reset(new (std::nothrow) HeadlessSound);
        if (!rec.virt) return 0;
        try {
            rec.virt->samples.assign(samples, samples + length);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    // closeAudio does not reset the counter, so an id kept from before it finds no record instead
    // of a newer sound.
    SoundId id = nextId++;
    sounds.emplace(id, std::move(rec));
    return id;
}

void destroySound(SoundId id) {
    auto it = sounds.find(id);
    if (it == sounds.end()) return;
    device::freeSound(it->second.dev);
    sounds.erase(it);
}

bool playSound(SoundId id) {
    SoundRecord* r = find(id);
    if (!r) return false;
    if (r->dev) return device::play(r->dev);
    return playHeadless(id, *r->virt, false);
}

void stopSound(SoundId id) {
    SoundRecord* r = find(id);
    if (!r) return;
    if (r->dev) {
        device::stop(r->dev);
        return;
    }
    HeadlessSound& h = *r->virt;
    settle(h);
    // A sound already stopped returns here, so a second stop does not overwrite its kept position.
    if (!h.running) return;
    h.keptSample = h.fromSample + elapsedSamples(h);
    h.running = false;
}

bool soundPlaying(SoundId id) {
    SoundRecord* r = find(id);
    if (!r) return false;
    if (r->dev) return device::playing(r->dev);
    settle(*r->virt);
    return r->virt->running;
}

size_t soundPosition(SoundId id) {
    SoundRecord* r = find(id);
    if (!r) return 0;
    if (r->dev) return device::positionSamples(r->dev);
    HeadlessSound& h = *r->virt;
    settle(h);
    return h.running ? h.fromSample + elapsedSamples(h) : h.keptSample;
}

size_t soundLength(SoundId id) {
    SoundRecord* r = find(id);
    if (!r) return 0;
    return r->dev ? device::lengthSamples(r->dev) : r->virt->samples.size();
}

uint64_t soundStartLatencyUs(SoundId id) {
    SoundRecord* r = find(id);
    return r && r->dev ? device::latencyUs(r->dev) : 0;
}

void playBeep(int kind) { playBeepSamples(wm::beepSamples(static_cast<unsigned>(kind))); }

void playBeepSamples(const std::vector<uint8_t>& samples) {
    if (!audioAvailable() || samples.empty()) return;
    // Destroying the old beep cuts it off and keeps a single beep record; an id of 0 finds nothing
    // to destroy.
    destroySound(beepSound);
    beepSound = createSound(samples.data(), samples.size());
    SoundRecord* r = find(beepSound);
    if (!r) return;
    if (r->dev) {
        device::play(r->dev, device::BEEP_CHANNEL);
    } else {
        playHeadless(beepSound, *r->virt, true);
    }
}

const std::vector<PlayedSound>& playedSounds() { return played; }

void clearPlayedSounds() { played.clear(); }

// Rounding up gives the first millisecond at which elapsedSamples reaches the count: 4001 samples
// take 500.06 ms, so 501.
uint32_t soundMs(size_t samples) {
    return static_cast<uint32_t>((static_cast<uint64_t>(samples) * 1000 + SOUND_RATE - 1) / SOUND_RATE);
}

}  // namespace plat
