#pragma once
// Orders said at test time: flite speaks the words into a WAV file, read back as the
// 16 kHz samples the recogniser hears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/airspace.h"
#include "voiceorders/phrases.h"
#include "voiceorders/wav.h"

namespace said {

// A call sign as a controller says it: "UA294H" -> "united two niner four".
inline std::string callSign(const std::string& sign) {
    static constexpr const char* DIGIT_WORDS[10] = {"zero", "one", "two", "three", "four",
                                                    "five", "six", "seven", "eight", "niner"};
    std::string s = airlineWords(sign.substr(0, 2));
    for (size_t i = 2; i < sign.size() && sign[i] != 'H'; ++i) s += std::string(" ") + DIGIT_WORDS[sign[i] - '0'];
    return s;
}

// `p` in the air at 4,000 ft heading east in heading mode, never a heavy: a plane that takes
// every kind of order but the take-off clearance.
inline Plane& flyingEast(Plane& p) {
    p.inPlay = 1;
    p.startTime = 60;
    p.state = AIRBORNE;
    p.heavy = 0;
    p.leg = 0;
    p.legCount = 1;
    p.legs[0] = RouteLeg{20, 20, 4, 90, 0, -1, 0};
    return p;
}

inline bool fliteThere() { return std::system("flite -voice kal16 -t test -o /dev/null >/dev/null 2>&1") == 0; }

// The samples of `words` said by flite's 16 kHz voice (a file in `dir` on the way).
inline std::vector<int16_t> utterance(const std::string& words, const std::filesystem::path& dir) {
    const std::string wav = (dir / "utterance.wav").string();
    const std::string say = "flite -voice kal16 -t \"" + words + "\" -o " + wav;
    EXPECT_EQ(std::system(say.c_str()), 0) << say;
    std::vector<int16_t> samples;
    std::string why;
    EXPECT_TRUE(readWav(wav, samples, why)) << why;
    return samples;
}

}  // namespace said
