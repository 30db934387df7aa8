#include "video_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "ffmpeg/best_stream.h"
#include "ffmpeg/custom_io.h"
#include "ffmpeg/packet_feed.h"

namespace xav {
namespace {

// Containers of one self-contained file (the sound-only ones too, so that
// they are refused for having no picture); nothing that opens further files
// or addresses, and the custom I/O refuses any nested open anyway.
constexpr char kFormatWhitelist[] = "avi,asf,mpeg,mpegvideo,mov,matroska,flv,ogg,mp3,wav";
constexpr int kIoBufferSize = 64 * 1024;

// Empty when FFmpeg has no description for the code, as av_strerror then returns a negative value.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return {};
    return text;
}

double Seconds(int64_t ts, AVRational base) { return static_cast<double>(ts) * av_q2d(base); }

}  // namespace

VideoStream::VideoStream(xa::ByteSource* source) : source_(source) {}

std::unique_ptr<VideoStream> VideoStream::Open(xa::ByteSource* source, std::string* error) {
    // A failed Init drops the half-built stream here, so the destructor has to cope with members
    // that are still null.
    std::unique_ptr<VideoStream> stream(new VideoStream(source));
    if (!stream->Init(error)) return nullptr;
    return stream;
}

bool VideoStream::Init(std::string* error) {
    io_ = xa::CustomIo::Create(source_, kIoBufferSize);
    if (!io_) return false;
    stream_index_ = xa::OpenBestStream(*io_, kFormatWhitelist, AVMEDIA_TYPE_VIDEO, &format_, &codec_);
    if (stream_index_ < 0) {
        *error = ErrorText(stream_index_);
        return false;
    }
    AVStream* stream = format_->streams[stream_index_];
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return false;

    // The sound's clock starts at its first sample, so pictures are timed
    // from the sound stream's start; MPEG program streams start both late.
    const int audio = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVStream* origin_stream = audio >= 0 ? format_->streams[audio] : stream;
    if (origin_stream->start_time != AV_NOPTS_VALUE)
        origin_ = Seconds(origin_stream->start_time, origin_stream->time_base);
    else if (format_->start_time != AV_NOPTS_VALUE) origin_ = static_cast<double>(format_->start_time) / AV_TIME_BASE;
    if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
        duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
    const AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) interval_ = av_q2d(av_inv_q(rate));
    return true;
}

VideoStream::~VideoStream() {
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

bool VideoStream::Next(double* time) {
    int errors = 0;
    // Drops the previous picture first, so that after a false return Scale finds a frame without
    // size and hands out nothing.
    av_frame_unref(frame_);
    for (;;) {
        int ret = avcodec_receive_frame(codec_, frame_);
        if (ret == 0) {
            const int64_t ts = frame_->best_effort_timestamp;
            const AVRational base = format_->streams[stream_index_]->time_base;
            // With an origin of 0.5 s, a picture stamped 0.54 s is due at 0.04. One without a
            // timestamp is placed an interval after its predecessor.
            last_time_ = ts != AV_NOPTS_VALUE ? Seconds(ts, base) - origin_ : last_time_ + interval_;
            *time = last_time_;
            return true;
        }
        // EAGAIN means the decoder wants more input; one packet may yield no picture or several,
        // hence the loop.
        if (ret != AVERROR(EAGAIN)) return false;  // drained, or the decoder broke
        if (!xa::FeedDecoder(format_, codec_, packet_, stream_index_, draining_, errors)) return false;
    }
}

int VideoStream::Width() const { return codec_->width; }

int VideoStream::Height() const { return codec_->height; }

void VideoStream::Scale(int width, int height, std::vector<uint32_t>& out, int* out_width, int* out_height) {
    *out_width = *out_height = 0;
    if (frame_->width <= 0 || frame_->height <= 0) return;
    // If either side is missing, both are replaced, so the picture is never stretched along one
    // side only.
    if (width <= 0 || height <= 0) {
        width = frame_->width;
        height = frame_->height;
    }
    // The context is reused while sizes and format stay the same and rebuilt when one changes.
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format), width,
                                height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return;
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr, nullptr};
    const int dst_stride[4] = {width * 4, 0, 0, 0};
    // On failure the sizes stay 0 although out has already been resized, so callers must go by the
    // sizes.
    if (sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, dst, dst_stride) != height) return;
    *out_width = width;
    *out_height = height;
}

bool VideoStream::Rewind() {
    // A drained decoder accepts no packets until it is flushed, so the flush and the draining_
    // reset belong together.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    last_time_ = -1;
    const int64_t start = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
    // Start is also the upper limit, so the seek cannot land after the first picture's place.
    // Stream -1 makes the times AV_TIME_BASE units, as start_time is.
    if (avformat_seek_file(format_, -1, INT64_MIN, start, start, 0) >= 0) return true;
    // Some containers cannot seek by time without an index: start over at
    // the first byte instead.
    return av_seek_frame(format_, stream_index_, 0, AVSEEK_FLAG_BYTE) >= 0;
}

}  // namespace xav
