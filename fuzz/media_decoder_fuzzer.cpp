// Arbitrary bytes as a media file, through the decoder's input path: the
// choice of decoder looks at them through a byte source, libmpg123, the WAV
// reader or FFmpeg's demuxers take them, and whatever opens is decoded
// to its end, with one seek on the way as the position slider would do.
// Checked beyond not crashing: what opens reports a usable format, and
// every decoded frame is a whole number of stereo sample pairs.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/decoder_choice.h"

namespace {

class MemorySource final : public xa::ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size, bool live) : data_(data), size_(size), live_(live) {}
    int64_t Read(uint8_t* buffer, size_t size) override {
        const size_t count = std::min(size, size_ - pos_);
        std::memcpy(buffer, data_ + pos_, count);
        pos_ += count;
        return static_cast<int64_t>(count);
    }
    bool Seek(int64_t offset) override {
        if (live_ || offset < 0 || static_cast<uint64_t>(offset) > size_) return false;
        pos_ = static_cast<size_t>(offset);
        return true;
    }
    int64_t Size() const override { return live_ ? -1 : static_cast<int64_t>(size_); }
    bool IsLive() const override { return live_; }
    void Cancel() override {}

private:
    const uint8_t* const data_;
    const size_t size_;
    const bool live_;
    size_t pos_ = 0;
};

// A tiny input may still claim hours of silence; this bounds one run.
constexpr int kMaxFrames = 4000;

void DecodeAs(const uint8_t* data, size_t size, bool live) {
    MemorySource source(data, size, live);
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    if (!decoder) return;
    const xa::StreamInfo& info = decoder->Info();
    if (info.sample_rate <= 0 || info.channels <= 0 || info.live != live) abort();
    std::vector<float> out;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        out.clear();
        if (!decoder->Decode(out)) break;
        if (out.size() % 2 != 0) abort();
        if (frame == 2) decoder->Seek(info.duration > 0 ? info.duration / 2 : 1.0);
    }
}

}  // namespace

// Each input as a file and as a station's stream, which takes another way
// through the choice of decoder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeAs(data, size, false);
    DecodeAs(data, size, true);
    return 0;
}
