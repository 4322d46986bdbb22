#pragma once
// A throw-away program folder with small sound files of known bytes, the numbered messages
// caught, the options at their defaults and, unless a test says otherwise, the headless mixer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "media/sound.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "support/messages.h"
#include "support/options.h"
#include "support/random.h"
#include "support/util.h"

class MediaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("qv-media-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir / "snd");
        programFolder = dir.string() + "/";
        if (virtualTime) plat::useVirtualClock(1000);
        setMessageSink([this](const std::string& text, unsigned) {
            messages.push_back(text);
            return IDOK;
        });
        Effects = 1;
        Voice = 1;
        Music = 1;
        SingleSound = -1;
        seedRandom(1);
        writeSnd("snd/control.snd", 400, 10);
        writeSnd("snd/set.snd", 300, 20);
    }

    void TearDown() override {
        shutDownSound();
        plat::closeAudio();
        plat::preferAudioBackend(plat::AudioBackend::Auto);
        setMessageSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void writeFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A .snd of `count` samples all of `value`, so a test can tell whose samples it hears.
    void writeSnd(const std::string& rel, size_t count, uint8_t value) {
        writeFile(rel, std::vector<uint8_t>(count, value));
    }

    bool virtualTime = true;
    std::filesystem::path dir;
    std::vector<std::string> messages;
};
