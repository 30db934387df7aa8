/*
 * Runs interleaved stereo through the equalizer and then scales it, with settings that other
 * threads may change meanwhile. A setter writes settings_ under the lock and then raises
 * generation_; Process compares that count with the one it last took and locks only when they
 * differ. New levels become targets, which the gains approach in even steps over one or more
 * calls. Save and Restore carry the gains, the steps, the count and the equalizer's state, but not
 * the settings themselves.
 */
#include "engine/sound_chain.h"

#include <algorithm>
#include <cmath>

namespace xa {
namespace {

// A level change spreads over this many frames (about 6 ms at 44.1 kHz).
constexpr size_t kRampFrames = 256;

}  // namespace

float SoundChain::LevelGain(int level) {
    // Out of range levels are clamped here, not where they are stored. Level 50 gives 0.5 cubed,
    // 0.125.
    const float v = static_cast<float>(std::clamp(level, 0, 100)) / 100.0f;
    return v * v * v;
}

Levels SoundChain::SetLevels(int balance, int pcm, int master) {
    Levels now;
    {
        std::lock_guard lock(mu_);
        Levels& l = settings_.levels;
        if (balance >= 0) l.balance = balance;
        if (pcm >= 0) l.pcm = pcm;
        if (master >= 0) l.master = master;
        now = l;
    }
    Changed();
    return now;
}

Levels SoundChain::GetLevels() const {
    std::lock_guard lock(mu_);
    return settings_.levels;
}

void SoundChain::SetMuted(bool muted) {
    {
        std::lock_guard lock(mu_);
        settings_.muted = muted;
    }
    Changed();
}

void SoundChain::SetEqualizer(const std::optional<Equalizer::Gains>& gains) {
    {
        std::lock_guard lock(mu_);
        settings_.eq = gains;
    }
    Changed();
}

std::optional<Equalizer::Gains> SoundChain::GetEqualizer() const {
    std::lock_guard lock(mu_);
    return settings_.eq;
}

// Called after settings_ is written, so a count that Process sees stands for settings at least
// that new. If another change slips in before Process copies them, its own count makes Process
// copy once more. The count starts at 1 and the seen one at 0, so the first ordinary call takes
// the settings.
void SoundChain::Changed() { generation_.fetch_add(1, std::memory_order_release); }

// The gains stay as they are, so a level ramp under way goes on across a seek.
void SoundChain::Reset() { equalizer_.Reset(); }

void SoundChain::Save(State& to) const {
    to.seen_generation = seen_generation_;
    to.gain_left = gain_left_;
    to.gain_right = gain_right_;
    to.target_left = target_left_;
    to.target_right = target_right_;
    to.step_left = step_left_;
    to.step_right = step_right_;
    equalizer_.Save(to.equalizer);
}

void SoundChain::Restore(const State& from) {
    seen_generation_ = from.seen_generation;
    gain_left_ = from.gain_left;
    gain_right_ = from.gain_right;
    target_left_ = from.target_left;
    target_right_ = from.target_right;
    step_left_ = from.step_left;
    step_right_ = from.step_right;
    equalizer_.Restore(from.equalizer);
}

void SoundChain::Process(float* frames, size_t count, bool take_changes) {
    const uint64_t generation = generation_.load(std::memory_order_acquire);
    // Without take_changes the seen count stays old too, so the change is not lost: the next
    // ordinary call takes it.
    if (take_changes && generation != seen_generation_) {
        Settings s;
        {
            std::lock_guard lock(mu_);
            s = settings_;
        }
        seen_generation_ = generation;
        equalizer_.SetGains(s.eq);
        const float level = s.muted ? 0.0f : LevelGain(s.levels.pcm) * LevelGain(s.levels.master);
        // At balance 75 the left target is level * 25 / 50, half, and the right one stays at
        // level.
        const int b = s.levels.balance;
        // Off centre only the far channel is turned down.
        target_left_ = level * (b > 50 ? static_cast<float>(100 - b) / 50.0f : 1.0f);
        target_right_ = level * (b < 50 ? static_cast<float>(b) / 50.0f : 1.0f);
        // The step is measured from the gain in force, even in the middle of a ramp, so a second
        // change starts without a jump. From 1 to 0.5 it is -0.5 / 256 per frame.
        step_left_ = (target_left_ - gain_left_) / kRampFrames;
        step_right_ = (target_right_ - gain_right_) / kRampFrames;
    }

    equalizer_.Process(frames, count);

    // With a count of 0 neither loop below touches frames, which lets Renderer pass null just to
    // have new settings taken.
    size_t i = 0;
    if (gain_left_ != target_left_ || gain_right_ != target_right_) {
        for (; i < count; ++i) {
            // The last step lands exactly on the target, since added fractions might miss it and
            // the comparisons with the target and with 1 are exact. A channel that does not change
            // has a step of 0 and counts as done at once.
            const bool left_done = std::fabs(target_left_ - gain_left_) <= std::fabs(step_left_);
            const bool right_done = std::fabs(target_right_ - gain_right_) <= std::fabs(step_right_);
            gain_left_ = left_done ? target_left_ : gain_left_ + step_left_;
            gain_right_ = right_done ? target_right_ : gain_right_ + step_right_;
            frames[2 * i] *= gain_left_;
            frames[2 * i + 1] *= gain_right_;
            if (left_done && right_done) {
                // The break skips the loop's own increment; without this one the loop below would
                // scale the same frame again.
                ++i;
                break;
            }
        }
    }
    if (gain_left_ == 1.0f && gain_right_ == 1.0f) return;
    // Copies: the compiler cannot tell the frames from the members, and
    // would load both gains again at every sample instead of running the
    // loop in SIMD registers.
    const float left = gain_left_;
    const float right = gain_right_;
    for (; i < count; ++i) {
        frames[2 * i] *= left;
        frames[2 * i + 1] *= right;
    }
}

}  // namespace xa
