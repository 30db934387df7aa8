#pragma once
// Demuxes and decodes one input with FFmpeg, reading only through a
// ByteSource, and hands out interleaved stereo float frames at the stream's
// own sampling rate.
#include <memory>
#include <string>
#include <vector>

#include "byte_source.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace xa {

class CustomIo;

struct StreamInfo {
    int sample_rate = 0;      // of the decoded stream; also the output rate
    int channels = 0;
    int bitrate_kbps = 0;
    double duration = -1;     // seconds, negative when unknown or live
    bool live = false;
    Properties tags;          // container and stream metadata, in order
};

class MediaDecoder {
public:
    // The source must outlive the decoder. Null when nothing decodable is
    // found.
    static std::unique_ptr<MediaDecoder> Open(ByteSource* source);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    const StreamInfo& Info() const { return info_; }

    // Appends the frames of the next decoded audio frame to out; false at
    // the end of the input (or once it cannot be read any further).
    bool Decode(std::vector<float>& out);
    // Moves to a time in seconds; false if the input cannot seek there.
    bool Seek(double seconds);

private:
    explicit MediaDecoder(ByteSource* source);
    bool Init();
    bool Convert(std::vector<float>& out);

    ByteSource* const source_;
    std::unique_ptr<CustomIo> io_;  // outlives format_, closed in the destructor's body
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_index_ = -1;
    bool draining_ = false;
    // The layout swr_ was built for; a change mid-stream rebuilds it.
    int swr_rate_ = 0, swr_format_ = -1, swr_channels_ = 0;
    StreamInfo info_;
};

}  // namespace xa
