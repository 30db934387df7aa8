#pragma once
// Decoded frames on their way into a fifo: what one decode gave and the
// fifo had no room for yet waits here for the next step. The video player's
// sound fills its fifo through it; the audio engine's input thread keeps its
// own, since it also holds back and fades a station's frames across a
// reconnect.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/decoder.h"
#include "engine/frame_fifo.h"
#include "engine/rate_converter.h"

namespace xa {

class FrameFeed {
public:
    enum class Step {
        kMoved,  // frames were written
        kFull,   // the fifo had no room for any
        kEnded,  // the decoder has no more: the fifo is marked at its end
    };
    // Decodes when nothing waits, through the converter when there is one
    // (at the end, what it still holds goes out first), then writes what the
    // fifo takes and adds the frames written to *written, if given.
    Step Next(Decoder& decoder, FrameFifo& fifo, RateConverter* converter, uint64_t* written);
    // Forgets what waits, after a flush of the fifo.
    void Clear();

private:
    std::vector<float> pending_;  // interleaved stereo
    size_t done_ = 0;             // floats of pending_ already written
};

}  // namespace xa
