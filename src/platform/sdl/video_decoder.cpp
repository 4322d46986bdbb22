// The video decoder of platform/sdl/video_decoder.h.
// Implements: the AVI demuxer of libavformat over a memory buffer of our own (no file is
// opened by FFmpeg, no other container is probed), the first video stream decoded with
// libavcodec on one thread, and every frame scaled by one libswscale context into 0x00RRGGBB.
// Leaves out: audio streams (the soundtrack is a sound file of its own), seeking, frames that
// change size or format mid-stream (taken as damage).
#include "platform/sdl/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace plat::codec {

namespace {

constexpr int MAX_SIDE = 4096;
constexpr double MAX_RATE = 240;
constexpr int IO_BUFFER = 4096;
// Packets read in search of one frame before the stream counts as damaged.
constexpr int MAX_PACKETS_PER_FRAME = 4096;

// The whole file in memory, read by the demuxer through our callbacks.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

int readPacket(void* opaque, uint8_t* buf, int size) {
    auto* f = static_cast<MemoryFile*>(opaque);
    const size_t left = f->bytes.size() - f->pos;
    if (left == 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buf, f->bytes.data() + f->pos, n);
    f->pos += n;
    return static_cast<int>(n);
}

int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(opaque);
    const int64_t size = static_cast<int64_t>(f->bytes.size());
    if (whence == AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<int64_t>(f->pos); break;
        case SEEK_END: base = size; break;
        default: return -1;
    }
    if (offset > size || offset < -size) return -1;
    const int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    f->pos = static_cast<size_t>(to);
    return to;
}

}  // namespace

struct VideoDecoder::Impl {
    MemoryFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int width = 0, height = 0;
    AVPixelFormat pixels = AV_PIX_FMT_NONE;
    bool flushed = false;  // the end of the file has been told to the decoder
    std::vector<uint8_t> scaled;  // the scaler's rows, before they go to the surface

    ~Impl() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Scales the decoded frame into `out`; false when it is not the size and format the
    // scaler was made for.
    bool scale(Surface& out) {
        if (frame->width != width || frame->height != height || frame->format != pixels) return false;
        // The scaler writes whole blocks of pixels, past the end of a row of some widths:
        // it scales into rows of its own with room to spare, which are then copied.
        const size_t rowBytes = size_t(width) * 4;
        const size_t stride = (rowBytes + SCALER_ROW_SLACK + 63) / 64 * 64;
        scaled.resize(stride * size_t(height) + SCALER_ROW_SLACK);
        uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
        int strides[4] = {int(stride), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides) != height) return false;
        // Every pixel is copied: no clearing first (a large frame of a damaged file took long
        // that way), and the surface of the frame before is reused.
        out.width = width;
        out.height = height;
        out.pixels.resize(size_t(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<void*>(out.row(y)), scaled.data() + size_t(y) * stride, rowBytes);
        return true;
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::open(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return nullptr;
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<VideoDecoder> v(new VideoDecoder());
    v->impl_ = std::make_unique<Impl>();
    Impl& d = *v->impl_;
    d.file.bytes.assign(bytes, bytes + size);

    auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER));
    if (!buffer) return nullptr;
    d.io = avio_alloc_context(buffer, IO_BUFFER, 0, &d.file, readPacket, nullptr, seekTo);
    if (!d.io) {
        av_free(buffer);
        return nullptr;
    }
    d.format = avformat_alloc_context();
    if (!d.format) return nullptr;
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    const AVInputFormat* avi = av_find_input_format("avi");
    if (!avi || avformat_open_input(&d.format, nullptr, avi, nullptr) < 0) return nullptr;  // frees the context
    if (avformat_find_stream_info(d.format, nullptr) < 0) return nullptr;

    const AVCodec* decoder = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d.stream < 0 || !decoder) return nullptr;
    AVStream* s = d.format->streams[d.stream];
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || avcodec_parameters_to_context(d.codec, s->codecpar) < 0) return nullptr;
    d.codec->thread_count = 1;
    if (avcodec_open2(d.codec, decoder, nullptr) < 0) return nullptr;

    d.width = d.codec->width;
    d.height = d.codec->height;
    d.pixels = d.codec->pix_fmt;
    if (d.width <= 0 || d.height <= 0 || d.width > MAX_SIDE || d.height > MAX_SIDE) return nullptr;
    if (d.pixels == AV_PIX_FMT_NONE) return nullptr;
    AVRational rate = s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return nullptr;
    const double fps = av_q2d(rate);
    if (!(fps > 0.1 && fps <= MAX_RATE)) return nullptr;

    // One context for the whole file: a cached one would be rebuilt at every frame.
    d.scaler = sws_getContext(d.width, d.height, d.pixels, d.width, d.height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr,
                              nullptr, nullptr);
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.scaler || !d.packet || !d.frame) return nullptr;

    v->format_.width = d.width;
    v->format_.height = d.height;
    v->format_.framesPerSecond = fps;
    v->format_.frameCount = s->nb_frames > 0 ? static_cast<long>(std::min<int64_t>(s->nb_frames, 1 << 24)) : 0;
    return v;
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::nextFrame(Surface& out, bool& damaged) {
    damaged = false;
    Impl& d = *impl_;
    for (int packets = 0; packets < MAX_PACKETS_PER_FRAME; ++packets) {
        int got = avcodec_receive_frame(d.codec, d.frame);
        if (got == 0) {
            const bool ok = d.scale(out);
            av_frame_unref(d.frame);
            damaged = !ok;
            return ok;
        }
        if (got == AVERROR_EOF) return false;
        if (got != AVERROR(EAGAIN)) {
            damaged = true;
            return false;
        }
        if (d.flushed) return false;
        // The decoder wants more: the next packet of our stream, or the end.
        if (av_read_frame(d.format, d.packet) < 0) {
            d.flushed = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        const bool ours = d.packet->stream_index == d.stream;
        const int sent = ours ? avcodec_send_packet(d.codec, d.packet) : 0;
        av_packet_unref(d.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            damaged = true;
            return false;
        }
    }
    damaged = true;
    return false;
}

size_t scalerReachPastRows(int width, int height, const char* pixelFormat) {
    const AVPixelFormat format = av_get_pix_fmt(pixelFormat);
    if (width <= 0 || height <= 0 || format == AV_PIX_FMT_NONE) return 0;
    SwsContext* scaler =
        sws_getContext(width, height, format, width, height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    AVFrame* source = av_frame_alloc();
    size_t reach = 0;
    if (scaler && source) {
        source->width = width;
        source->height = height;
        source->format = format;
        if (av_frame_get_buffer(source, 0) == 0) {
            for (int p = 0; p < 4 && source->data[p]; ++p)
                std::memset(source->data[p], 0x80, size_t(source->linesize[p]) * size_t(height));
            // Rows far apart, each followed by guard bytes, in two patterns in turn.
            const size_t rowBytes = size_t(width) * 4, gap = 1024, stride = rowBytes + gap;
            std::vector<uint8_t> rows(stride * size_t(height));
            for (const uint8_t guard : {uint8_t(0xA5), uint8_t(0x5A)}) {
                std::fill(rows.begin(), rows.end(), guard);
                uint8_t* planes[4] = {rows.data(), nullptr, nullptr, nullptr};
                int strides[4] = {int(stride), 0, 0, 0};
                sws_scale(scaler, source->data, source->linesize, 0, height, planes, strides);
                for (int y = 0; y < height; ++y)
                    for (size_t i = rowBytes; i < stride; ++i)
                        if (rows[size_t(y) * stride + i] != guard) reach = std::max(reach, i - rowBytes + 1);
            }
        }
    }
    av_frame_free(&source);
    sws_freeContext(scaler);
    return reach;
}

}  // namespace plat::codec
