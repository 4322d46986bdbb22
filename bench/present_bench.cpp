// LIBS: qv_platform qv_support_core
// The cost of getting the picture to a full-screen window: scaling the whole 1024 x 768 picture
// to a 1920 x 1080 desktop (an expose, a change of mode) and one changed rectangle (a tag moving).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/screen_scale.h"

namespace {

void scaleToDesktop(benchmark::State& state, Rect changed) {
    Surface game(1024, 768, 0x336699);
    display::detail::ScreenScale scale;
    scale.fit(1024, 768, 1920, 1080);
    std::vector<uint32_t> window(size_t(1920) * 1080);
    for (auto _ : state) {
        Rect r = scale.scaleInto(game, changed, window.data(), 1920 * 4);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(window.data());
    }
}

void WholePicture(benchmark::State& state) { scaleToDesktop(state, {0, 0, 1024, 768}); }
void PlaneTag(benchmark::State& state) { scaleToDesktop(state, {300, 200, 360, 230}); }
void SameSizeWholePicture(benchmark::State& state) {
    Surface game(1024, 768, 0x336699);
    display::detail::ScreenScale scale;
    scale.fit(1024, 768, 1024, 768);
    std::vector<uint32_t> window(size_t(1024) * 768);
    for (auto _ : state) {
        Rect r = scale.scaleInto(game, game.bounds(), window.data(), 1024 * 4);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(window.data());
    }
}

}  // namespace

BENCHMARK(WholePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaneTag)->Unit(benchmark::kMicrosecond);
BENCHMARK(SameSizeWholePicture)->Unit(benchmark::kMicrosecond);
