// Which output carries a player's sound to the desktop: the sound server's
// own client where a server answers, as only there a paused stream is
// corked and a stopped one goes; SDL's device otherwise (no server, or
// SDL_AUDIODRIVER naming another of SDL's drivers). The choice is made
// again at every open without a device, so a server that starts later is
// found by the next play.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio_output.h"
#include "media/pulse_output.h"

namespace xa {
namespace {

bool SdlDriverNamed() {
    // Read once per output, on the thread that makes it, before it runs.
    const char* driver = std::getenv("SDL_AUDIODRIVER");  // NOLINT(concurrency-mt-unsafe)
    return driver && *driver && std::strcmp(driver, "pulseaudio") != 0;
}

class DeviceOutput final : public AudioOutput {
public:
    explicit DeviceOutput(FrameProducer& producer) : producer_(producer), sdl_only_(SdlDriverNamed()) {}

    void Prepare() override {
        if (active_) return;
        (sdl_only_ ? Sdl() : Pulse()).Prepare();
    }
    bool Open(int rate, std::string* error) override {
        if (active_ && active_ == sdl_.get()) {
            if (sdl_->Open(rate, error)) return true;
            active_ = nullptr;
        }
        if (!sdl_only_) {
            if (Pulse().Open(rate, error)) {
                active_ = pulse_.get();
                return true;
            }
            active_ = nullptr;
        }
        if (Sdl().Open(rate, error)) {
            active_ = sdl_.get();
            return true;
        }
        return false;
    }
    void Start() override {
        if (active_) active_->Start();
    }
    void Pause() override {
        if (active_) active_->Pause();
    }
    void Close() override {
        if (active_) active_->Close();
    }
    size_t AheadFrames() const override { return active_ ? active_->AheadFrames() : 0; }
    void ThreadEnding() override {
        if (sdl_) sdl_->ThreadEnding();
    }
    void SetStreamLabel(const char* role, const std::string& title) override {
        role_ = role;
        title_ = title;
        if (pulse_) pulse_->SetStreamLabel(role, title);
        if (sdl_) sdl_->SetStreamLabel(role, title);
    }
    void SetListener(OutputListener* listener) override {
        listener_ = listener;
        if (pulse_) pulse_->SetListener(listener);
    }

private:
    AudioOutput& Pulse() {
        if (!pulse_) {
            pulse_ = MakePulseOutput(producer_);
            pulse_->SetStreamLabel(role_, title_);
            pulse_->SetListener(listener_);
        }
        return *pulse_;
    }
    AudioOutput& Sdl() {
        if (!sdl_) {
            sdl_ = MakeSdlOutput(producer_);
            sdl_->SetStreamLabel(role_, title_);
        }
        return *sdl_;
    }

    FrameProducer& producer_;
    const bool sdl_only_;
    std::unique_ptr<AudioOutput> pulse_;
    std::unique_ptr<AudioOutput> sdl_;
    AudioOutput* active_ = nullptr;
    OutputListener* listener_ = nullptr;
    const char* role_ = "music";
    std::string title_ = "Playback";
};

}  // namespace

std::unique_ptr<AudioOutput> MakeDeviceOutput(FrameProducer& producer) {
    return std::make_unique<DeviceOutput>(producer);
}

}  // namespace xa
