// Decrypting AES-128 HLS segments as they arrive in chunks: known answers
// from NIST SP 800-38A (F.2.1) and from the openssl tool (PKCS#7 padded),
// whatever the chunking; a segment of another key or cut short is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "http/segment_cipher.h"

namespace {

using Bytes = std::vector<uint8_t>;
using xa::SegmentCipher;

Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

SegmentCipher::Block BlockOf(const std::string& hex) {
    const Bytes bytes = FromHex(hex);
    SegmentCipher::Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

const SegmentCipher::Block kKey = BlockOf("2b7e151628aed2a6abf7158809cf4f3c");
const SegmentCipher::Block kIv = BlockOf("000102030405060708090a0b0c0d0e0f");

// "ABC…", the first n letters of the alphabet over and over.
Bytes Letters(size_t n) {
    Bytes bytes;
    for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>('A' + i % 26));
    return bytes;
}

// Feeds the segment in chunks of `chunk` bytes (0: whole).
Bytes FeedInChunks(SegmentCipher& cipher, const Bytes& segment, size_t chunk) {
    Bytes out;
    const size_t step = chunk == 0 ? std::max<size_t>(segment.size(), 1) : chunk;
    for (size_t at = 0; at < segment.size(); at += step)
        cipher.Feed(segment.data() + at, std::min(step, segment.size() - at), out);
    return out;
}

TEST(SegmentCipher, PaddedSegmentsComeOutWholeWhateverTheChunks) {
    // openssl enc -aes-128-cbc -K <kKey> -iv <kIv> of Letters(n).
    const struct {
        size_t length;
        const char* cipher;
    } cases[] = {
        {0, "c84af0b613435d5d9182801a9bd9320b"},
        {5, "3af07508d676d311d60b73f71dc31728"},
        {16, "cb0d58f516a74e4afbb09eaa9238914f9c9019dd4014ab2bfdc16beeed6df269"},
        {33, "cb0d58f516a74e4afbb09eaa9238914f537c3abf5c1eecc8ba7a4b9a34733925e7b1161df412f210a2232ff6773d7dd2"},
    };
    for (const auto& c : cases) {
        for (const size_t chunk : {1, 7, 16, 17, 0}) {
            SCOPED_TRACE(std::to_string(c.length) + " bytes in chunks of " + std::to_string(chunk));
            const Bytes segment = FromHex(c.cipher);
            SegmentCipher cipher(kKey, kIv);
            Bytes out = FeedInChunks(cipher, segment, chunk);
            EXPECT_EQ(out.size(), segment.size() - 16) << "the last block waits for the end";
            EXPECT_TRUE(cipher.Finish(out));
            EXPECT_EQ(out, Letters(c.length));
        }
    }
}

// A chunk the ring cannot take yet comes again: decrypting it from a copy
// made before gives the same bytes.
TEST(SegmentCipher, ACopyDecryptsOnFromWhereItWas) {
    const Bytes segment =
        FromHex("cb0d58f516a74e4afbb09eaa9238914f537c3abf5c1eecc8ba7a4b9a34733925e7b1161df412f210a2232ff6773d7dd2");
    SegmentCipher cipher(kKey, kIv);
    Bytes out;
    cipher.Feed(segment.data(), 20, out);
    SegmentCipher kept = cipher;
    Bytes refused = out;
    cipher.Feed(segment.data() + 20, 13, refused);
    kept.Feed(segment.data() + 20, segment.size() - 20, out);
    EXPECT_TRUE(kept.Finish(out));
    EXPECT_EQ(out, Letters(33));
}

TEST(SegmentCipher, SegmentsThatAreNotThisKeysArePaddedAreRefused) {
    // NIST SP 800-38A F.2.1: four blocks, no padding. Every block but the
    // last comes out as the standard says; the last is no padding.
    const Bytes nist = FromHex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    SegmentCipher unpadded(kKey, kIv);
    Bytes out = FeedInChunks(unpadded, nist, 0);
    EXPECT_EQ(out, FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                           "30c81c46a35ce411e5fbc1191a0a52ef"));
    EXPECT_FALSE(unpadded.Finish(out));
    EXPECT_EQ(out.size(), 48u) << "nothing of a refused last block is given";

    const Bytes padded =
        FromHex("cb0d58f516a74e4afbb09eaa9238914f537c3abf5c1eecc8ba7a4b9a34733925e7b1161df412f210a2232ff6773d7dd2");
    const struct {
        const char* name;
        Bytes segment;
        SegmentCipher::Block key;
    } cases[] = {
        {"another key", padded, BlockOf("000102030405060708090a0b0c0d0e0f")},
        {"cut short", Bytes(padded.begin(), padded.end() - 1), kKey},
        {"cut at a block", Bytes(padded.begin(), padded.end() - 16), kKey},
        {"empty", Bytes(), kKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentCipher cipher(c.key, kIv);
        Bytes plain = FeedInChunks(cipher, c.segment, 7);
        EXPECT_FALSE(cipher.Finish(plain));
    }
}

TEST(SegmentCipher, TheIvOfASequenceNumberIsItsBigEndianValue) {
    EXPECT_EQ(xa::IvOfSequence(0), SegmentCipher::Block{});
    EXPECT_EQ(xa::IvOfSequence(0x0102030405060708), BlockOf("00000000000000000102030405060708"));
    EXPECT_EQ(xa::IvOfSequence(UINT64_MAX), BlockOf("0000000000000000ffffffffffffffff"));
}

}  // namespace
