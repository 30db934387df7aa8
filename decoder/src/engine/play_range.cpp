/*
 * Presents a stretch of a decoded file as a complete input by counting in the file's own frames.
 * Open converts the range's ends to frames and moves the decoder to the first. Decode then hands
 * out frames up to the end and keeps any surplus, which Continue passes with the decoder to an
 * adjoining range. Times given to Seek or reported as length count from the range's start.
 */
#include "engine/play_range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace xa {
namespace {

std::string MinutesText(int64_t frames, int rate) {
    const int64_t seconds = frames / std::max(rate, 1);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

int64_t FramesOf(double seconds, int rate) { return std::llround(seconds * rate); }

}  // namespace

// Adding half the divisor rounds to the nearest frame: 5 units at 1000 a second and 44100 Hz are
// 220.5 frames, giving 221. per_second must not be 0 here.
int64_t PlayRange::Frame(int64_t units, int rate) const {
    // In 128 bits: a range given in fine units would overflow 64.
    const __int128 scaled = static_cast<__int128>(units) * rate * 2 + per_second;
    return static_cast<int64_t>(scaled / (static_cast<__int128>(per_second) * 2));
}

RangedDecoder::RangedDecoder(std::unique_ptr<Decoder> inner, const PlayRange& range)
    : inner_(std::move(inner)), rate_(inner_->Info().sample_rate), info_(inner_->Info()) {
    first_ = range.Frame(range.start, rate_);
    asked_end_ = range.end < 0 ? -1 : range.Frame(range.end, rate_);
    at_ = first_;
    Measure(info_.duration);
}

std::unique_ptr<RangedDecoder> RangedDecoder::Open(std::unique_ptr<Decoder> inner, const PlayRange& range,
                                                   std::string* error) {
    const double input_seconds = inner->Info().duration;
    std::unique_ptr<RangedDecoder> ranged(new RangedDecoder(std::move(inner), range));
    const int rate = ranged->rate_;
    if (input_seconds > 0 && ranged->first_ >= FramesOf(input_seconds, rate)) {
        *error = "The track starts at " + MinutesText(ranged->first_, rate) + ", after the end of its file (" +
                 MinutesText(FramesOf(input_seconds, rate), rate) + ")";
        return nullptr;
    }
    // A range from frame 0 needs no seek, so it also plays from an input that cannot seek.
    if (ranged->first_ > 0 && !ranged->inner_->Seek(static_cast<double>(ranged->first_) / rate)) {
        *error = "The file cannot be played from the track's start";
        return nullptr;
    }
    return ranged;
}

void RangedDecoder::Measure(double input_seconds) {
    const int64_t input_end = input_seconds > 0 ? FramesOf(input_seconds, rate_) : -1;
    // With both ends known the earlier one counts; -1 stays only when neither is.
    end_ = asked_end_ < 0 ? input_end : input_end < 0 ? asked_end_ : std::min(asked_end_, input_end);
    info_.duration = end_ > first_ ? static_cast<double>(end_ - first_) / rate_ : -1;
}

bool RangedDecoder::EndsWhere(const PlayRange& next) const {
    // Compares with the asked end, so a file that ran out before it does not qualify.
    return asked_end_ >= 0 && at_ == asked_end_ && next.Frame(next.start, rate_) == asked_end_;
}

std::unique_ptr<RangedDecoder> RangedDecoder::Continue(const PlayRange& next) {
    // Read before the constructor takes inner_, which is null here afterwards.
    const double input_seconds = inner_->Info().duration;
    std::unique_ptr<RangedDecoder> after(new RangedDecoder(std::move(inner_), next));
    after->ahead_ = std::move(ahead_);
    after->Measure(input_seconds);
    return after;
}

bool RangedDecoder::Decode(std::vector<float>& out) {
    if (end_ >= 0 && at_ >= end_) return false;
    got_.clear();
    if (!ahead_.empty()) got_.swap(ahead_);
    else if (!inner_->Decode(got_)) return false;
    size_t frames = got_.size() / 2;
    if (end_ >= 0 && at_ + static_cast<int64_t>(frames) > end_) {
        frames = static_cast<size_t>(end_ - at_);
        // Two floats make a frame: with at_ 900, end_ 1000 and 256 frames decoded, 100 go out and
        // 156 are kept.
        ahead_.assign(got_.begin() + static_cast<std::ptrdiff_t>(frames * 2), got_.end());
    }
    out.insert(out.end(), got_.begin(), got_.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    at_ += static_cast<int64_t>(frames);
    return true;
}

bool RangedDecoder::Seek(double seconds) {
    int64_t target = first_ + FramesOf(std::max(0.0, seconds), rate_);
    if (end_ >= 0) target = std::min(target, end_);
    if (!inner_->Seek(static_cast<double>(target) / rate_)) return false;
    // Dropped only once the seek succeeded; after a failure the kept frames and at_ still belong
    // together.
    ahead_.clear();
    at_ = target;
    return true;
}

double RangedDecoder::TakeLaterDuration() {
    const double input_seconds = inner_->TakeLaterDuration();
    if (input_seconds <= 0) return -1;
    const double before = info_.duration;
    Measure(input_seconds);
    // A range whose asked end lies within the file keeps its length, so there is nothing to
    // report.
    return info_.duration != before ? info_.duration : -1;
}

}  // namespace xa
