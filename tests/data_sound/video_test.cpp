// The celebration video: an AVI of 320 x 240 that lasts 5 to 10 s, whose
// soundtrack is as long as the picture, and which the decoder plays to the end.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <cstring>
#include <string>

#include "data_files.h"

namespace {

using qvdata::readAll;

// Assembles four bytes, lowest first: 40 01 00 00 gives 0x140, which is 320. The caller must know
// that at + 3 lies inside the buffer. The top byte is widened to unsigned before its shift,
// because as a plain int a value of 0x80 or more would reach the sign bit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
// Gives false near the end of the buffer instead of reading past it, so it can be asked at any
// offset.
bool tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* four) {
    return at + 4 <= b.size() && std::memcmp(&b[at], four, 4) == 0;
}

// Everything stays zero when the RIFF checks fail or no avih chunk is found.
struct AviHeader {
    std::uint32_t microPerFrame = 0, frames = 0, width = 0, height = 0;
    std::uint32_t videoChunks = 0;  // 00dc/00db chunks in the movi list
};

// Walks the RIFF tree: hdrl/avih for the header, movi for the frames.
AviHeader readAvi(const std::vector<std::uint8_t>& b) {
    AviHeader h;
    // The length test comes first because the later ones read bytes 0 to 11. The RIFF size leaves
    // out its own tag and size field, hence the 8.
    if (b.size() < 12 || !tag(b, 0, "RIFF") || !tag(b, 8, "AVI ") || le32(b, 4) + 8 > b.size()) return h;
    // A lambda cannot name itself, so it receives itself as the first argument. inMovi holds only
    // for the direct children of a movi list.
    auto walk = [&](auto& self, std::size_t at, std::size_t end, bool inMovi) -> void {
        while (at + 8 <= end) {
            std::uint32_t size = le32(b, at + 4);
            std::size_t body = at + 8;
            // A chunk that claims more than its list holds ends the walk of that list; what was
            // counted before it stays.
            if (body + size > end) return;
            if (tag(b, at, "LIST") && size >= 4) {
                // A list's data starts with its four-letter type, so its children begin 4 bytes
                // into the body.
                self(self, body + 4, body + size, tag(b, body, "movi"));
            } else if (tag(b, at, "avih") && size >= 40) {
                h.microPerFrame = le32(b, body);
                h.frames = le32(b, body + 16);
                h.width = le32(b, body + 32);
                h.height = le32(b, body + 36);
            } else if (inMovi && (tag(b, at, "00dc") || tag(b, at, "00db"))) {
                ++h.videoChunks;
            }
            // Chunks start on even offsets and the pad byte is not part of the size: after a body
            // of 5 bytes the next chunk is 6 further on.
            at = body + size + (size & 1);
        }
    };
    walk(walk, 12, 8 + le32(b, 4), false);
    return h;
}

TEST(CelebrationVideo, HeaderGivesTheFrameAndALengthMatchingTheSoundtrack) {
    auto avi = readAll(qvdata::dataDir() / "grf/main.avi");
    auto h = readAvi(avi);
    EXPECT_EQ(h.width, 320u);
    EXPECT_EQ(h.height, 240u);
    // Zero here means that no usable header was read.
    ASSERT_GT(h.microPerFrame, 0u);
    EXPECT_EQ(h.videoChunks, h.frames) << "frames missing from the movie list";
    double seconds = double(h.frames) * h.microPerFrame / 1e6;
    EXPECT_GE(seconds, 5.0);
    EXPECT_LE(seconds, 10.0);
    // One byte is one sample, so the file size over the rate is the length in seconds.
    double sound = double(readAll(qvdata::dataDir() / "grf/main.snd").size()) / qvdata::SAMPLE_RATE;
    EXPECT_NEAR(sound, seconds, 0.25);
}

// Decodes every frame the way the game's player does.
TEST(CelebrationVideo, DecodesEveryFrame) {
    std::string path = (qvdata::dataDir() / "grf/main.avi").string();
    AVFormatContext* format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(stream, 0);
    const AVCodecParameters* par = format->streams[stream]->codecpar;
    EXPECT_TRUE(par->codec_id == AV_CODEC_ID_MPEG4 || par->codec_id == AV_CODEC_ID_MJPEG);
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    ASSERT_NE(codec, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, par);
    ASSERT_EQ(avcodec_open2(ctx, codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int decoded = 0, errors = 0, wrongSize = 0;
    // A packet may yield no frame or several, so frames are taken until the decoder has none
    // ready. The same AVFrame serves each time.
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++decoded;
            if (frame->width != 320 || frame->height != 240) ++wrongSize;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // Packets of other streams are skipped but still released below. Draining after each
        // packet keeps the decoder ready to accept the next.
        if (packet->stream_index == stream && avcodec_send_packet(ctx, packet) < 0) ++errors;
        av_packet_unref(packet);
        drain();
    }
    // The null packet marks the end of the stream and makes the decoder hand out frames it was
    // still holding back; without it the count could fall short.
    avcodec_send_packet(ctx, nullptr);
    drain();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(wrongSize, 0);
    EXPECT_EQ(decoded, int(format->streams[stream]->nb_frames));
    // The shortest length the header test accepts is 5 s, so ten frames a second need at least 50.
    EXPECT_GE(decoded, 5 * 10) << "fewer than 10 frames a second";
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
}

}  // namespace
