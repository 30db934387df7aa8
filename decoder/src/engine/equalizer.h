#pragma once
// The 32-band equalizer: a linear-phase FIR per channel, designed from the
// band gains and run as FFT overlap-save in blocks of kBlock frames. Entry k
// of a channel's gains acts on k*fs/64 .. (k+1)*fs/64.
//
// The equalized signal goes through a look-ahead limiter: it sees one block
// ahead, so its gain comes down smoothly before a peak instead of bending
// the peak itself, and rises again slowly; a steady tone settles at one
// gain and comes out undistorted and below full scale, while a signal the
// equalizer leaves below the ceiling keeps its level.
//
// The signal is always delayed by kLatency frames, equalized or not, so
// switching the equalizer on and off never jumps in time; switched off, the
// samples come out bit-identical (only delayed). Every change of gains,
// including on and off, crossfades over one block (about 6 ms at 44.1 kHz).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct AVTXContext;

namespace xa {

class Equalizer {
public:
    static constexpr int kBands = 32;
    static constexpr size_t kBlock = 256;
    static constexpr size_t kTaps = kBlock + 1;  // the most overlap-save of 2*kBlock allows
    // Input block, half the filter and the limiter's look-ahead block.
    static constexpr size_t kLatency = 2 * kBlock + kBlock / 2;

    struct Gains {
        std::array<int8_t, kBands> left{};
        std::array<int8_t, kBands> right{};
        bool operator==(const Gains&) const = default;
    };

    Equalizer();
    ~Equalizer();
    Equalizer(const Equalizer&) = delete;
    Equalizer& operator=(const Equalizer&) = delete;

    // Takes effect from the next block; nullopt switches the filter off.
    void SetGains(const std::optional<Gains>& gains);
    // In place, interleaved stereo.
    void Process(float* frames, size_t count);
    // Forgets the signal (after a seek or a new input) but not the gains.
    void Reset();

    // Everything the output depends on besides the input: the gains, the
    // signal held and the limiter's, so that a stretch can be run again.
    struct State;
    void Save(State& to) const;
    void Restore(const State& from);

private:
    using Spectrum = std::vector<float>;  // real, zero-phase gain per FFT bin
    // Both channels run through one complex transform (left real, right
    // imaginary); per bin the result is sum * X[k] + difference * conj(X[-k]),
    // from the half sum and half difference of the two channels' gains, both
    // scaled by the inverse transform's 1/N. With the same gains on both
    // channels (the usual case) the difference is zero and not applied.
    struct Response {
        Spectrum sum, difference;
        bool same = true;
    };
    Spectrum Design(const std::array<int8_t, kBands>& gains);
    Response Respond(const Gains& gains);
    void RunBlock();
    // Hands out the held block, limited by what comes after it, and holds
    // the one just made (in mix_a_, wet share wet_mode).
    enum class Wet { kNone, kAll, kRising, kFalling };
    void Limit(Wet next_mode);
    // Filtered output of the current history for one setting, kBlock frames.
    void Filter(const Response& response, std::vector<float>& out);
    void Dry(std::vector<float>& out) const;

    AVTXContext* forward_ = nullptr;
    AVTXContext* inverse_ = nullptr;
    void (*forward_fn_)(AVTXContext*, void*, void*, ptrdiff_t) = nullptr;
    void (*inverse_fn_)(AVTXContext*, void*, void*, ptrdiff_t) = nullptr;

    std::optional<Gains> current_;  // what the last block used
    std::optional<Gains> target_;   // what the next block moves to
    Response current_response_, target_response_;

    std::vector<float> history_;  // 2*kBlock interleaved frames: previous block + the one filling
    std::vector<float> ready_;    // kBlock interleaved frames being handed out
    size_t fill_ = 0;             // frames of the filling block
    // Transform buffers, aligned for FFmpeg's SIMD code, allocated once.
    struct AvFree {
        void operator()(void* p) const;
    };
    std::unique_ptr<float[], AvFree> fft_in_, fft_out_;
    std::vector<float> mix_a_, mix_b_;  // scratch
    // The block waiting for the look-ahead: the equalized signal, the dry
    // one beside it (for a switch on or off), and the share of the first.
    std::vector<float> held_wet_, held_dry_;
    Wet held_mode_ = Wet::kNone;
    float held_gain_needed_ = 1.0f;  // the most the held block's peak allows
    float gain_ = 1.0f;              // the limiter's gain at the end of the last block handed out

public:
    struct State {
        std::optional<Gains> current, target;
        Response current_response, target_response;
        std::vector<float> history, ready, held_wet, held_dry;
        size_t fill = 0;
        Wet held_mode = Wet::kNone;
        float held_gain_needed = 1.0f;
        float gain = 1.0f;
    };
};

}  // namespace xa
