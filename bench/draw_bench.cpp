// LIBS: qv_platform
// The drawing operations a radar frame and the status displays are made of, at the sizes
// the game draws them (a 686 x 686 radar at 1024 x 768).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/drawing/draw.h"

using namespace plat;

namespace {

constexpr int kRadar = 686;

Surface noise(int w, int h) {
    Surface s(w, h);
    for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = Pixel(i * 2654435761u) & 0xFFFFFF;
    return s;
}

void BM_LineTo(benchmark::State& state) {
    Surface s(kRadar, kRadar);
    DrawContext dc(s);
    dc.setPen(Pen::solid(rgb(0, 255, 0)));
    int i = 0;
    for (auto _ : state) {
        // Route lines: a 200-pixel segment in a different direction each time.
        dc.moveTo(343, 343);
        dc.lineTo(343 + (i % 400) - 200, 143 + (i * 7 % 400));
        ++i;
    }
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_LineTo);

void BM_FillRect(benchmark::State& state) {
    Surface s(kRadar, kRadar);
    DrawContext dc(s);
    const int size = int(state.range(0));
    for (auto _ : state) dc.fillRect(Rect{10, 10, 10 + size, 10 + size}, rgb(0, 0, 64));
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_FillRect)->Arg(40)->Arg(kRadar);

void BM_Ellipse(benchmark::State& state) {
    // The 48-pixel mark ring with a 2-pixel pen, no fill.
    Surface s(kRadar, kRadar);
    DrawContext dc(s);
    dc.setPen(Pen::solid(rgb(255, 0, 0), 2));
    dc.setBrush(Brush::null());
    for (auto _ : state) dc.ellipse(300, 300, 348, 348);
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_Ellipse);

void BM_PolygonFill(benchmark::State& state) {
    // A plane glyph-sized arrow head and a large octagon.
    Surface s(kRadar, kRadar);
    DrawContext dc(s);
    dc.setBrush(Brush::solid(rgb(255, 255, 0)));
    const std::vector<Point> octagon = {{200, 0}, {486, 0}, {686, 200}, {686, 486}, {486, 686}, {200, 686}, {0, 486}, {0, 200}};
    for (auto _ : state) dc.polygon(octagon);
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_PolygonFill);

void BM_SweepInvert(benchmark::State& state) {
    // One sweep step: build the thin sliver, cut it with the scope, invert it.
    Surface s = noise(kRadar, kRadar);
    DrawContext dc(s);
    const Region scope = Region::ellipse({0, 0, kRadar, kRadar});
    int x = 0;
    for (auto _ : state) {
        const std::vector<Point> sweep = {{x, 0}, {x + 1, 0}, {1, kRadar}, {0, kRadar}, {x, 0}};
        dc.invertRegion(Region::polygon(sweep).intersected(scope));
        x = (x + 1) % kRadar;
    }
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_SweepInvert);

void BM_BitBlt(benchmark::State& state) {
    // The radar background copied whole (0), and the airport picture copied into the scope
    // ellipse (1).
    const Surface picture = noise(kRadar, kRadar);
    Surface s(kRadar, kRadar);
    DrawContext dc(s);
    if (state.range(0)) dc.selectClipRegion(Region::ellipse({0, 0, kRadar, kRadar}));
    for (auto _ : state) dc.bitBlt(0, 0, kRadar, kRadar, picture, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_BitBlt)->Arg(0)->Arg(1);

void BM_StretchBlt(benchmark::State& state) {
    // A 539 picture scaled up to the 686 radar.
    const Surface src = noise(539, 539);
    Surface s(kRadar, kRadar);
    DrawContext dc(s);
    for (auto _ : state) dc.stretchBlt(0, 0, kRadar, kRadar, src, 0, 0, 539, 539, SRCCOPY);
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_StretchBlt);

void BM_TransparentBlt(benchmark::State& state) {
    // The largest storm cloud: half of it is the yellow key colour.
    const Colour yellow = rgb(255, 255, 0);
    Surface cloud(200, 200, pixelOf(yellow));
    for (int y = 40; y < 160; ++y)
        for (int x = 30 + y % 20; x < 170; ++x) cloud.row(y)[x] = 0x909090;
    Surface s = noise(kRadar, kRadar);
    DrawContext dc(s);
    dc.selectClipRegion(Region::ellipse({0, 0, kRadar, kRadar}));
    for (auto _ : state) dc.transparentBlt(250, 250, cloud, yellow);
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_TransparentBlt);

void BM_TextOut(benchmark::State& state) {
    Surface s(kRadar, 60);
    DrawContext dc(s);
    dc.setFont(Font::create("Arial", -int(state.range(0))));
    dc.setBkMode(TRANSPARENT);
    dc.setTextColour(rgb(0, 255, 0));
    const std::string line = "BAW42H 270\xB0 FL120 cleared to VOR3 slowly";  // 40 characters
    for (auto _ : state) dc.textOut(4, 4, line);
    benchmark::DoNotOptimize(s.pixels.data());
}
BENCHMARK(BM_TextOut)->Arg(11)->Arg(16);

void BM_DrawTextWordBreak(benchmark::State& state) {
    Surface s(300, 300);
    DrawContext dc(s);
    dc.setFont(Font::create("MS Sans Serif", -11));
    dc.setBkMode(OPAQUE);
    const std::string para =
        "Welcome to the tower. Your shift has begun: arrivals will appear at the edge of the airspace and "
        "departures will call from the gates. Give each plane a heading, an altitude and a speed, keep them "
        "apart, and bring every one home safely before the shift ends.";
    for (auto _ : state) {
        Rect r{10, 10, 290, 290};
        benchmark::DoNotOptimize(dc.drawText(para, r, DT_WORDBREAK | DT_NOPREFIX));
    }
}
BENCHMARK(BM_DrawTextWordBreak);

}  // namespace
