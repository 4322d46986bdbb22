// Helpers shared by the checks of the shipped data: where it lives, whole-file
// reads and the measures of an 8-bit sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qvdata {

constexpr int SAMPLE_RATE = 8001;

// The data folder as committed, the program folder's content.
inline std::filesystem::path dataDir() { return std::filesystem::path(QV_SOURCE_DIR) / "data"; }

// The whole file; empty when it cannot be read.
inline std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a listener would notice in unsigned 8-bit PCM (128 is silence).
struct SoundMeasure {
    double seconds = 0;
    int peak = 0;             // largest distance from 128
    double rms = 0;           // root mean square distance from 128
    double mean = 0;          // mean sample minus 128: a DC offset
    std::size_t railed = 0;   // samples at 0 or 255: clipped
    double leadQuiet = 0;     // seconds before the first sample louder than `quiet`
    double tailQuiet = 0;     // seconds after the last one
    double crossingsPerSecond = 0;  // zero crossings: a rough pitch
};

inline SoundMeasure measure(const std::vector<std::uint8_t>& s, int quiet = 4) {
    SoundMeasure m;
    if (s.empty()) return m;
    m.seconds = double(s.size()) / SAMPLE_RATE;
    double sum = 0, sq = 0;
    std::size_t first = s.size(), last = 0, crossings = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int v = int(s[i]) - 128;
        sum += v;
        sq += double(v) * v;
        if (std::abs(v) > m.peak) m.peak = std::abs(v);
        if (s[i] == 0 || s[i] == 255) ++m.railed;
        if (std::abs(v) > quiet) {
            if (first == s.size()) first = i;
            last = i;
        }
        if (i > 0 && ((s[i - 1] < 128) != (s[i] < 128))) ++crossings;
    }
    m.mean = sum / double(s.size());
    m.rms = std::sqrt(sq / double(s.size()));
    m.leadQuiet = double(first) / SAMPLE_RATE;
    m.tailQuiet = first == s.size() ? m.seconds : double(s.size() - 1 - last) / SAMPLE_RATE;
    m.crossingsPerSecond = double(crossings) / m.seconds;
    return m;
}

}  // namespace qvdata
