/*
 * Decrypts an AES-128 CBC segment through libavutil, chunk by chunk. Feed always keeps back the
 * latest bytes, up to one block, and Finish checks and strips the padding in them. chain_ links
 * the calls, so blocks must go through Decrypt in order and once per copy of the object.
 */
#include "http/segment_cipher.h"

extern "C" {
#include <libavutil/aes.h>
#include <libavutil/mem.h>
}

#include <algorithm>

namespace xa {

SegmentCipher::SegmentCipher(const Block& key, const Block& iv)
    : aes_(av_aes_alloc(), [](AVAES* aes) { av_free(aes); }), chain_(iv) {
    // Allocation of a few hundred bytes failing leaves nothing to decrypt
    // with; Finish() then refuses the segment.
    if (aes_ && av_aes_init(aes_.get(), key.data(), 128, 1) < 0) aes_.reset();
}

// Without a key schedule this adds nothing. data must not point into out, which may move when it
// grows. av_aes_crypt leaves the last cipher block in chain_ for the next call.
void SegmentCipher::Decrypt(const uint8_t* data, size_t blocks, std::vector<uint8_t>& out) {
    if (blocks == 0 || !aes_) return;
    const size_t at = out.size();
    out.resize(at + blocks * kBlockBytes);
    av_aes_crypt(aes_.get(), out.data() + at, data, static_cast<int>(blocks), chain_.data(), 1);
}

void SegmentCipher::Feed(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    if (held_size_ < kBlockBytes) {
        const size_t fill = std::min(kBlockBytes - held_size_, size);
        std::copy_n(data, fill, held_.begin() + static_cast<ptrdiff_t>(held_size_));
        held_size_ += fill;
        data += fill;
        size -= fill;
    }
    // A whole held block is the segment's last until more follows.
    if (size == 0) return;
    Decrypt(held_.data(), 1, out);
    size_t blocks = size / kBlockBytes;
    size_t rest = size % kBlockBytes;
    // With nothing held, 48 bytes fill held_ with 16, then one block is decrypted and the last 16
    // are held; 40 bytes leave 8 held.
    if (rest == 0) {
        --blocks;
        rest = kBlockBytes;
    }
    Decrypt(data, blocks, out);
    std::copy_n(data + blocks * kBlockBytes, rest, held_.begin());
    held_size_ = rest;
}

bool SegmentCipher::Finish(std::vector<uint8_t>& out) {
    if (held_size_ != kBlockBytes || !aes_) return false;
    std::vector<uint8_t> last;
    Decrypt(held_.data(), 1, last);
    held_size_ = 0;
    // A last byte of 5 leaves 11 plain bytes; 16 means the block is all padding and adds none.
    const uint8_t padding = last.back();
    if (padding == 0 || padding > kBlockBytes) return false;
    const auto plain = last.end() - padding;
    if (!std::all_of(plain, last.end(), [&](uint8_t byte) { return byte == padding; })) return false;
    out.insert(out.end(), last.begin(), plain);
    return true;
}

SegmentCipher::Block IvOfSequence(uint64_t sequence) {
    SegmentCipher::Block iv{};
    // Sequence 258 gives 1 and 2 as the last two bytes; the first eight stay zero.
    for (size_t i = 0; i < sizeof sequence; ++i) iv[iv.size() - 1 - i] = static_cast<uint8_t>(sequence >> (8 * i));
    return iv;
}

}  // namespace xa
