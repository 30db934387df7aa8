#pragma once
// What happens to decoded samples on their way to the output: equalizer,
// balance, wave level times master level, mute. Settings may be changed
// from any thread; Process() runs on the output thread only and picks the
// changes up at its next call, ramping levels over a few milliseconds so a
// change never clicks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/equalizer.h"

namespace xa {

struct Levels {
    int balance = 50;  // 0 left only .. 50 centre .. 100 right only
    int pcm = 100;
    int master = 100;
    bool operator==(const Levels&) const = default;
};

class SoundChain {
public:
    // Frames between a sample entering Process() and leaving it.
    static constexpr size_t kLatency = Equalizer::kLatency;

    // Each level 0..100, or -1 to keep it. Returns the levels now in force.
    Levels SetLevels(int balance, int pcm, int master);
    Levels GetLevels() const;
    void SetMuted(bool muted);
    void SetEqualizer(const std::optional<Equalizer::Gains>& gains);
    std::optional<Equalizer::Gains> GetEqualizer() const;

    // In place, interleaved stereo. Without take_changes the settings of
    // the last call stay in force (a stretch run again as it first ran).
    void Process(float* frames, size_t count, bool take_changes = true);
    // Forgets the signal held in the chain (after a seek or a new input).
    void Reset();

    // What the output thread's processing depends on besides its input:
    // saved before a stretch, restored to run it again.
    struct State {
        uint64_t seen_generation = 0;
        float gain_left = 1.0f, gain_right = 1.0f;
        float target_left = 1.0f, target_right = 1.0f;
        float step_left = 0.0f, step_right = 0.0f;
        Equalizer::State equalizer;
    };
    void Save(State& to) const;
    void Restore(const State& from);

    // The gain of a level 0..100: cubic, so equal steps sound about equal
    // and 0 is silence.
    static float LevelGain(int level);

private:
    struct Settings {
        Levels levels;
        bool muted = false;
        std::optional<Equalizer::Gains> eq;
    };
    void Changed();

    mutable std::mutex mu_;  // guards settings_ only; never held while processing
    Settings settings_;
    std::atomic<uint64_t> generation_{1};

    // Output thread state.
    uint64_t seen_generation_ = 0;
    float gain_left_ = 1.0f, gain_right_ = 1.0f;  // in force at the end of the last call
    float target_left_ = 1.0f, target_right_ = 1.0f;
    float step_left_ = 0.0f, step_right_ = 0.0f;  // per frame, towards the targets
    Equalizer equalizer_;
};

}  // namespace xa
