#include "engine/frame_feed.h"

namespace xa {

FrameFeed::Step FrameFeed::Next(Decoder& decoder, FrameFifo& fifo) {
    if (done_ >= pending_.size()) {
        Clear();
        if (!decoder.Decode(pending_)) {
            fifo.MarkEnd();
            return Step::kEnded;
        }
    }
    const size_t frames = (pending_.size() - done_) / 2;
    const size_t written = fifo.Write(pending_.data() + done_, frames);
    done_ += written * 2;
    return written > 0 ? Step::kMoved : Step::kFull;
}

void FrameFeed::Clear() {
    pending_.clear();
    done_ = 0;
}

}  // namespace xa
