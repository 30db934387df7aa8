#pragma once
// Decoded frames on their way into a fifo: what one decode gave and the
// fifo had no room for yet waits here for the next step. The audio
// engine's input thread and the video player's sound both fill their fifo
// through it. A live stream's decoder may end where its connection did and
// the stream go on from the next connection: the feed then holds the last
// few frames back, so that such an end fades out instead of breaking off,
// and fades the next connection's first frames in, so that two unrelated
// waveforms never meet with a click.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/decoder.h"
#include "engine/frame_fifo.h"
#include "engine/rate_converter.h"

namespace xa {

class FrameFeed {
public:
    // rejoin is asked, once a live stream's decoder has ended and its last
    // frames are written, whether the stream goes on: it replaces the
    // decoder and converter that Next is given by those of the stream's next
    // connection and returns true, or returns false and the stream ends.
    explicit FrameFeed(std::function<bool()> rejoin = {}) : rejoin_(std::move(rejoin)) {}

    enum class Step {
        kMoved,  // frames were decoded or written
        kFull,   // the fifo had no room for any
        kEnded,  // the decoder has no more: the fifo is marked at its end
    };
    // Decodes when nothing (beyond what is held back) waits, through the
    // converter when there is one (at the end, what it still holds goes out
    // first), then writes what the fifo takes and adds the frames written
    // to *written, if given. Where rejoin replaced them, the decoder and
    // converter are not touched again in that call.
    Step Next(Decoder& decoder, FrameFifo& fifo, RateConverter* converter, uint64_t* written);
    // The frames that follow are a live stream's at this output rate, which
    // a rejoin may continue; 0: a file's, whose end is its end.
    void SetLiveRate(int rate);
    // Forgets what waits, after a flush of the fifo.
    void Clear();

private:
    size_t Waiting() const { return pending_.size() - done_; }

    const std::function<bool()> rejoin_;
    size_t join_frames_ = 0;      // held back and faded at a live stream's joints
    std::vector<float> pending_;  // interleaved stereo
    size_t done_ = 0;             // floats of pending_ already written
    std::vector<float> decoded_;  // one decode, before it joins pending_
    bool ended_ = false;          // the decoder has no more; what waits goes out
    size_t fade_in_left_ = 0;     // frames of a rejoined stream still to fade in
};

}  // namespace xa
