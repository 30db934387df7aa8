/*
 * Resamples by sliding a four-frame window over kept_, which carries the unused tail of one
 * Convert() call into the next, so the pieces join without a seam. position_ points into kept_ and
 * moves by step_ for each output frame: 48000 to 44100 gives about 1.088. Finish() drains what
 * still waits there and ends in Reset(), so the object can serve another input.
 */
#include "engine/rate_converter.h"

#include <cmath>
#include <cstddef>

namespace xa {

RateConverter::RateConverter(int from_rate, int to_rate)
    : step_(static_cast<double>(from_rate) / static_cast<double>(to_rate)) {}

void RateConverter::Reset() {
    kept_.clear();
    position_ = 1;
}

void RateConverter::Convert(std::vector<float>& frames) {
    if (frames.size() < 2) return;
    // The first frame stands in for the one before it, so the input's very
    // first frame comes out first, unchanged.
    if (kept_.empty()) kept_.assign(frames.begin(), frames.begin() + 2);
    kept_.insert(kept_.end(), frames.begin(), frames.end() - frames.size() % 2);
    frames.clear();
    Produce(frames);
}

void RateConverter::Finish(std::vector<float>& frames) {
    frames.clear();
    if (kept_.size() >= 2) {
        const float left = kept_[kept_.size() - 2], right = kept_.back();
        // Two copies, since Produce() needs two frames beyond the one at position_; with them the
        // last real frame can still be reached.
        for (int i = 0; i < 2; ++i) kept_.insert(kept_.end(), {left, right});
        Produce(frames);
    }
    Reset();
}

void RateConverter::Produce(std::vector<float>& frames) {
    const size_t count = kept_.size() / 2;
    for (;;) {
        const auto i = static_cast<size_t>(position_);
        if (i + 2 >= count) break;
        const float t = static_cast<float>(position_ - static_cast<double>(i));
        for (size_t c = 0; c < 2; ++c) {
            const float p0 = kept_[(i - 1) * 2 + c], p1 = kept_[i * 2 + c];
            const float p2 = kept_[(i + 1) * 2 + c], p3 = kept_[(i + 2) * 2 + c];
            // At t = 0 the cubic gives p1 and at t = 1 it gives p2, so neighbouring stretches
            // meet.
            const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
            const float d = -0.5f * p0 + 0.5f * p2;
            frames.push_back(((a * t + b) * t + d) * t + p1);
        }
        position_ += step_;
    }
    // Keep from the frame before the next output's on.
    const size_t first = static_cast<size_t>(position_) - 1;
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(first * 2));
    // Brings position_ back to at least 1 and below 2, so i - 1 stays inside kept_.
    position_ -= static_cast<double>(first);
}

}  // namespace xa
