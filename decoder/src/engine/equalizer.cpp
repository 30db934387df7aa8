#include "engine/equalizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/tx.h>
}

namespace xa {
namespace {

constexpr size_t kFft = 2 * Equalizer::kBlock;
constexpr size_t kBinsPerBand = kFft / 2 / Equalizer::kBands;
constexpr double kPi = 3.14159265358979323846;

// The limiter's ceiling, a little below full scale (-0.8 dBFS), so what the
// device or a resampler after it does to peaks between samples stays clear.
constexpr float kCeiling = 0.91f;
// After a peak the gain rises by at most this much per block (0.05 dB, about
// 9 dB a second at 44.1 kHz): slow enough not to follow a waveform.
const float kRelease = static_cast<float>(std::pow(10.0, 0.05 / 20.0));
// A release stops this far (0.25 dB) below what the peaks allow, so the small
// changes of a steady tone's sampled peak from block to block never move it.
const float kHysteresis = static_cast<float>(std::pow(10.0, 0.25 / 20.0));

double GainOf(int8_t value) { return std::pow(10.0, (value / 100.0) * 12.0 / 20.0); }

}  // namespace

void Equalizer::AvFree::operator()(void* p) const { av_free(p); }

Equalizer::Equalizer()
    : history_(2 * kFft, 0.0f),
      ready_(2 * kBlock, 0.0f),
      fft_in_(static_cast<float*>(av_malloc(2 * kFft * sizeof(float)))),
      fft_out_(static_cast<float*>(av_malloc(2 * kFft * sizeof(float)))),
      mix_a_(2 * kBlock),
      mix_b_(2 * kBlock),
      held_wet_(2 * kBlock, 0.0f),
      held_dry_(2 * kBlock, 0.0f) {
    const float scale = 1.0f;
    if (!fft_in_ || !fft_out_ || av_tx_init(&forward_, &forward_fn_, AV_TX_FLOAT_FFT, 0, kFft, &scale, 0) < 0 ||
        av_tx_init(&inverse_, &inverse_fn_, AV_TX_FLOAT_FFT, 1, kFft, &scale, 0) < 0) {
        av_tx_uninit(&forward_);
        av_tx_uninit(&inverse_);
        throw std::bad_alloc();
    }
}

Equalizer::~Equalizer() {
    av_tx_uninit(&forward_);
    av_tx_uninit(&inverse_);
}

void Equalizer::SetGains(const std::optional<Gains>& gains) {
    if (gains == target_) return;
    target_ = gains;
    if (target_) target_response_ = Respond(*target_);
}

Equalizer::Response Equalizer::Respond(const Gains& gains) {
    const Spectrum left = Design(gains.left);
    const bool same = gains.right == gains.left;
    const Spectrum right = same ? left : Design(gains.right);
    Response r{Spectrum(kFft), Spectrum(kFft), same};
    constexpr float kNorm = 0.5f / kFft;
    for (size_t k = 0; k < kFft; ++k) {
        r.sum[k] = kNorm * (left[k] + right[k]);
        r.difference[k] = kNorm * (left[k] - right[k]);
    }
    return r;
}

void Equalizer::Reset() {
    std::fill(history_.begin(), history_.end(), 0.0f);
    std::fill(ready_.begin(), ready_.end(), 0.0f);
    std::fill(held_wet_.begin(), held_wet_.end(), 0.0f);
    std::fill(held_dry_.begin(), held_dry_.end(), 0.0f);
    held_mode_ = Wet::kNone;
    held_gain_needed_ = 1.0f;
    gain_ = 1.0f;
    fill_ = 0;
}

void Equalizer::Save(State& to) const {
    to.current = current_;
    to.target = target_;
    to.current_response = current_response_;
    to.target_response = target_response_;
    to.history = history_;
    to.ready = ready_;
    to.held_wet = held_wet_;
    to.held_dry = held_dry_;
    to.fill = fill_;
    to.held_mode = held_mode_;
    to.held_gain_needed = held_gain_needed_;
    to.gain = gain_;
}

void Equalizer::Restore(const State& from) {
    current_ = from.current;
    target_ = from.target;
    current_response_ = from.current_response;
    target_response_ = from.target_response;
    history_ = from.history;
    ready_ = from.ready;
    held_wet_ = from.held_wet;
    held_dry_ = from.held_dry;
    fill_ = from.fill;
    held_mode_ = from.held_mode;
    held_gain_needed_ = from.held_gain_needed;
    gain_ = from.gain;
}

// Frequency sampling: the wanted gain per bin, made into a zero-phase
// impulse response, cut to kTaps with a Hann window (smooth band edges,
// low ripple), and brought back to a per-bin real gain.
Equalizer::Spectrum Equalizer::Design(const std::array<int8_t, kBands>& gains) {
    auto* in = reinterpret_cast<AVComplexFloat*>(fft_in_.get());
    auto* out = reinterpret_cast<AVComplexFloat*>(fft_out_.get());
    for (size_t j = 0; j <= kFft / 2; ++j) {
        const size_t band = std::min(j / kBinsPerBand, static_cast<size_t>(kBands - 1));
        const float g = static_cast<float>(GainOf(gains[band]));
        in[j] = {g, 0.0f};
        if (j > 0 && j < kFft / 2) in[kFft - j] = {g, 0.0f};
    }
    inverse_fn_(inverse_, out, in, sizeof(AVComplexFloat));
    const size_t half = kTaps / 2;
    for (size_t n = 0; n < kFft; ++n) {
        const size_t m = n <= kFft / 2 ? n : kFft - n;
        const double w = m <= half ? 0.5 * (1.0 + std::cos(kPi * static_cast<double>(m) / (half + 1))) : 0.0;
        in[n] = {static_cast<float>(out[n].re * w / kFft), 0.0f};
    }
    forward_fn_(forward_, out, in, sizeof(AVComplexFloat));
    Spectrum spectrum(kFft);
    for (size_t k = 0; k < kFft; ++k) spectrum[k] = out[k].re;
    return spectrum;
}

namespace {

// The spectrum's bins times the response, as the header says; written so
// that the compiler can run them in SIMD registers.
void Multiply(const float* __restrict sum, const float* __restrict difference, bool same,
              const AVComplexFloat* __restrict y, AVComplexFloat* __restrict x, size_t n) {
    if (same) {
        for (size_t k = 0; k < n; ++k) x[k] = {sum[k] * y[k].re, sum[k] * y[k].im};
        return;
    }
    x[0] = {(sum[0] + difference[0]) * y[0].re, (sum[0] - difference[0]) * y[0].im};
    for (size_t k = 1; k < n; ++k) {
        const AVComplexFloat a = y[k];
        const AVComplexFloat b = y[n - k];
        x[k] = {sum[k] * a.re + difference[k] * b.re, sum[k] * a.im - difference[k] * b.im};
    }
}

// The largest gain that keeps a block below the ceiling, at most unity. The
// fixed length lets the compiler run the search in SIMD registers.
float GainAllowed(const std::vector<float>& block) {
    constexpr size_t kSamples = 2 * Equalizer::kBlock;
    const float* __restrict v = block.data();
    float peak = 0.0f;
    for (size_t i = 0; i < kSamples; ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak > kCeiling ? kCeiling / peak : 1.0f;
}

}  // namespace

void Equalizer::Filter(const Response& response, std::vector<float>& result) {
    auto* x = reinterpret_cast<AVComplexFloat*>(fft_in_.get());
    auto* y = reinterpret_cast<AVComplexFloat*>(fft_out_.get());
    std::memcpy(x, history_.data(), kFft * 2 * sizeof(float));
    forward_fn_(forward_, y, x, sizeof(AVComplexFloat));
    Multiply(response.sum.data(), response.difference.data(), response.same, y, x, kFft);
    inverse_fn_(inverse_, y, x, sizeof(AVComplexFloat));
    // The filter is zero-phase and kTaps long, so the circular result is
    // the true convolution in the middle kBlock samples, half the filter
    // behind the newest input; re, im are left, right: interleaved already.
    std::memcpy(result.data(), &y[kBlock / 2].re, kBlock * 2 * sizeof(float));
}

void Equalizer::Dry(std::vector<float>& result) const {
    std::memcpy(result.data(), history_.data() + (kBlock - kBlock / 2) * 2, kBlock * 2 * sizeof(float));
}

void Equalizer::RunBlock() {
    // mix_a_: the equalized signal of this block; mix_b_: the dry one, where
    // a switch on or off fades between them.
    Wet mode = Wet::kAll;
    if (!current_ && !target_) {
        mode = Wet::kNone;
        Dry(mix_b_);
    } else if (!current_ || !target_) {
        mode = target_ ? Wet::kRising : Wet::kFalling;
        Filter(target_ ? target_response_ : current_response_, mix_a_);
        Dry(mix_b_);
    } else {
        Filter(current_response_, mix_a_);
        if (target_ != current_) {
            Filter(target_response_, mix_b_);
            for (size_t n = 0; n < kBlock; ++n) {
                const float t = static_cast<float>(n + 1) / kBlock;
                for (size_t c = 0; c < 2; ++c) mix_a_[2 * n + c] += t * (mix_b_[2 * n + c] - mix_a_[2 * n + c]);
            }
        }
    }
    if (target_ != current_) {
        current_ = target_;
        current_response_ = target_response_;
    }
    std::memcpy(history_.data(), history_.data() + kBlock * 2, kBlock * 2 * sizeof(float));
    Limit(mode);
}

void Equalizer::Limit(Wet next_mode) {
    const float next_allowed = next_mode == Wet::kNone ? 1.0f : GainAllowed(mix_a_);
    if (held_mode_ == Wet::kNone) {
        ready_.swap(held_dry_);
        // Dry output hides the ramp down to what the next block needs.
        gain_ = next_allowed;
    } else {
        // Both ends of the ramp are within what the held block allows, so
        // every sample between them is too.
        float allowed = held_gain_needed_;
        if (next_mode != Wet::kNone) allowed = std::min(allowed, next_allowed);
        const float end =
            allowed < gain_ ? allowed : std::max(gain_, std::min(allowed / kHysteresis, gain_ * kRelease));
        if (held_mode_ == Wet::kAll && gain_ == 1.0f && end == 1.0f) {
            ready_.swap(held_wet_);
        } else {
            const float step = (end - gain_) / kBlock;
            for (size_t n = 0; n < kBlock; ++n) {
                const float g = gain_ + step * static_cast<float>(n + 1);
                ready_[2 * n] = g * held_wet_[2 * n];
                ready_[2 * n + 1] = g * held_wet_[2 * n + 1];
            }
            if (held_mode_ != Wet::kAll) {
                for (size_t n = 0; n < kBlock; ++n) {
                    const float t = static_cast<float>(n + 1) / kBlock;
                    const float share = held_mode_ == Wet::kRising ? t : 1.0f - t;
                    for (size_t c = 0; c < 2; ++c) {
                        const size_t i = 2 * n + c;
                        ready_[i] = held_dry_[i] + share * (ready_[i] - held_dry_[i]);
                    }
                }
            }
        }
        gain_ = end;
    }
    held_wet_.swap(mix_a_);
    held_dry_.swap(mix_b_);
    held_mode_ = next_mode;
    held_gain_needed_ = next_allowed;
}

void Equalizer::Process(float* frames, size_t count) {
    for (size_t i = 0; i < count;) {
        const size_t run = std::min(count - i, kBlock - fill_);
        float* f = frames + 2 * i;
        std::memcpy(history_.data() + (kBlock + fill_) * 2, f, run * 2 * sizeof(float));
        std::memcpy(f, ready_.data() + fill_ * 2, run * 2 * sizeof(float));
        fill_ += run;
        i += run;
        if (fill_ == kBlock) {
            RunBlock();
            fill_ = 0;
        }
    }
}

}  // namespace xa
