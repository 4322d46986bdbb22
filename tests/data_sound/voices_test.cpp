// The pilot voice folders: snd/pcm0, pcm1, ... each with the 61 clips of the
// game's clip table, trimmed, audible, and spoken by different pilots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data_files.h"
#include "media/voice.h"

namespace {

namespace fs = std::filesystem;
using qvdata::measure;
using qvdata::readAll;

fs::path voiceFolder(int n) { return qvdata::dataDir() / "snd" / ("pcm" + std::to_string(n)); }

// Voices as the game counts them: pcm0 upwards to the first missing number.
int countedVoices() {
    int n = 0;
    while (n < 21 && fs::exists(voiceFolder(n))) ++n;
    return n;
}

TEST(PilotVoices, AtLeastTwelveWithNoFolderTheGameCannotReach) {
    int voices = countedVoices();
    EXPECT_GE(voices, 12);
    // A folder past a gap or past 21 would never be heard: the table and the data disagree.
    for (const auto& entry : fs::directory_iterator(qvdata::dataDir() / "snd")) {
        std::string name = entry.path().filename().string();
        if (name.rfind("pcm", 0) != 0) continue;
        int number = -1;
        try {
            number = std::stoi(name.substr(3));
        } catch (...) {
        }
        EXPECT_TRUE(entry.is_directory() && name == "pcm" + std::to_string(number) && number < voices)
            << name << " lies outside pcm0..pcm" << voices - 1;
    }
}

TEST(PilotVoices, EveryFolderHoldsExactlyTheClipTable) {
    std::set<std::string> wanted(std::begin(clipTable), std::end(clipTable));
    ASSERT_EQ(wanted.size(), 61u);
    for (int v = 0; v < countedVoices(); ++v) {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(voiceFolder(v))) found.insert(entry.path().filename().string());
        EXPECT_EQ(found, wanted) << voiceFolder(v);
    }
}

// Clips are joined end to end into one sentence: each must be speech, not
// silence or noise, with at most a breath of quiet at either end, and the trim
// must leave the first sound of every word whole: a clip starts from silence,
// and a voice's clips have some 30 ms of lead-in before their first sound.
TEST(PilotVoices, ClipsAreTrimmedAudibleAndUnclipped) {
    for (int v = 0; v < countedVoices(); ++v) {
        std::vector<double> leads;
        for (const char* clip : clipTable) {
            auto path = voiceFolder(v) / clip;
            auto bytes = readAll(path);
            // Quiet means within one step of silence: the radio's compressor has lifted
            // every sound of the speech above it.
            auto m = measure(bytes, 1);
            SCOPED_TRACE(path.string());
            ASSERT_GE(bytes.size(), 2u);
            EXPECT_GE(m.seconds, 0.15);
            EXPECT_LE(m.seconds, 4.0);
            EXPECT_GE(m.peak, 60);
            EXPECT_GE(m.rms, 6.0);
            EXPECT_EQ(m.railed, 0u);
            EXPECT_LE(std::abs(int(bytes[0]) - 128), 1) << "starts in the middle of a sound";
            EXPECT_LE(m.leadQuiet, 0.13);
            EXPECT_LE(m.tailQuiet, 0.25);
            leads.push_back(m.leadQuiet);
        }
        std::sort(leads.begin(), leads.end());
        EXPECT_GE(leads[leads.size() / 2], 0.025) << voiceFolder(v) << ": onsets cut short";
    }
}

// A voice setting the speech engine ignores would give two folders of one pilot.
TEST(PilotVoices, NoTwoFoldersSpeakAlike) {
    int voices = countedVoices();
    for (const char* clip : {"united.snd", "roger.snd", "seven.snd"}) {
        std::set<std::vector<std::uint8_t>> distinct;
        for (int v = 0; v < voices; ++v) distinct.insert(readAll(voiceFolder(v) / clip));
        EXPECT_EQ(int(distinct.size()), voices) << clip;
    }
}

TEST(PilotVoices, AllSoundsFitTheDownloadBudget) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(qvdata::dataDir() / "snd"))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LE(total, 25u * 1000 * 1000);
}

}  // namespace
