#include "engine/frame_feed.h"

#include <algorithm>

namespace xa {
namespace {

// Where a station's connection ended and the next one begins, the sound
// fades out and in over this many milliseconds: two unrelated waveforms
// meeting (or sound breaking off) would click; 10 ms is too short to hear
// as a dip.
constexpr int kJoinMilliseconds = 10;

// Interleaved stereo: frames [from, from + count) scaled by a ramp that
// rises (or falls) across them.
void Ramp(std::vector<float>& frames, size_t from, size_t count, bool rising) {
    for (size_t i = 0; i < count; ++i) {
        const float step = static_cast<float>(i + 1) / static_cast<float>(count + 1);
        const float gain = rising ? step : 1.0f - step;
        frames[2 * (from + i)] *= gain;
        frames[2 * (from + i) + 1] *= gain;
    }
}

}  // namespace

void FrameFeed::SetLiveRate(int rate) {
    join_frames_ = rejoin_ && rate > 0 ? static_cast<size_t>(rate) * kJoinMilliseconds / 1000 : 0;
}

FrameFeed::Step FrameFeed::Next(Decoder& decoder, FrameFifo& fifo, RateConverter* converter, uint64_t* written) {
    bool decoded = false;
    if (!ended_ && Waiting() <= 2 * join_frames_) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done_));
        done_ = 0;
        decoded_.clear();
        const bool more = decoder.Decode(decoded_);
        if (converter) {
            if (more) converter->Convert(decoded_);
            else converter->Finish(decoded_);
        }
        const size_t fade = std::min(fade_in_left_, decoded_.size() / 2);
        Ramp(decoded_, 0, fade, true);
        fade_in_left_ -= fade;
        pending_.insert(pending_.end(), decoded_.begin(), decoded_.end());
        if (!more) {
            ended_ = true;
            // What was held back fades out, so that the sound does not
            // break off where the connection did.
            if (join_frames_ > 0) Ramp(pending_, 0, pending_.size() / 2, false);
        }
        decoded = true;
    }
    if (ended_ && Waiting() == 0) {
        Clear();
        if (join_frames_ > 0 && rejoin_()) {
            fade_in_left_ = join_frames_;
            return Step::kMoved;
        }
        fifo.MarkEnd();
        return Step::kEnded;
    }
    const size_t held = ended_ ? 0 : 2 * join_frames_;
    const size_t frames = Waiting() > held ? (Waiting() - held) / 2 : 0;
    const size_t taken = fifo.Write(pending_.data() + done_, frames);
    done_ += taken * 2;
    if (written) *written += taken;
    return taken > 0 || decoded ? Step::kMoved : Step::kFull;
}

void FrameFeed::Clear() {
    pending_.clear();
    done_ = 0;
    ended_ = false;
    fade_in_left_ = 0;
}

}  // namespace xa
