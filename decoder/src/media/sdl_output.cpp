// The desktop's audio device through SDL. Only SDL's audio subsystem is
// started, counted across players, so a host's own use of SDL is left alone.
#include <SDL.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/audio_output.h"
#include "engine/server_label_environment.h"

namespace xa {
namespace {

std::mutex g_sdl_mu;
// Never destroyed: a close may still end while the process exits.
std::condition_variable& g_sdl_closed = *new std::condition_variable;
int g_sdl_users = 0;
// Devices still closing on threads of their own.
int g_sdl_closing = 0;

// What the sound server is told of the next device SDL opens; g_sdl_mu is
// held. SDL's hints carry the stream's name and, to PipeWire, its role;
// SDL 2.26's PulseAudio backend drops the role, and no hint names an icon.
// libpulse adds PULSE_PROP to the properties of each context it makes, and
// the server gives a stream what its client has and it lacks; SDL makes a
// context per device, so the variable is set just before each open, after
// what the user put in it (the last of a key wins). Making the player
// added the variable (engine/server_label_environment.h), so setting it only
// replaces its value, which moves nothing under a reader on another thread.
void LabelNextStream(const char* role, const std::string& title) {
    static const std::string before = [] {
        const char* user = getenv("PULSE_PROP");
        return user && *user ? std::string(user) + " " : std::string();
    }();
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, title.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, role);
    const std::string pulse = before + "media.role=" + role + " application.icon_name=" + kStreamIconName;
    setenv("PULSE_PROP", pulse.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): see above
}

bool AcquireSdlAudio(std::string* error) {
    std::lock_guard lock(g_sdl_mu);
    if (g_sdl_users == 0) {
        SDL_SetHint(SDL_HINT_APP_NAME, "Corvanel Player");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Corvanel Player");
        LabelNextStream("music", "Playback");
        // The host owns the process's signals: SDL would turn SIGTERM and
        // SIGINT into quit events that nobody reads, and the player would
        // not end when asked to.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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

// A driver may have a single device, still held by one being closed.
void WaitForBackgroundCloses() {
    std::unique_lock lock(g_sdl_mu);
    g_sdl_closed.wait(lock, [] { return g_sdl_closing == 0; });
}

void ClosedInBackground() {
    {
        std::lock_guard lock(g_sdl_mu);
        --g_sdl_closing;
    }
    g_sdl_closed.notify_all();
    ReleaseSdlAudio();
}

// One open device and what its callback is handed: it is closed by whoever
// owns it last, so the callback's data lives as long as the device.
struct Device {
    explicit Device(FrameProducer& p) : producer(p) {}
    ~Device() {
        if (id != 0) SDL_CloseAudioDevice(id);
    }

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Device*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
        const size_t n = self->producer.Render(out, frames);
        // Running dry (a slow stream): silence rather than stale bytes.
        std::memset(out + 2 * n, 0, (frames - n) * 2 * sizeof(float));
    }

    FrameProducer& producer;
    SDL_AudioDeviceID id = 0;
};

// Closing an SDL device waits for its thread, which on PulseAudio sleeps
// until the server next asks for sound: a second or more. Pausing takes the
// device's lock, under which SDL calls the callback, and a paused device
// never calls it again: from here on nothing reaches the renderer, and the
// device is closed on a thread of its own that owns it and a hold on SDL's
// audio, so that a player's delete does not wait; only the next open does.
// A close still under way when the process ends is simply cut short.
void CloseInBackground(std::unique_ptr<Device> device) {
    SDL_PauseAudioDevice(device->id, 1);
    {
        std::lock_guard lock(g_sdl_mu);
        ++g_sdl_users;  // never the first: the caller holds SDL's audio
        ++g_sdl_closing;
    }
    try {
        std::thread([device = std::move(device)]() mutable {
            device.reset();
            ClosedInBackground();
            SDL_TLSCleanup();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the device was closed here, as the lambda went.
        ClosedInBackground();
    }
}

class SdlOutput : public AudioOutput {
public:
    explicit SdlOutput(FrameProducer& producer) : producer_(producer) {}
    ~SdlOutput() override {
        FinishPreparing();
        CloseDevice();
        if (sdl_) ReleaseSdlAudio();
    }

    // SDL's start (the sound server's handshake and its list of devices)
    // runs beside the input's own opening, a station's connection above all,
    // instead of after it.
    void Prepare() override {
        if (sdl_ || preparing_.joinable()) return;
        try {
            preparing_ = std::thread([this] {
                std::string ignored;  // Open() tries again and reports
                prepared_ = AcquireSdlAudio(&ignored);
                SDL_TLSCleanup();
            });
        } catch (const std::system_error&) {
            // No thread to be had: Open() starts SDL itself.
        }
    }

    bool Open(int rate, std::string* error) override {
        // A device the server dropped (it restarted) plays nothing again.
        if (device_ && rate == rate_ && SDL_GetAudioDeviceStatus(device_->id) != SDL_AUDIO_STOPPED) return true;
        FinishPreparing();
        CloseDevice();
        if (!sdl_ && !(sdl_ = AcquireSdlAudio(error))) return false;
        WaitForBackgroundCloses();
        {
            std::lock_guard lock(g_sdl_mu);
            LabelNextStream(role_, title_);
        }
        auto device = std::make_unique<Device>(producer_);
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kSdlDeviceFrames;
        want.callback = &Device::Callback;
        want.userdata = device.get();
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the device takes.
        device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device->id == 0) {
            *error = std::string("No audio output device: ") + SDL_GetError();
            return false;
        }
        device_ = std::move(device);
        rate_ = rate;
        ahead_ = have.samples;
        return true;
    }
    void Start() override {
        if (device_) SDL_PauseAudioDevice(device_->id, 0);
    }
    void Pause() override {
        if (device_) SDL_PauseAudioDevice(device_->id, 1);
    }
    void Close() override { CloseDevice(); }
    size_t AheadFrames() const override { return device_ ? ahead_ : 0; }
    // SDL keeps its error text per thread; our threads end before SDL does.
    void ThreadEnding() override { SDL_TLSCleanup(); }
    void SetStreamLabel(const char* role, const std::string& title) override {
        role_ = role;
        title_ = title;
    }

private:
    // A start that failed is tried once more by Open(), which reports it.
    void FinishPreparing() {
        if (!preparing_.joinable()) return;
        preparing_.join();
        sdl_ = prepared_;
    }
    void CloseDevice() {
        if (device_) CloseInBackground(std::move(device_));
    }

    FrameProducer& producer_;
    std::thread preparing_;
    bool prepared_ = false;
    bool sdl_ = false;
    std::unique_ptr<Device> device_;
    int rate_ = 0;
    size_t ahead_ = 0;
    const char* role_ = "music";
    std::string title_ = "Playback";
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSdlOutput(FrameProducer& producer) { return std::make_unique<SdlOutput>(producer); }

}  // namespace xa
