#include "engine/frame_feed.h"

namespace xa {

FrameFeed::Step FrameFeed::Next(Decoder& decoder, FrameFifo& fifo, RateConverter* converter, uint64_t* written) {
    if (done_ >= pending_.size()) {
        Clear();
        const bool more = decoder.Decode(pending_);
        if (converter) {
            if (more) converter->Convert(pending_);
            else converter->Finish(pending_);
        }
        if (!more && pending_.empty()) {
            fifo.MarkEnd();
            return Step::kEnded;
        }
    }
    const size_t frames = (pending_.size() - done_) / 2;
    const size_t taken = fifo.Write(pending_.data() + done_, frames);
    done_ += taken * 2;
    if (written) *written += taken;
    return taken > 0 ? Step::kMoved : Step::kFull;
}

void FrameFeed::Clear() {
    pending_.clear();
    done_ = 0;
}

}  // namespace xa
