#pragma once
// Demuxes and decodes one input with FFmpeg, reading only through a
// ByteSource, and hands out interleaved stereo float frames at the stream's
// own sampling rate.
#include <memory>
#include <string>
#include <vector>

#include "engine/decoder.h"

struct AVChannelLayout;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace xa {

class CustomIo;

class MediaDecoder final : public Decoder {
public:
    // The source must outlive the decoder. Null when nothing decodable is
    // found.
    static std::unique_ptr<MediaDecoder> Open(ByteSource* source);
    ~MediaDecoder() override;
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    const StreamInfo& Info() const override { return info_; }
    bool Decode(std::vector<float>& out) override;
    bool Seek(double seconds) override;

private:
    explicit MediaDecoder(ByteSource* source);
    bool Init();
    // Builds swr_ to mix this input down to stereo float at the input's rate.
    bool BuildResampler(const AVChannelLayout& layout, int format, int rate);
    bool Convert(std::vector<float>& out);
    // Frames at the start of the decoded frame that come before the seek's
    // target; the whole frame's count when it ends before it.
    int64_t FramesBeforeTarget();

    ByteSource* const source_;
    std::unique_ptr<CustomIo> io_;  // outlives format_, closed in the destructor's body
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_index_ = -1;
    bool draining_ = false;
    // After a seek: the first frame to hand out; those decoded before it
    // are dropped, so that a seek lands on its sample. -1: none.
    int64_t skip_to_ = -1;
    // The layout swr_ was built for; a change mid-stream rebuilds it.
    int swr_rate_ = 0, swr_format_ = -1, swr_channels_ = 0;
    StreamInfo info_;
};

}  // namespace xa
