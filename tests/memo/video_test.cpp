// The video player on the virtual clock: the shipped video's format, a short video's frames
// on time with its end notice, and damaged files that never crash it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

#include "avi_fixture.h"
#include "platform/sdl/video_decoder.h"
#include "platform/sdl/video_loader.h"
#include "platform/video/video.h"
#include "platform/windows/clock.h"
#include "platform/windows/window.h"

namespace {

std::vector<uint8_t> shippedVideo() {
    std::ifstream in(std::string(QV_GAME_DIR) + "/grf/main.avi", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct VideoTest : ::testing::Test {
    wm::WindowId host = 0;
    std::vector<std::pair<unsigned, intptr_t>> notices;  // (code, video id), in order
    uint32_t endMs = 0;

    void SetUp() override {
        wm::backend::resetAll();
        plat::codec::lookForVideoModuleIn(QV_GAME_DIR);
        plat::useVirtualClock(0);
        wm::initScreen(800, 600);
        wm::registerClass({"qv.videohost",
                           [this](wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) -> intptr_t {
                               if (msg == plat::MM_MCINOTIFY) {
                                   notices.emplace_back(unsigned(wp), lp);
                                   endMs = plat::clockMs();
                                   return 0;
                               }
                               return wm::defaultWindowProc(w, msg, wp, lp);
                           },
                           nullptr, false});
        host = wm::createWindow("qv.videohost", "", wm::WS_POPUP | wm::WS_VISIBLE, {0, 0, 800, 600});
    }
    void TearDown() override { wm::backend::resetAll(); }

    // Runs the messages of `ms` virtual milliseconds, one millisecond at a time.
    void runFor(uint32_t ms) {
        for (uint32_t t = 0; t < ms; ++t) {
            wm::Message m;
            while (wm::peekMessage(m)) wm::dispatchMessage(m);
            plat::advanceClock(1);
        }
    }
};

TEST_F(VideoTest, TheShippedVideoOpensWithItsOwnSizeAndRate) {
    auto bytes = shippedVideo();
    ASSERT_FALSE(bytes.empty());
    const plat::VideoId id = plat::openVideoMemory(bytes.data(), bytes.size());
    ASSERT_NE(id, 0);
    const plat::VideoInfo info = plat::videoInfo(id);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_DOUBLE_EQ(info.framesPerSecond, 20.0);
    EXPECT_EQ(info.frameCount, 160);
    plat::closeVideo(id);
}

TEST_F(VideoTest, AShortVideoShowsEachFrameInTimeAndEndsOnItsLastFrameTime) {
    // 10 frames at 5 a second: 2 seconds.
    const auto bytes = avi::makeVideo(10, 5);
    const plat::VideoId id = plat::openVideoMemory(bytes.data(), bytes.size());
    ASSERT_NE(id, 0);
    EXPECT_EQ(plat::videoInfo(id).frameCount, 10);
    const wm::WindowId own = plat::attachVideo(id, host);
    ASSERT_NE(own, 0);
    EXPECT_EQ(wm::rectInParent(own), (Rect{0, 0, 64, 48}));
    wm::showWindow(own, wm::SW_SHOW);
    wm::moveWindow(own, {100, 50, 164, 98});
    ASSERT_TRUE(plat::playVideo(id, host));
    EXPECT_EQ(plat::videoFramesShown(id), 1);  // the first frame at once
    runFor(1010);  // frames 0..5 due by 1.0 s
    EXPECT_EQ(plat::videoFramesShown(id), 6);
    // The frame on the screen is the sixth: its colour sits at the window's place.
    const Pixel p = wm::screen().at(132, 74);
    const uint32_t want = avi::frameColour(5, 10);
    EXPECT_NEAR(int(p >> 16 & 0xFF), int(want >> 16 & 0xFF), 8);
    EXPECT_NEAR(int(p & 0xFF), int(want & 0xFF), 8);
    EXPECT_TRUE(notices.empty());
    runFor(1100);
    EXPECT_EQ(plat::videoFramesShown(id), 10);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::pair<unsigned, intptr_t>{plat::MCI_NOTIFY_SUCCESSFUL, id}));
    EXPECT_NEAR(double(endMs), 2000.0, 5.0);
    EXPECT_FALSE(plat::videoPlaying(id));
    plat::closeVideo(id);
    EXPECT_FALSE(wm::isWindow(own));
    EXPECT_EQ(notices.size(), 1u);  // a finished video is not aborted again
}

TEST_F(VideoTest, ClosingAPlayingVideoTellsItWasAborted) {
    const auto bytes = avi::makeVideo(10, 5);
    const plat::VideoId id = plat::openVideoMemory(bytes.data(), bytes.size());
    plat::attachVideo(id, host);
    plat::playVideo(id, host);
    runFor(300);
    plat::closeVideo(id);
    runFor(5);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, plat::MCI_NOTIFY_ABORTED);
    EXPECT_FALSE(plat::playVideo(id, host));  // forgotten
}

// The video module is loaded from the folder given, or refused with one line on stderr saying
// why, however many videos the game then tries to open.
struct ModuleCase {
    const char* name;
    const char* put;  // what stands as the module in the folder: a file to copy, "junk", or none
    const char* said;
};

TEST_F(VideoTest, AMissingOrUnusableModuleOpensNoVideoAndSaysWhyOnce) {
    const auto bytes = shippedVideo();
    ASSERT_FALSE(bytes.empty());
    const ModuleCase cases[] = {
        {"absent", nullptr, "no "},
        {"not a library", "junk", "quorvan-video.so"},
        {"no entry", QV_UNNAMED_VIDEO_MODULE, "has no quorvan_video_module"},
        {"older", QV_OLD_VIDEO_MODULE, "is version 0, the game needs 1"},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("qv-module-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path module = folder / "quorvan-video.so";
        if (c.put && std::string(c.put) == "junk") {
            std::ofstream(module) << "not a shared object";
        } else if (c.put) {
            std::filesystem::copy_file(c.put, module);
        }
        plat::codec::lookForVideoModuleIn(folder.string());
        ::testing::internal::CaptureStderr();
        const plat::VideoId first = plat::openVideoMemory(bytes.data(), bytes.size());
        const plat::VideoId second = plat::openVideoMemory(bytes.data(), bytes.size());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
        EXPECT_NE(said.find("videos cannot be played"), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
        std::filesystem::remove_all(folder);
    }
    // The game folder's own module is taken again once it is looked for there.
    plat::codec::lookForVideoModuleIn(QV_GAME_DIR);
    const plat::VideoId id = plat::openVideoMemory(bytes.data(), bytes.size());
    EXPECT_NE(id, 0);
    plat::closeVideo(id);
}

// Run by the test below from a copy of this program laid out as an install: the module is
// found from the executable's own folder, in ../lib/quorvan/.
TEST_F(VideoTest, InAnInstallTheModuleIsFoundBesideTheExecutablesFolder) {
    if (!std::getenv("QV_INSTALLED_COPY")) GTEST_SKIP() << "run from the installed copy only";
    plat::codec::lookForVideoModuleIn("");
    const auto bytes = shippedVideo();
    const plat::VideoId id = plat::openVideoMemory(bytes.data(), bytes.size());
    EXPECT_NE(id, 0);
    EXPECT_EQ(plat::videoInfo(id).width, 320);
    plat::closeVideo(id);
}

TEST(VideoModuleLayout, AnInstalledCopyPlaysWithTheModuleInLibQuorvanAndNotWithoutIt) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::temp_directory_path() / ("qv-prefix-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    fs::copy_file("/proc/self/exe", prefix / "bin" / "memo_tests");
    fs::permissions(prefix / "bin" / "memo_tests", fs::perms::owner_all);
    const std::string run = "QV_INSTALLED_COPY=1 " + (prefix / "bin" / "memo_tests").string() +
                            " --gtest_filter=VideoTest.InAnInstallTheModuleIsFoundBesideTheExecutablesFolder"
                            " >/dev/null 2>&1";
    const int without = std::system(run.c_str());
    fs::create_directories(prefix / "lib" / "quorvan");
    fs::copy_file(fs::path(QV_GAME_DIR) / "quorvan-video.so", prefix / "lib" / "quorvan" / "quorvan-video.so");
    const int with = std::system(run.c_str());
    fs::remove_all(prefix);
    EXPECT_NE(without, 0);
    EXPECT_EQ(with, 0);
}

TEST_F(VideoTest, DamagedFilesAreRefusedOrEndWithoutACrash) {
    const auto good = shippedVideo();
    ASSERT_GT(good.size(), 4000u);
    std::mt19937 rng(7);
    std::vector<std::vector<uint8_t>> files;
    for (size_t cut : {size_t(12), size_t(200), good.size() / 3, good.size() - 7}) files.emplace_back(good.begin(), good.begin() + long(cut));
    std::vector<uint8_t> noise(20000);
    for (auto& b : noise) b = uint8_t(rng());
    files.push_back(noise);
    std::vector<uint8_t> riffNoise = noise;  // random bytes behind a real AVI header
    std::copy(good.begin(), good.begin() + 64, riffNoise.begin());
    files.push_back(riffNoise);
    std::vector<uint8_t> flipped = good;  // the middle of the frames scrambled
    for (size_t i = good.size() / 2; i < good.size() / 2 + 4000; ++i) flipped[i] = uint8_t(rng());
    files.push_back(flipped);

    int opened = 0;
    for (const auto& f : files) {
        notices.clear();
        const plat::VideoId id = plat::openVideoMemory(f.data(), f.size());
        if (!id) continue;
        ++opened;
        plat::attachVideo(id, host);
        ASSERT_TRUE(plat::playVideo(id, host));
        runFor(9000);
        EXPECT_FALSE(plat::videoPlaying(id));  // every one stops: at its end or at the damage
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].first, plat::MCI_NOTIFY_ABORTED);
        plat::closeVideo(id);
    }
    EXPECT_GE(opened, 2);  // the truncated videos with their header still open
    EXPECT_EQ(plat::openVideoMemory(noise.data(), noise.size()), 0);
    EXPECT_EQ(plat::openVideoMemory(nullptr, 0), 0);
    EXPECT_EQ(plat::openVideo("/no/such/file.avi"), 0);
}

}  // namespace

namespace {

// The scaler turning decoded frames into our pixels writes whole blocks, past the end of a
// row at some widths; the decoder leaves room after each row for all it writes.
TEST(VideoScaler, WhatItWritesPastARowStaysInTheRoomTheDecoderLeaves) {
    size_t furthest = 0;
    for (const char* format : {"yuv420p", "yuvj420p", "yuv422p", "yuvj422p", "yuv444p", "rgb24"})
        for (int w = 1; w <= 130; ++w)
            for (int h : {1, 2, 15}) {
                const size_t reach = plat::codec::scalerReachPastRows(w, h, format);
                EXPECT_LE(reach, plat::codec::SCALER_ROW_SLACK) << format << " " << w << "x" << h;
                furthest = std::max(furthest, reach);
            }
    std::printf("the scaler wrote up to %zu bytes past a row\n", furthest);
}

// Frames of widths that are no multiple of any block come out whole, every pixel in place.
TEST(VideoScaler, FramesOfAwkwardWidthsArrivePixelForPixel) {
    for (auto [w, h] : {std::pair{17, 9}, {33, 5}, {1, 1}, {250, 3}}) {
        const auto bytes = avi::makeVideo(3, 5, w, h);
        auto video = plat::codec::VideoDecoder::open(bytes.data(), bytes.size());
        ASSERT_TRUE(video) << w << "x" << h;
        Surface frame;
        bool damaged = false;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(video->nextFrame(frame, damaged)) << w << "x" << h << " frame " << i;
            ASSERT_EQ(frame.pixels.size(), size_t(w) * size_t(h));
            const uint32_t want = avi::frameColour(i, 3);
            int off = 0;
            for (Pixel p : frame.pixels)
                for (int shift : {16, 8, 0}) off += std::abs(int(p >> shift & 0xFF) - int(want >> shift & 0xFF)) > 12;
            EXPECT_EQ(off, 0) << w << "x" << h << " frame " << i;
        }
    }
}

}  // namespace
