#include "audio_track.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "engine/audio_output.h"
#include "engine/frame_fifo.h"
#include "engine/renderer.h"
#include "engine/sound_chain.h"
#include "engine/stream_title.h"

namespace xav {
namespace {

// Frames the output may hold ahead of the device (about 0.75 s at 44.1 kHz).
constexpr size_t kFifoFrames = 32768;
// The frames just handed to the device are heard over the next buffer's
// time, not at once.
constexpr double kDeviceFrames = xa::kSdlDeviceFrames;

}  // namespace

// The device and everything its callback reads, kept together so that they
// can outlive the track while the device closes.
struct AudioTrack::Playback {
    Playback() : fifo(kFifoFrames), renderer(fifo, chain, nullptr) {}
    // The device's callback reads the fifo: stop it before anything else goes.
    ~Playback() { output.reset(); }

    xa::SoundChain chain;
    xa::FrameFifo fifo;
    xa::Renderer renderer;
    std::unique_ptr<xa::AudioOutput> output;
};

AudioTrack::AudioTrack() : playback_(std::make_unique<Playback>()) {}

AudioTrack::~AudioTrack() {
    if (!playback_->output) return;
    // Closing an SDL device waits for its thread, which on PulseAudio sleeps
    // until the server next asks for sound: up to seconds. Pausing first
    // means the callback is never called again; the device is then closed
    // on a thread of its own, which owns everything the callback could
    // still reach, so closing a video (and quitting) does not wait for it;
    // a close still under way when the process ends is simply cut short.
    playback_->output->Pause();
    try {
        std::thread([playback = std::move(playback_)]() mutable {
            playback->output->ThreadEnding();
            playback.reset();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the device was closed here, as the lambda went.
    }
}

std::unique_ptr<AudioTrack> AudioTrack::Open(std::unique_ptr<xa::FileSource> source, const std::string& path) {
    if (!source) return nullptr;
    std::unique_ptr<AudioTrack> track(new AudioTrack());
    track->source_ = std::move(source);
    track->decoder_ = xa::MediaDecoder::Open(track->source_.get());
    if (!track->decoder_) return nullptr;
    track->rate_ = track->decoder_->Info().sample_rate;
    Playback& playback = *track->playback_;
    playback.renderer.SetRate(track->rate_);
    playback.output = xa::MakeDeviceOutput(playback.renderer);
    playback.output->SetStreamLabel("video", xa::StreamTitle(track->decoder_->Info().tags, path));
    std::string error;
    const bool opened = playback.output->Open(track->rate_, &error);
    // Opened on a thread that ends soon after: what SDL keeps for it goes now.
    playback.output->ThreadEnding();
    if (!opened) return nullptr;
    return track;
}

void AudioTrack::Fill() {
    while (!decoded_all_) {
        switch (feed_.Next(*decoder_, playback_->fifo, nullptr, nullptr)) {
        case xa::FrameFeed::Step::kMoved: break;
        case xa::FrameFeed::Step::kFull: return;
        case xa::FrameFeed::Step::kEnded: decoded_all_ = true; return;
        }
    }
}

void AudioTrack::Start() {
    if (running_) return;
    running_ = true;
    seen_played_ = playback_->fifo.GetProgress().played;
    seen_at_ = Steady::now();
    playback_->output->Start();
}

void AudioTrack::Pause() {
    if (!running_) return;
    paused_at_ = Clock();
    running_ = false;
    playback_->output->Pause();
}

void AudioTrack::Rewind() {
    Pause();
    decoder_->Seek(0);
    playback_->fifo.Flush();
    feed_.Clear();
    decoded_all_ = false;
    paused_at_ = last_clock_ = 0;
    seen_played_ = 0;
}

bool AudioTrack::Ended() const { return playback_->fifo.GetProgress().drained; }

double AudioTrack::Clock() {
    if (!running_) return paused_at_;
    const xa::FrameFifo::Progress progress = playback_->fifo.GetProgress();
    const Steady::time_point now = Steady::now();
    if (progress.played != seen_played_) {
        seen_played_ = progress.played;
        seen_at_ = now;
    }
    // The device pulls a buffer at a time: between two pulls the sound
    // moves on at its own pace, up to one buffer's worth.
    const double buffer = kDeviceFrames / rate_;
    double since = std::chrono::duration<double>(now - seen_at_).count();
    if (!progress.drained) since = std::min(since, buffer);
    // A sample also waits in the sound chain before it leaves for the device.
    const double held = kDeviceFrames + static_cast<double>(xa::SoundChain::kLatency);
    const double heard = std::max(0.0, (static_cast<double>(seen_played_) - held) / rate_);
    // Never backwards, and not behind where a pause left it.
    last_clock_ = std::max({last_clock_, paused_at_, heard + since});
    return last_clock_;
}

}  // namespace xav
