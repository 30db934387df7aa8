// The start of a packed-audio HLS segment: its ID3 tag and an MP3 info
// frame go, every other byte stays, however the bytes are cut into chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "http/packed_audio_start.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A tag of fewer than 128 bytes after its header: the size is syncsafe.
Bytes Id3Tag(size_t body) {
    Bytes tag(10 + body, 0x55);
    const uint8_t header[10] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, uint8_t(body)};
    std::copy(std::begin(header), std::end(header), tag.begin());
    return tag;
}

// An MPEG-1 layer III frame of 128 kbps at 44.1 kHz: 417 bytes.
Bytes Mp3Frame(uint8_t fill, const char* tag = nullptr) {
    Bytes frame(417, fill);
    const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
    std::copy(std::begin(header), std::end(header), frame.begin());
    if (tag) std::copy(tag, tag + 4, frame.begin() + 36);
    return frame;
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Fed(const Bytes& segment, size_t chunk) {
    xa::PackedAudioStart start;
    start.Reset(false);
    Bytes out;
    for (size_t at = 0; at < segment.size(); at += chunk)
        start.Feed(segment.data() + at, std::min(chunk, segment.size() - at), out);
    return out;
}

TEST(PackedAudioStart, TakesOutTheTagAndTheInfoFrameOnlyInAnyChunks) {
    const Bytes audio = Join({Mp3Frame(1), Mp3Frame(2)});
    const Bytes adts{0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC, 9, 9, 9};
    const Bytes ts{0x47, 0x40, 0x00, 0x10, 7, 7, 7, 7, 7, 7, 7, 7};
    const struct {
        const char* name;
        Bytes segment, played;
    } cases[] = {
        {"tag, Info frame, audio", Join({Id3Tag(53), Mp3Frame(0, "Info"), audio}), audio},
        {"tag, Xing frame, audio", Join({Id3Tag(53), Mp3Frame(0, "Xing"), audio}), audio},
        {"Info frame without a tag", Join({Mp3Frame(0, "Info"), audio}), audio},
        {"tag, audio", Join({Id3Tag(120), audio}), audio},
        {"audio alone", audio, audio},
        {"tag, AAC", Join({Id3Tag(53), adts}), adts},
        {"MPEG-TS", ts, ts},
    };
    for (const auto& c : cases) {
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{416}, c.segment.size()})
            EXPECT_EQ(Fed(c.segment, chunk), c.played) << c.name << ", chunks of " << chunk;
    }
}

// The stream's first info frame stays, for the decoder to trim the
// encoder's delay once.
TEST(PackedAudioStart, EachSegmentStartsAfreshAndOnlyTheFirstKeepsItsInfoFrame) {
    xa::PackedAudioStart start;
    Bytes out;
    const Bytes segment = Join({Id3Tag(53), Mp3Frame(0, "Info"), Mp3Frame(3)});
    for (int i = 0; i < 3; ++i) {
        start.Reset(i == 0);
        start.Feed(segment.data(), segment.size(), out);
    }
    EXPECT_EQ(out, Join({Mp3Frame(0, "Info"), Mp3Frame(3), Mp3Frame(3), Mp3Frame(3)}));
}

}  // namespace
