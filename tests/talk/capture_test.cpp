// The microphone service: no source, the recorded utterances of the tests, and the real
// SDL device fed by SDL's file-reading driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sound/capture.h"
#include "platform/windows/clock.h"

namespace {

struct CaptureTest : ::testing::Test {
    void TearDown() override {
        plat::closeCapture();
        plat::preferCaptureSource(plat::CaptureSource::Auto);
    }
};

TEST_F(CaptureTest, WithoutAMicrophoneNothingIsRecorded) {
    plat::useVirtualClock();  // the headless backend's clock: Auto opens no device
    EXPECT_FALSE(plat::openCapture());
    EXPECT_EQ(plat::captureSource(), plat::CaptureSource::Null);
    EXPECT_FALSE(plat::captureAvailable());
    EXPECT_FALSE(plat::captureError().empty());
    plat::queueUtterance(std::vector<int16_t>(100, 7));
    plat::startTalking();
    EXPECT_FALSE(plat::talking());
    EXPECT_TRUE(plat::stopTalking().empty());
}

TEST_F(CaptureTest, EachTalkHearsTheNextRecordedUtterance) {
    plat::preferCaptureSource(plat::CaptureSource::Recorded);
    ASSERT_TRUE(plat::openCapture());
    EXPECT_TRUE(plat::captureAvailable());
    plat::queueUtterance(std::vector<int16_t>(10, 1));
    plat::queueUtterance(std::vector<int16_t>(plat::CAPTURE_MAX_SAMPLES + 50, 2));

    EXPECT_TRUE(plat::stopTalking().empty());  // no talk begun: nothing is taken
    plat::startTalking();
    plat::startTalking();  // a repeat of the key while held
    EXPECT_TRUE(plat::talking());
    EXPECT_EQ(plat::stopTalking(), std::vector<int16_t>(10, 1));
    EXPECT_FALSE(plat::talking());

    plat::startTalking();
    const std::vector<int16_t> long_ = plat::stopTalking();
    EXPECT_EQ(long_.size(), plat::CAPTURE_MAX_SAMPLES);  // cut at the longest kept
    plat::startTalking();
    EXPECT_TRUE(plat::stopTalking().empty());  // the queue has run out

    // Closing drops what was still queued.
    plat::queueUtterance(std::vector<int16_t>(10, 3));
    plat::closeCapture();
    ASSERT_TRUE(plat::openCapture(plat::CaptureSource::Recorded));
    plat::startTalking();
    EXPECT_TRUE(plat::stopTalking().empty());
}

// SDL's disk driver reads a "microphone" from a raw file at the device's pace: the samples
// must come through in order, none lost or doubled, and in our format.
TEST_F(CaptureTest, TheDeviceGivesTheMicrophonesSamplesInOrder) {
    const std::string raw = "/tmp/qv-capture-" + std::to_string(::getpid()) + ".raw";
    std::vector<int16_t> ramp(plat::CAPTURE_RATE);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i);
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(ramp.data()), std::streamsize(ramp.size() * 2));
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", raw.c_str(), 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (!plat::openCapture(plat::CaptureSource::Device)) {
        std::remove(raw.c_str());
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        GTEST_SKIP() << plat::captureError();
    }
    EXPECT_EQ(plat::captureSource(), plat::CaptureSource::Device);
    // Let go of while spoken orders are off: it stays the source but records nothing.
    ASSERT_TRUE(plat::holdMicrophone(false));
    EXPECT_TRUE(plat::captureAvailable());
    plat::startTalking();
    EXPECT_FALSE(plat::talking());
    ASSERT_TRUE(plat::holdMicrophone(true));
    plat::startTalking();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::vector<int16_t> heard = plat::stopTalking();
    std::remove(raw.c_str());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // as the other tests run
    ASSERT_GE(heard.size(), 2048u);
    ASSERT_LE(heard.size(), ramp.size());
    for (size_t k = 1; k < heard.size(); ++k) ASSERT_EQ(heard[k], heard[0] + int(k)) << "sample " << k;
}

// SDL's dummy driver "records" silence for ever: it is no microphone.
TEST_F(CaptureTest, TheDummyDriverIsNoMicrophone) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(plat::openCapture(plat::CaptureSource::Device));
    EXPECT_FALSE(plat::captureAvailable());
    EXPECT_EQ(plat::captureError(), "no recording device");
}

}  // namespace
