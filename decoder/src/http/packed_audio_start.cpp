/*
 * Strips the ID3 tag and, if told to, the MP3 info frame from the front of a segment that arrives
 * in chunks of any size. Reset must come before each segment; Feed then moves forward through the
 * steps: tag header, rest of the tag, first frame, and last a plain copy of what follows. Bytes
 * that cannot be judged yet wait in held_ from one call to the next.
 */
#include "http/packed_audio_start.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace xa {
namespace {

constexpr size_t kId3HeaderBytes = 10;
constexpr size_t kMpegHeaderBytes = 4;

// The length of the MPEG audio frame starting here, 0 when no frame
// header starts here (free format included: its length is not said).
size_t MpegFrameBytes(const uint8_t* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
    const int version_bits = (h[1] >> 3) & 3, layer_bits = (h[1] >> 1) & 3;
    const int bitrate_index = h[2] >> 4, rate_index = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
    // These checks also keep the table indexes below in range. An AAC ADTS header has the same
    // sync bits but layer bits 0, so it gets 0 here and is not taken for MP3.
    if (version_bits == 1 || layer_bits == 0 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return 0;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    static constexpr int kBitrates[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                                 {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                                 {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                                {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    const bool mpeg1 = version_bits == 3;
    const int layer = 4 - layer_bits;
    // Version bits 2 are MPEG-2 at half the rates, 0 MPEG-2.5 at a quarter: 44100 becomes 22050 or
    // 11025.
    const int rate = kRates[rate_index] / (mpeg1 ? 1 : version_bits == 2 ? 2 : 4);
    const int kbps = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrate_index];
    int bytes = 144 * kbps * 1000 / rate + padding;
    if (layer == 1) bytes = (12 * kbps * 1000 / rate + padding) * 4;
    else if (layer == 3 && !mpeg1) bytes = 72 * kbps * 1000 / rate + padding;
    return static_cast<size_t>(bytes);
}

// Searches the whole frame, because the mark's offset varies with the MPEG version and channel
// mode.
bool IsInfoFrame(const uint8_t* frame, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(frame), size);
    return bytes.find("Xing") != std::string_view::npos || bytes.find("Info") != std::string_view::npos ||
           bytes.find("VBRI") != std::string_view::npos;
}

}  // namespace

void PackedAudioStart::Reset(bool first) {
    keep_info_ = first;
    step_ = Step::kTag;
    // Drops what a segment that broke off early may have left behind.
    held_.clear();
    skip_ = 0;
}

void PackedAudioStart::Feed(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    while (size > 0) {
        switch (step_) {
        case Step::kPass: out.insert(out.end(), data, data + size); return;
        case Step::kSkipTag: {
            const size_t dropped = static_cast<size_t>(std::min<uint64_t>(skip_, size));
            skip_ -= dropped;
            data += dropped;
            size -= dropped;
            if (skip_ == 0) step_ = Step::kFirstFrame;
            break;
        }
        case Step::kTag:
        case Step::kFirstFrame: {
            const size_t need = step_ == Step::kTag ? kId3HeaderBytes : kMpegHeaderBytes;
            // After a failed tag test held_ has ten bytes where four are needed; the comparison
            // keeps the unsigned difference from wrapping, and nothing more is taken.
            const size_t take = std::min(size, need > held_.size() ? need - held_.size() : size_t{0});
            held_.insert(held_.end(), data, data + take);
            data += take;
            size -= take;
            if (held_.size() < need) return;
            if (step_ == Step::kTag) {
                const uint8_t* h = held_.data();
                // Without a tag held_ is kept, since its ten bytes are the start of the audio.
                if (std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF) {
                    step_ = Step::kFirstFrame;
                    break;
                }
                // The tag's size is syncsafe, seven bits a byte; a footer adds ten.
                skip_ = (uint64_t{h[6] & 0x7FU} << 21) | (uint64_t{h[7] & 0x7FU} << 14) |
                        (uint64_t{h[8] & 0x7FU} << 7) | uint64_t{h[9] & 0x7FU};
                // Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257 bytes to drop, or 267 with a
                // footer. The header itself is not counted and goes with held_.
                if (h[5] & 0x10) skip_ += 10;
                held_.clear();
                step_ = Step::kSkipTag;
                break;
            }
            // Worked out again from the same four bytes on each call until the frame is whole.
            const size_t frame = MpegFrameBytes(held_.data());
            if (frame == 0) {
                // AAC, AC-3 or a container: only a tag is taken out.
                out.insert(out.end(), held_.begin(), held_.end());
                held_.clear();
                step_ = Step::kPass;
                break;
            }
            const size_t more = std::min(size, frame > held_.size() ? frame - held_.size() : size_t{0});
            held_.insert(held_.end(), data, data + more);
            data += more;
            size -= more;
            if (held_.size() < frame) return;
            if (keep_info_ || !IsInfoFrame(held_.data(), held_.size()))
                out.insert(out.end(), held_.begin(), held_.end());
            held_.clear();
            step_ = Step::kPass;
            break;
        }
        }
    }
}

}  // namespace xa
