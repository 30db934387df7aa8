#pragma once
// Reads plain PCM and float WAV files without FFmpeg, so that playing one
// does not load FFmpeg's libraries. Hands out interleaved stereo float
// frames at the file's own sampling rate, as MediaDecoder does.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/decoder.h"

namespace xa {

class WavDecoder final : public Decoder {
public:
    // The source must outlive the decoder. Null for anything but a mono or
    // stereo RIFF/WAVE file of 8/16/24/32-bit integer or 32/64-bit float
    // samples on a source of known size that is not live; the caller then
    // rewinds the source and hands it to FFmpeg.
    static std::unique_ptr<WavDecoder> Open(ByteSource* source);

    const StreamInfo& Info() const override { return info_; }
    bool Decode(std::vector<float>& out) override;
    bool Seek(double seconds) override;

private:
    enum class Encoding { kU8, kS16, kS24, kS32, kF32, kF64 };

    explicit WavDecoder(ByteSource* source) : source_(source) {}
    bool SetFormat(const uint8_t* fmt, uint32_t size);
    void Convert(const uint8_t* in, int64_t frames, std::vector<float>& out) const;

    ByteSource* const source_;
    StreamInfo info_;
    Encoding encoding_ = Encoding::kS16;
    int block_align_ = 0;
    int64_t data_start_ = 0;
    int64_t total_frames_ = 0;
    int64_t frame_ = 0;  // the next frame Decode hands out
    std::vector<uint8_t> buffer_;
};

}  // namespace xa
