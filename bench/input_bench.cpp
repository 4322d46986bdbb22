// LIBS: qv_game
// Untrusted input the game reads at start and when it loads pictures: a 100 MB options file
// (read once for all 18 keys), and a PNG claiming 60000 x 60000 and a JPEG claiming
// 30000 x 30000 pixels, which must be refused from their headers. The picture cases also
// report the memory their refusal took (peak resident growth, in KB).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/drawing/image.h"
#include "support/options.h"

namespace {

// The 100 MB file: notes of another program, then the game's section at the very end.
struct BigOptionsFile {
    std::string path;
    BigOptionsFile() {
        path = (std::filesystem::temp_directory_path() / ("qv_bench_" + std::to_string(::getpid()) + ".ini")).string();
        std::ofstream out(path, std::ios::binary);
        out << "[Notes]\n";
        const std::string line = "NoteKeyOfSomeLength=a value of about sixty characters, nothing more\n";
        for (size_t written = 0; written < 100u * 1024 * 1024; written += line.size()) out << line;
        out << "[Options]\nMusic=0\nCustomPlanes=40\nCustomSched=2400\n";
    }
    ~BigOptionsFile() { std::filesystem::remove(path); }
    size_t size() const { return size_t(std::filesystem::file_size(path)); }
};

void BM_ReadOptionsOnceFrom100MbFile(benchmark::State& state) {
    static BigOptionsFile file;
    for (auto _ : state) {
        readOptions(file.path);
        if (CustomPlanes != 40) state.SkipWithError("the options were not read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(BM_ReadOptionsOnceFrom100MbFile)->Unit(benchmark::kMillisecond);

void setBe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (24 - 8 * i));
}

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A real 256 x 256 picture whose header claims far more (with a good IHDR checksum).
std::vector<uint8_t> hugePng() {
    Surface s(256, 256);
    for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = Pixel(i * 2654435761u) & 0xFFFFFF;
    std::vector<uint8_t> png = plat::encodePng(s);
    setBe32(png, 16, 60000);
    setBe32(png, 20, 60000);
    setBe32(png, 29, crc32(png.data() + 12, 17));
    return png;
}

std::vector<uint8_t> hugeJpeg() {
    Surface s(256, 256, 0x336699);
    std::vector<uint8_t> jpg = plat::encodeJpeg(s);
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            jpg[i + 5] = uint8_t(30000 >> 8), jpg[i + 6] = uint8_t(30000 & 0xFF);
            jpg[i + 7] = uint8_t(30000 >> 8), jpg[i + 8] = uint8_t(30000 & 0xFF);
            break;
        }
    return jpg;
}

long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

void refuse(benchmark::State& state, const std::vector<uint8_t>& data, int type) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = peakKb();
    for (auto _ : state) {
        plat::RgbImage img;
        const int rc = plat::decodeImageMemory(data.data(), data.size(), type, img);
        if (rc != plat::IMAGE_ERR_TOO_LARGE) state.SkipWithError("the picture was not refused as too large");
        benchmark::DoNotOptimize(img);
    }
    state.counters["peak_growth_KB"] = double(peakKb() - before);
    state.counters["file_KB"] = double(data.size()) / 1024;
}

void BM_RefusePngClaiming60000x60000(benchmark::State& state) {
    static const std::vector<uint8_t> png = hugePng();
    refuse(state, png, plat::IMAGE_PNG);
}
BENCHMARK(BM_RefusePngClaiming60000x60000);

void BM_RefuseJpegClaiming30000x30000(benchmark::State& state) {
    static const std::vector<uint8_t> jpg = hugeJpeg();
    refuse(state, jpg, plat::IMAGE_JPEG);
}
BENCHMARK(BM_RefuseJpegClaiming30000x30000);

}  // namespace
