#pragma once
// The output side of the fifo: takes decoded frames, runs them through the
// sound chain and copies what comes out to the capture file. Runs on the
// output's thread only (SDL's callback or the pull thread).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio_output.h"
#include "engine/frame_fifo.h"
#include "engine/sound_chain.h"
#include "engine/wav_writer.h"

namespace xa {

class Renderer final : public FrameProducer {
public:
    // on_ran_dry runs on the output's thread whenever the sound had a
    // cushion of at least one more read and then found the fifo empty
    // before its end: the input fell behind.
    Renderer(FrameFifo& fifo, SoundChain& chain, WavWriter* capture, std::function<void()> on_ran_dry = {})
        : fifo_(fifo), chain_(chain), capture_(capture), on_ran_dry_(std::move(on_ran_dry)) {}

    // The rate of the frames that follow; set before the output starts.
    void SetRate(int rate) { rate_ = rate; }
    size_t Render(float* out, size_t count) override;
    size_t RenderAgain(size_t back, float* out) override;
    // While set, what was rendered is kept (its frames as they left the
    // fifo and the chain's state before them) for RenderAgain.
    void SetOnChange(const std::function<void()>& changed) override;
    // A setting of the chain changed: tells the output, if it asked.
    void SettingsChanged();

private:
    // One Render's frames before the chain, and the chain's state then.
    struct Kept {
        uint64_t start = 0;  // index of its first frame among all rendered
        bool reset = false;  // the chain forgot the signal before it (a new epoch)
        SoundChain::State before;
        std::vector<float> frames;
    };
    void Keep(const float* frames, size_t count, bool reset);

    FrameFifo& fifo_;
    SoundChain& chain_;
    WavWriter* const capture_;
    const std::function<void()> on_ran_dry_;
    std::atomic<int> rate_{44100};
    uint64_t epoch_ = 0;
    size_t tail_left_ = 0;  // frames still held inside the chain
    bool end_acked_ = false;
    bool cushioned_ = false;  // a read left another read's worth behind

    std::mutex hook_mu_;  // guards on_change_; held while it runs
    std::function<void()> on_change_;
    std::atomic<bool> keeping_{false};
    // Output thread only.
    std::deque<Kept> kept_;
    std::vector<Kept> spare_;  // dropped entries, their buffers reused
    size_t kept_frames_ = 0;
    uint64_t rendered_ = 0;
    std::vector<float> scratch_;
};

}  // namespace xa
