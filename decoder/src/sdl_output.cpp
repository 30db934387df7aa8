// The desktop's audio device through SDL. Only SDL's audio subsystem is
// started, counted across players, so a host's own use of SDL is left alone.
#include <SDL.h>

#include <cstring>
#include <mutex>

#include "audio_output.h"
#include "renderer.h"

namespace xa {
namespace {

std::mutex g_sdl_mu;
int g_sdl_users = 0;

bool AcquireSdlAudio(std::string* error) {
    std::lock_guard lock(g_sdl_mu);
    if (g_sdl_users == 0) {
        SDL_SetHint(SDL_HINT_APP_NAME, "Corvanel Player");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Corvanel Player");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Playback");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "music");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = std::string("No audio output device: ") + SDL_GetError();
            return false;
        }
    }
    ++g_sdl_users;
    return true;
}

void ReleaseSdlAudio() {
    std::lock_guard lock(g_sdl_mu);
    if (--g_sdl_users == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

class SdlOutput : public AudioOutput {
public:
    explicit SdlOutput(Renderer& renderer) : renderer_(renderer) {}
    ~SdlOutput() override {
        CloseDevice();
        if (sdl_) ReleaseSdlAudio();
    }

    bool Open(int rate, std::string* error) override {
        if (device_ != 0 && rate == rate_) return true;
        CloseDevice();
        if (!sdl_ && !(sdl_ = AcquireSdlAudio(error))) return false;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kSdlDeviceFrames;
        want.callback = &Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the device takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            *error = std::string("No audio output device: ") + SDL_GetError();
            return false;
        }
        rate_ = rate;
        return true;
    }
    void Start() override {
        if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    }
    void Pause() override {
        if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
    }
    // SDL keeps its error text per thread; our threads end before SDL does.
    void ThreadEnding() override { SDL_TLSCleanup(); }

private:
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlOutput*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
        const size_t n = self->renderer_.Render(out, frames);
        // Running dry (a slow stream): silence rather than stale bytes.
        std::memset(out + 2 * n, 0, (frames - n) * 2 * sizeof(float));
    }
    void CloseDevice() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    Renderer& renderer_;
    bool sdl_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSdlOutput(Renderer& renderer) { return std::make_unique<SdlOutput>(renderer); }

}  // namespace xa
