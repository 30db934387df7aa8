#pragma once
// An HLS segment encrypted whole with AES-128 in CBC mode and PKCS#7
// padding (RFC 8216, 4.3.2.4), decrypted as its bytes arrive in chunks of
// any size. The last block is held back until the segment's end, because
// only the end tells how much of it is padding, and only the padding tells
// whether the key was the right one.
//
// A copy decrypts on from where the original was, sharing its key: a chunk
// the stream buffer cannot take yet is decrypted again from the copy kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct AVAES;

namespace xa {

class SegmentCipher {
public:
    static constexpr size_t kBlockBytes = 16;
    using Block = std::array<uint8_t, kBlockBytes>;

    SegmentCipher(const Block& key, const Block& iv);

    // Appends to out the plain bytes of these that are known not to be
    // padding.
    void Feed(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
    // The segment's end: appends its last plain bytes. False when the
    // segment is no whole number of blocks or its padding is not PKCS#7's
    // (another key, or damaged bytes).
    bool Finish(std::vector<uint8_t>& out);

private:
    void Decrypt(const uint8_t* data, size_t blocks, std::vector<uint8_t>& out);

    std::shared_ptr<AVAES> aes_;  // the key's schedule
    Block chain_;                 // the last cipher block, or the IV
    Block held_{};
    size_t held_size_ = 0;
};

// The IV of a segment whose key tag gives none: its media sequence number
// as a big-endian 128-bit number.
SegmentCipher::Block IvOfSequence(uint64_t sequence);

}  // namespace xa
