#pragma once
// The start of each packed-audio HLS segment (MP3, AAC or AC-3 frames, no
// container), as ffmpeg's segment muxer and most packagers write them: an
// ID3 tag with the segment's timestamp, then for MP3 an info frame (Xing,
// Info or VBRI, with LAME's delay and padding) that speaks of that segment
// alone. The segments are played as one stream, so both are taken out of
// every segment: a decoder would meet a tag in mid-stream and an info
// frame that it plays as a frame of its own or takes for a new file's
// start, and the stream would have a hole at every join. Only the stream's
// first info frame stays, so that the decoder trims the encoder's delay
// once, at the start. Segments of any other kind (MPEG-TS, fragmented MP4)
// pass unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xa {

class PackedAudioStart {
public:
    // A new segment starts; first: the first of the stream a decoder reads.
    void Reset(bool first);
    // Appends to out what of these bytes of the segment is to be played.
    // Until the segment's start is told, at most one frame is held back.
    void Feed(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

private:
    enum class Step { kTag, kSkipTag, kFirstFrame, kPass };
    Step step_ = Step::kTag;
    std::vector<uint8_t> held_;  // bytes of the segment's start not yet told
    uint64_t skip_ = 0;          // bytes of the tag still to drop
    bool keep_info_ = false;     // the stream's first info frame stays
};

}  // namespace xa
