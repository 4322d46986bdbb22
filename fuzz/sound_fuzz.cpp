// LIBS: qv_game
// Sound files and pilot voice clips from anywhere: a .snd file is raw 8-bit samples of any
// length, so every input is played, as an effect and cut into the clips of a phrase with the
// radio noise, on the headless mixer; it must be heard for exactly its length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "media/sound.h"
#include "media/voice.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/random.h"
#include "support/util.h"

namespace {

const std::filesystem::path folder =
    std::filesystem::temp_directory_path() / ("qv-sound-fuzz-" + std::to_string(::getpid()));

void writeFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::ofstream(folder / relative, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        std::filesystem::create_directories(folder / "snd/pcm0");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        programFolder = folder.string() + "/";
        setMessageSink([](const std::string&, unsigned) { return IDOK; });
        plat::useVirtualClock(1000);
        plat::preferAudioBackend(plat::AudioBackend::Headless);
        const uint8_t click[100] = {};
        writeFile("snd/control.snd", click, sizeof click);
        writeFile("snd/set.snd", click, sizeof click);
        Effects = 1;
        Voice = 1;
        SingleSound = -1;
        return initSound();
    }();
    if (!ready) std::abort();

    // The whole input as an effect, heard for its length in samples (1 ms = 8.001 samples).
    writeFile("snd/fuzz.snd", data, size);
    stopAllSounds();
    const bool played = playSoundFile("snd/fuzz.snd");
    if (played != (size > 0)) std::abort();
    if (played && !isAnySoundPlaying()) std::abort();
    plat::advanceClock(uint32_t(size * 1000 / plat::SOUND_RATE + 2));
    if (isAnySoundPlaying()) std::abort();

    // The input cut in three: the radio noise, "roger" and "one", spoken as one phrase.
    const size_t third = size / 3;
    writeFile("snd/pnoise.snd", data, third);
    writeFile("snd/pcm0/roger.snd", data + third, third);
    writeFile("snd/pcm0/one.snd", data + 2 * third, size - 2 * third);
    VoicePhrase phrase = {};
    appendCode(phrase, '4');
    appendCode(phrase, digitCode(1));
    seedRandom(unsigned(size));
    playPhrase(phrase, 0, 1, size % 2 == 0);
    stopAllSounds();
    return 0;
}
