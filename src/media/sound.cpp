#include "media/sound.h"

#include <filesystem>
#include <system_error>

#include "platform/sound/beep.h"
#include "support/filebuffer.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/util.h"

SoundSystem soundSystem;
int voiceCount = 0;

namespace {

// Loads a click file into a sound kept for the whole run; 0 when it cannot.
plat::SoundId loadClick(const char* relativePath) {
    FileBuffer file;
    if (!loadFile(file, dataPath(relativePath), 0, WHOLE_FILE)) return 0;
    return plat::createSound(file.data(), file.size);
}

// A stop keeps the click's place, so a click cut short carries on from there on the next play;
// one that had finished starts again.
void playClick(plat::SoundId click) {
    if (!soundSystem.device || !click || !Effects) return;
    if (plat::soundPlaying(click)) plat::stopSound(click);
    plat::playSound(click);
}

}  // namespace

void SoundSystem::release() {
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        plat::destroySound(slots[i]);
        slots[i] = 0;
        slotTags[i] = 0;
    }
    plat::destroySound(controlClick);
    plat::destroySound(setClick);
    controlClick = setClick = 0;
    if (device) {
        wm::setBeepPlayer(nullptr);
        plat::closeAudio();
    }
    device = false;
    format = {};
}

int countVoiceFolders() {
    int n = 0;
    std::error_code ec;
    while (n < MAX_VOICES && std::filesystem::exists(dataPath("snd/pcm" + std::to_string(n)), ec)) ++n;
    return n;
}

bool initSound() {
    soundSystem.release();
    voiceCount = 0;
    plat::AudioOpen opened = plat::openAudio();
    if (opened != plat::AudioOpen::Ok) {
        plat::closeAudio();
        showNumberedMessage(opened == plat::AudioOpen::DeviceBusy ? 35 : 20, MB_ICONWARNING);
        return true;
    }
    soundSystem.device = true;
    // Message boxes beep through the mixer from now on.
    wm::setBeepPlayer([](unsigned, const std::vector<uint8_t>& samples) { plat::playBeepSamples(samples); });
    soundSystem.format = {1, 1, plat::SOUND_RATE, plat::SOUND_RATE, 1, 8, 0};
    voiceCount = countVoiceFolders();
    soundSystem.controlClick = loadClick("snd/control.snd");
    if (!soundSystem.controlClick) return false;
    soundSystem.setClick = loadClick("snd/set.snd");
    return soundSystem.setClick != 0;
}

void shutDownSound() {
    soundSystem.release();
    voiceCount = 0;
}

bool playSoundData(const uint8_t* samples, size_t length, int speaker) {
    SoundSystem& ss = soundSystem;
    if (!ss.device) return false;
    // Finished sounds give their slots back only here, when a new one asks.
    for (int i = 0; i < SOUND_SLOTS; ++i) {
        if (ss.slots[i] && !plat::soundPlaying(ss.slots[i])) {
            plat::destroySound(ss.slots[i]);
            ss.slots[i] = 0;
            ss.slotTags[i] = 0;
        }
    }
    int slot = -1;
    for (int i = 0; i < SOUND_SLOTS && slot < 0; ++i) {
        if (!ss.slots[i]) slot = i;
    }
    if (slot < 0) return false;
    if (speaker != NO_SPEAKER) {
        for (int i = 0; i < SOUND_SLOTS; ++i) {
            // The same pilot is still talking: this one is not heard, yet nothing failed.
            if (ss.slots[i] && ss.slotTags[i] == speaker && plat::soundPlaying(ss.slots[i])) return true;
        }
    }
    ss.slots[slot] = plat::createSound(samples, length);
    if (!ss.slots[slot]) return false;
    ss.slotTags[slot] = speaker;
    return plat::playSound(ss.slots[slot]);
}

bool playSoundFile(const std::string& relativePath) {
    if (!soundSystem.device || !Effects) return false;
    FileBuffer file;
    if (!loadFile(file, dataPath(relativePath), 0, WHOLE_FILE)) return false;
    return playSoundData(file.data(), file.size, NO_SPEAKER);
}

void playControlClick() { playClick(soundSystem.controlClick); }

void playSetClick() { playClick(soundSystem.setClick); }

bool playSelectClick() { return playSoundFile("snd/select.snd"); }

void stopAllSounds() {
    if (!soundSystem.device) return;
    for (plat::SoundId s : soundSystem.slots) {
        if (s) plat::stopSound(s);
    }
    plat::stopSound(soundSystem.controlClick);
    plat::stopSound(soundSystem.setClick);
}

bool isAnySoundPlaying() {
    if (!soundSystem.device) return false;
    for (plat::SoundId s : soundSystem.slots) {
        if (s && plat::soundPlaying(s)) return true;
    }
    return false;
}
