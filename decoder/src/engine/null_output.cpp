// No device: a thread of ours pulls frames through the chain as fast as
// they decode, for captures and tests.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio_output.h"
#include "engine/frame_fifo.h"
#include "engine/renderer.h"

namespace xa {
namespace {

// Large pulls: each is one turn of the fifo's lock against the input
// thread's, and no listener hears their size. Against 1024 frames a pull,
// throughput per CPU second rose 6 to 8 % (medians of 12 interleaved runs).
constexpr size_t kPullFrames = 8192;
// Once dry, the pull waits for a few pulls' worth, so that it does not wake
// for every decoded frame when decoding is the slower side.
constexpr size_t kResumeFrames = 2 * kPullFrames;

class NullOutput : public AudioOutput {
public:
    NullOutput(Renderer& renderer, FrameFifo& fifo) : renderer_(renderer), fifo_(fifo) {}
    ~NullOutput() override {
        {
            std::lock_guard lock(mu_);
            quit_ = true;
        }
        cv_.notify_all();
        fifo_.Wake();
        if (thread_.joinable()) thread_.join();
    }

    bool Open(int, std::string*) override {
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        return true;
    }
    void Start() override {
        {
            std::lock_guard lock(mu_);
            running_ = true;
        }
        cv_.notify_all();
    }
    void Pause() override {
        std::lock_guard lock(mu_);
        running_ = false;
    }
    void ThreadEnding() override {}

private:
    void Run() {
        std::vector<float> buffer(kPullFrames * 2);
        for (;;) {
            // Taken first, so a wake for quitting is never missed.
            const uint64_t wakes = fifo_.WakeCount();
            {
                std::unique_lock lock(mu_);
                cv_.wait(lock, [&] { return running_ || quit_; });
                if (quit_) return;
            }
            if (renderer_.Render(buffer.data(), kPullFrames) == 0) fifo_.WaitForData(wakes, kResumeFrames);
        }
    }

    Renderer& renderer_;
    FrameFifo& fifo_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool running_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullOutput(Renderer& renderer, FrameFifo& fifo) {
    return std::make_unique<NullOutput>(renderer, fifo);
}

}  // namespace xa
