/*
 * Writes the header before any samples, with the frame count known so far, and rewrites it in
 * place later. Write opens the file on its first non-empty call and appends frames; Finish
 * refreshes the sizes and returns to the end so that writing can go on. A failed open or a short
 * write sets failed_, after which Write does nothing.
 */
#include "engine/wav_writer.h"

#include <algorithm>

namespace xa {
namespace {

constexpr uint16_t kChannels = 2;
constexpr uint16_t kBits = 32;
constexpr uint16_t kFormatFloat = 3;
constexpr uint32_t kHeaderSize = 44;

void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

WavWriter::~WavWriter() {
    if (!file_) return;
    Finish();
    std::fclose(file_);
}

void WavWriter::Write(const float* frames, size_t count, int rate) {
    if (failed_ || count == 0) return;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_) {
            failed_ = true;
            return;
        }
        rate_ = rate;
        // Fills the first 44 bytes with sizes for zero frames and leaves the position right behind
        // them, where the samples go.
        WriteHeader();
    }
    // Little-endian float on every widgets this builds for.
    if (std::fwrite(frames, sizeof(float) * kChannels, count, file_) != count) failed_ = true;
    frames_ += count;
}

void WavWriter::Finish() {
    if (!file_) return;
    const long end = std::ftell(file_);
    WriteHeader();
    std::fseek(file_, end, SEEK_SET);
    std::fflush(file_);
}

void WavWriter::WriteHeader() {
    const uint64_t bytes = frames_ * kChannels * (kBits / 8);
    // A WAV cannot say more than 4 GiB; past that the sizes stay at the top.
    const uint32_t data =
        bytes > 0xFFFFFFFFull - kHeaderSize ? 0xFFFFFFFFu - kHeaderSize : static_cast<uint32_t>(bytes);
    uint8_t h[kHeaderSize];
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out its own tag and size field: 48000 frames make 384000 data bytes and
    // give 384036 here.
    Put32(h + 4, data + kHeaderSize - 8);
    std::copy_n("WAVEfmt ", 8, h + 8);
    Put32(h + 16, 16);
    Put16(h + 20, kFormatFloat);
    Put16(h + 22, kChannels);
    Put32(h + 24, static_cast<uint32_t>(rate_));
    Put32(h + 28, static_cast<uint32_t>(rate_) * kChannels * (kBits / 8));
    Put16(h + 32, kChannels * (kBits / 8));
    Put16(h + 34, kBits);
    std::copy_n("data", 4, h + 36);
    Put32(h + 40, data);
    std::fseek(file_, 0, SEEK_SET);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
}

}  // namespace xa
