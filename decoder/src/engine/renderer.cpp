#include "engine/renderer.h"

#include <algorithm>
#include <cstring>

namespace xa {
namespace {

// What is kept for RenderAgain: more than any output queues (a third of a
// second at 48 kHz).
constexpr size_t kKeptFrames = 16384;

}  // namespace

size_t Renderer::Render(float* out, size_t count) {
    const FrameFifo::ReadResult got = fifo_.Read(out, count);
    const bool reset = got.epoch != epoch_;
    if (reset) {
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
        if (keeping_.load(std::memory_order_relaxed)) Keep(out, n, reset);
        chain_.Process(out, n);
        if (capture_) capture_->Write(out, n, rate_);
    }
    if (ended) {
        if (capture_) capture_->Finish();
        fifo_.AckEnd(got.epoch);
    }
    return n;
}

void Renderer::Keep(const float* frames, size_t count, bool reset) {
    // The settings this run takes are taken before its state is saved, so
    // that it runs again as it ran.
    chain_.Process(nullptr, 0);
    Kept entry;
    if (!spare_.empty()) {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    entry.start = rendered_;
    entry.reset = reset;
    chain_.Save(entry.before);
    entry.frames.assign(frames, frames + 2 * count);
    kept_.push_back(std::move(entry));
    kept_frames_ += count;
    rendered_ += count;
    while (kept_frames_ - kept_.front().frames.size() / 2 >= kKeptFrames) {
        kept_frames_ -= kept_.front().frames.size() / 2;
        spare_.push_back(std::move(kept_.front()));
        kept_.pop_front();
    }
}

size_t Renderer::RenderAgain(size_t back, float* out) {
    const size_t n = std::min(back, kept_frames_);
    if (n == 0) return 0;
    const uint64_t from = rendered_ - n;
    auto it = kept_.begin();
    while (it->start + it->frames.size() / 2 <= from) ++it;
    // The first entry's frames before `from` run as they first ran, only to
    // bring the chain to its state there; from then on, what is in force now.
    chain_.Restore(it->before);
    const size_t before = static_cast<size_t>(from - it->start);
    scratch_.assign(it->frames.begin(), it->frames.begin() + static_cast<std::ptrdiff_t>(2 * before));
    chain_.Process(scratch_.data(), before, false);
    size_t done = 0;
    for (bool first = true; it != kept_.end(); ++it, first = false) {
        const size_t skip = first ? before : 0;
        if (!first) {
            if (it->reset) chain_.Reset();
            chain_.Process(nullptr, 0);
            chain_.Save(it->before);
        }
        const size_t frames = it->frames.size() / 2 - skip;
        std::memcpy(out + 2 * done, it->frames.data() + 2 * skip, frames * 2 * sizeof(float));
        chain_.Process(out + 2 * done, frames);
        done += frames;
    }
    return done;
}

void Renderer::SetOnChange(const std::function<void()>& changed) {
    std::lock_guard lock(hook_mu_);
    keeping_ = static_cast<bool>(changed);
    on_change_ = changed;
}

void Renderer::SettingsChanged() {
    std::lock_guard lock(hook_mu_);
    if (on_change_) on_change_();
}

}  // namespace xa
