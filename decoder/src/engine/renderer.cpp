#include "engine/renderer.h"

#include <algorithm>
#include <cstring>

namespace xa {

size_t Renderer::Render(float* out, size_t count) {
    const FrameFifo::ReadResult got = fifo_.Read(out, count);
    if (got.epoch != epoch_) {
        // A seek or a new input: what the chain still holds is stale.
        chain_.Reset();
        tail_left_ = 0;
        end_acked_ = false;
        cushioned_ = false;
        epoch_ = got.epoch;
    }
    // Judged against a cushion, not the first frames: a start that begins
    // with a few decoded frames and catches up at once is no underflow.
    if (got.left >= count) {
        cushioned_ = true;
    } else if (cushioned_ && got.frames < count && !got.at_end) {
        cushioned_ = false;
        if (on_ran_dry_) on_ran_dry_();
    }
    size_t n = got.frames;
    if (n > 0) {
        tail_left_ = SoundChain::kLatency;
        end_acked_ = false;
    }
    bool ended = false;
    if (got.at_end && !end_acked_) {
        // Push the chain's held-back frames out with silence behind them.
        const size_t tail = std::min(count - n, tail_left_);
        std::memset(out + 2 * n, 0, tail * 2 * sizeof(float));
        n += tail;
        tail_left_ -= tail;
        ended = end_acked_ = tail_left_ == 0;
    }
    if (n > 0) {
        chain_.Process(out, n);
        if (capture_) capture_->Write(out, n, rate_);
    }
    if (ended) {
        if (capture_) capture_->Finish();
        fifo_.AckEnd(got.epoch);
    }
    return n;
}

}  // namespace xa
