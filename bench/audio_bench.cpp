// LIBS: qv_media qv_platform qv_support
// How long a control click waits before the mixer takes its first samples: the time from
// playControlClick to the first block mixed, on the real device (SDL's dummy driver when the
// machine has no sound card). The goal is under 30 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "media/sound.h"
#include "platform/sound/audio.h"
#include "support/messages.h"
#include "support/util.h"

namespace {

// A program folder with the two clicks (a 50 ms control click), and the sound system on it.
bool startSound() {
    static std::filesystem::path dir;
    if (dir.empty()) {
        dir = std::filesystem::temp_directory_path() / ("qv-audio-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "snd");
        std::vector<char> click(400, 90);
        std::ofstream(dir / "snd/control.snd", std::ios::binary).write(click.data(), 400);
        std::ofstream(dir / "snd/set.snd", std::ios::binary).write(click.data(), 400);
        programFolder = dir.string() + "/";
    }
    setMessageSink([](const std::string&, unsigned) { return IDOK; });
    if (!initSound()) return false;
    if (plat::audioBackend() == plat::AudioBackend::Device) return true;
    // No sound card here: measure through the dummy driver, which mixes in real time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return initSound() && plat::audioBackend() == plat::AudioBackend::Device;
}

void ControlClickLatency(benchmark::State& state) {
    if (!startSound()) {
        state.SkipWithError("no sound device, not even the dummy driver");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        playControlClick();
        uint64_t us = 0;
        auto start = std::chrono::steady_clock::now();
        while ((us = plat::soundStartLatencyUs(soundSystem.controlClick)) == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            std::this_thread::yield();
        }
        state.SetIterationTime(static_cast<double>(us) / 1e6);
        ms.push_back(static_cast<double>(us) / 1000.0);
        // Let it finish, so the next click starts from the top instead of carrying on.
        while (plat::soundPlaying(soundSystem.controlClick)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Land the next call at a random point of the mixer's block.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + (ms.size() * 3700) % 10000));
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["max_ms"] = ms.back();
    }
    state.counters["device_rate"] = plat::deviceFormat().rate;
    shutDownSound();
}
BENCHMARK(ControlClickLatency)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
