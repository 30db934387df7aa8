#pragma once
// MPEG audio (MP3, and layers 1 and 2) decoded with libmpg123, which the
// sound server's own client already maps: playing an MP3 loads nothing of
// FFmpeg's. Reads only through a ByteSource; hands out interleaved stereo
// float frames at the stream's own sampling rate.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/decoder.h"

struct mpg123_handle_struct;

namespace xa {

class Mp3LengthScan;
class Mpg123Reader;

class Mp3Decoder final : public Decoder {
public:
    // The source must outlive the decoder. Null when no MPEG audio frame is
    // found where the stream should start.
    static std::unique_ptr<Mp3Decoder> Open(ByteSource* source);
    ~Mp3Decoder() override;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    const StreamInfo& Info() const override { return info_; }
    bool Decode(std::vector<float>& out) override;
    bool Seek(double seconds) override;
    double TakeLaterDuration() override;
    void SetNewsCallback(const std::function<void()>& news) override;

    // Where MPEG audio starts in these bytes: at an ID3v2 tag at the very
    // start, or at the first of `frames` frame headers in a row, each where
    // the frame before ends, searched for at the start only or anywhere.
    // -1 when it does not start within them.
    static int64_t FindStart(const uint8_t* data, size_t size, int frames, bool anywhere);

private:
    explicit Mp3Decoder(ByteSource* source);
    // kOverstated: the info frame claims more audio than the file's bytes
    // can hold (only asked when it is trusted).
    enum class Opened { kNo, kYes, kOverstated };
    Opened Init(bool trust_info_frame);
    void ReadTags();

    ByteSource* const source_;
    const std::unique_ptr<Mpg123Reader> reader_;
    mpg123_handle_struct* handle_ = nullptr;
    std::unique_ptr<Mp3LengthScan> scan_;  // of a file that does not state its length
    int channels_ = 0;                     // of the decoded output, 1 or 2
    StreamInfo info_;
};

}  // namespace xa
