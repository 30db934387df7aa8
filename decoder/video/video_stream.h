#pragma once
// The picture track of a video file: demuxed and decoded with FFmpeg,
// reading only through a ByteSource, and scaled to 32-bit RGB on request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "byte_source.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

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
    explicit VideoStream(xa::ByteSource* source) : source_(source) {}
    bool Init(std::string* error);
    static int ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekBytes(void* opaque, int64_t offset, int whence);

    xa::ByteSource* const source_;
    int64_t byte_pos_ = 0;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_index_ = -1;
    bool draining_ = false;
    double origin_ = 0;     // seconds, in the stream's time of the clock's zero
    double duration_ = -1;
    double interval_ = 0.04;
    double last_time_ = -1;
};

}  // namespace xav
