#pragma once
// The picture track of a video file: demuxed and decoded with FFmpeg,
// reading only through a ByteSource, and scaled to 32-bit RGB on request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/byte_source.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace xa {
class CustomIo;
}

namespace xav {

class VideoStream {
public:
    // The source must outlive the stream. Null with the reason in error
    // (empty when FFmpeg gives none) when no picture can be decoded.
    static std::unique_ptr<VideoStream> Open(xa::ByteSource* source, std::string* error);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Seconds; negative when unknown.
    double Duration() const { return duration_; }
    // Seconds between two pictures, as the stream declares it.
    double FrameInterval() const { return interval_; }
    // The pictures' own size in pixels, as the stream declares it.
    int Width() const;
    int Height() const;

    // Decodes the next picture; false at the end. Its time is in seconds
    // from the first sound sample (from the first picture when the file
    // has no sound), the origin the sound's clock counts from.
    bool Next(double* time);
    // The last decoded picture at width x height, one 0xffRRGGBB word per
    // pixel; a size of 0 keeps the picture's own.
    void Scale(int width, int height, std::vector<uint32_t>& out, int* out_width, int* out_height);
    // Back to the first picture.
    bool Rewind();

private:
    explicit VideoStream(xa::ByteSource* source);
    bool Init(std::string* error);

    xa::ByteSource* const source_;
    std::unique_ptr<xa::CustomIo> io_;  // outlives format_, closed in the destructor's body
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_index_ = -1;
    bool draining_ = false;
    double origin_ = 0;  // seconds, in the stream's time of the clock's zero
    double duration_ = -1;
    double interval_ = 0.04;
    double last_time_ = -1;
};

}  // namespace xav
