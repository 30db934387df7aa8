// The desktop's sound through the sound server's own client library, where
// a PulseAudio server (or PipeWire's) answers. SDL's device cannot be
// corked: paused, it streams silence, so the server, the card and the
// desktop's mixer stay busy, and its thread follows every request of the
// server. Here a pause fades out and corks the stream, a stop closes it,
// and the server asks for sound a third as often as SDL's thread followed:
// the stream holds 70 ms, and a change of level or equalizer does not wait
// behind it, as what is queued and not yet heard is rendered again with the
// change and written over itself (the server rewinds what it had mixed).
//
// Locking order: the renderer's hook lock (held while a change of a setting
// is told), then the main loop's lock, then the renderer's (the fifo's and
// the chain's, taken by Render), then the listener's (the player's
// notifier). Every callback of libpulse runs on the loop's thread with the
// loop's lock held; the input thread takes it around each of its calls.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_output.h"
#include "engine/server_label_environment.h"
#include "media/pulse_output.h"

namespace xa {
namespace {

constexpr size_t kFrameBytes = 2 * sizeof(float);
// What the stream holds ahead of what is heard (70 ms at 44.1 kHz). Every
// request of the server wakes the client twice (the request, and the
// release of the block written before), so the client's cost is in their
// number: 35 ms queued woke it 115 times a second for 0.33 % of a core,
// this 57 times for 0.23 %. A pause still drains it within 100 ms.
constexpr size_t kStreamFrames = 3072;
// The server asks for sound when half of it is free: a request every
// 35 ms, with 35 ms still queued against a late answer.
constexpr size_t kRequestFrames = kStreamFrames / 2;
// Where the sound stops and starts again: long enough that no step is
// heard, short enough that a pause still sounds at once.
constexpr int kFadeMs = 5;
// How far ahead of what is heard a rewrite starts: the server is still to
// get it, and the sink must be able to take back what it mixed from there.
constexpr int kRewriteMarginMs = 10;
// Silence ahead of the sound where a corked stream starts again: more than
// the sink's rewind at the uncork takes back of it (measured 20-40 frames).
constexpr size_t kLeadFrames = 256;
// Before the stream has started, sound that is not decoded yet is waited
// for in steps this long instead of being queued as silence, which would be
// heard as a hole at the start.
constexpr int kTopUpMs = 5;
// The first wait before connecting again to a server that went away; it
// doubles up to the last, so that a server back is heard within seconds.
constexpr int kFirstRetryMs = 250;
constexpr int kLastRetryMs = 2000;

// One stream and what its callbacks reach; each callback checks that its
// stream is still the output's before it acts.
class PulseOutput final : public AudioOutput {
public:
    explicit PulseOutput(FrameProducer& producer) : producer_(producer) {}
    ~PulseOutput() override {
        if (!loop_) return;
        producer_.SetOnChange({});
        pa_threaded_mainloop_lock(loop_);
        want_play_ = false;
        CancelRetry();
        DropStream();
        for (pa_stream* s : leaving_) Disconnect(s);
        leaving_.clear();
        DropContext();
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // The server's handshake runs beside the input's own opening.
    void Prepare() override {
        if (!StartLoop()) return;
        pa_threaded_mainloop_lock(loop_);
        if (!ContextUsable()) Connect();
        pa_threaded_mainloop_unlock(loop_);
    }

    bool Open(int rate, std::string* error) override {
        if (!StartLoop()) {
            *error = "No audio output device: the sound server's client could not start";
            return false;
        }
        pa_threaded_mainloop_lock(loop_);
        const bool ok = OpenLocked(rate, error);
        pa_threaded_mainloop_unlock(loop_);
        return ok;
    }

    void Start() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        if (!want_play_ && (stream_ || lost_)) {
            want_play_ = true;
            fade_in_left_ = FadeFrames();
            since_start_ = 0;
            if (drain_) {
                pa_operation_cancel(drain_);
                pa_operation_unref(drain_);
                drain_ = nullptr;
            }
            if (StreamReady()) {
                // Sound goes out now, not at the server's next request.
                if (corked_ && played_) Lead();
                played_ = true;
                Write(pa_stream_writable_size(stream_));
                Cork(false);
            } else if (lost_) {
                Retry();
            }
        }
        pa_threaded_mainloop_unlock(loop_);
    }

    void Pause() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        PauseLocked();
        pa_threaded_mainloop_unlock(loop_);
    }

    // The stream goes once what it holds is heard: the server is idle and
    // the desktop shows nothing playing.
    void Close() override {
        if (!loop_) return;
        pa_threaded_mainloop_lock(loop_);
        PauseLocked();
        CancelRetry();
        lost_ = false;
        RetireStream();
        pa_threaded_mainloop_unlock(loop_);
    }

    size_t AheadFrames() const override { return stream_ ? ahead_ : 0; }
    void ThreadEnding() override {}
    void SetStreamLabel(const char* role, const std::string& title) override {
        role_ = role;
        title_ = title;
    }
    void SetListener(OutputListener* listener) override { listener_ = listener; }

private:
    bool StartLoop() {
        if (loop_) return true;
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return false;
        pa_threaded_mainloop_set_name(loop_, "corvanel-pulse");
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
            return false;
        }
        producer_.SetOnChange([this] { Changed(); });
        return true;
    }

    // A level or the equalizer changed (on the thread that changed it):
    // what is queued and not yet heard is rendered again, once the server
    // has said how much that is. Changes made before its answer are all
    // written with it.
    void Changed() {
        pa_threaded_mainloop_lock(loop_);
        if (!timing_ && want_play_ && StreamReady())
            timing_ = pa_stream_update_timing_info(stream_, &PulseOutput::TimingKnown, this);
        pa_threaded_mainloop_unlock(loop_);
    }

    static void TimingKnown(pa_stream* s, int success, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        if (s != self->stream_) return;
        self->CancelTiming();
        if (success) self->Rewrite();
    }

    void CancelTiming() {
        if (!timing_) return;
        pa_operation_cancel(timing_);
        pa_operation_unref(timing_);
        timing_ = nullptr;
    }

    // Writes the frames not yet heard once more, rendered again with the
    // change, over themselves (the server rewinds what it had mixed of
    // them), as far as the frames written follow one another. The change
    // comes in where they start and everything before sounds as it did,
    // so the sound joins wherever the server takes up the new frames.
    void Rewrite() {
        if (!want_play_ || !StreamReady() || corked_) return;
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(stream_, &latency, &negative) < 0 || negative) return;
        const auto queued = static_cast<size_t>(latency * static_cast<pa_usec_t>(rate_) / PA_USEC_PER_SEC);
        const auto margin = static_cast<size_t>(rate_ * kRewriteMarginMs / 1000);
        if (queued <= margin) return;
        const size_t back = std::min(joined_, queued - margin);
        again_.resize(2 * back);
        const size_t n = producer_.RenderAgain(back, again_.data());
        if (n == 0) return;
        const size_t fade = FadeFrames();
        for (size_t i = 0; i < n; ++i) {
            const size_t at = since_start_ - n + i;
            if (at >= fade) break;
            const float g = static_cast<float>(at + 1) / static_cast<float>(fade);
            again_[2 * i] *= g;
            again_[2 * i + 1] *= g;
        }
        const auto bytes = static_cast<int64_t>(n * kFrameBytes);
        pa_stream_write(stream_, again_.data(), n * kFrameBytes, nullptr, -bytes, PA_SEEK_RELATIVE);
    }

    bool ContextUsable() const {
        if (!context_) return false;
        const pa_context_state_t s = pa_context_get_state(context_);
        return s != PA_CONTEXT_FAILED && s != PA_CONTEXT_TERMINATED;
    }

    void Connect() {
        DropContext();
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Corvanel Player");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, kStreamIconName);
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Corvanel Player", props);
        pa_proplist_free(props);
        if (!context_) return;
        pa_context_set_state_callback(context_, &PulseOutput::ContextChanged, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) DropContext();
    }

    bool OpenLocked(int rate, std::string* error) {
        if (StreamReady() && rate == rate_) return true;
        // The callbacks leave the stream and the context to this wait.
        making_ = true;
        const bool ok = Make(rate, error);
        making_ = false;
        return ok;
    }

    bool Make(int rate, std::string* error) {
        const int old_rate = rate_;
        RetireStream();
        rate_ = rate;
        if (!ContextUsable()) Connect();
        while (context_ && pa_context_get_state(context_) != PA_CONTEXT_READY && ContextUsable())
            pa_threaded_mainloop_wait(loop_);
        if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) {
            *error = std::string("No audio output device: ") +
                     pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_CONNECTIONREFUSED);
            DropContext();
            rate_ = old_rate;
            return false;
        }
        lost_ = false;
        CancelRetry();
        if (MakeStream(title_)) return true;
        // A name the server would not take is no missing device: the
        // stream is tried again under the player's plain one.
        if (ContextUsable() && MakeStream("Playback")) return true;
        *error = std::string("The sound server refused the stream: ") +
                 pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_UNKNOWN);
        return false;
    }

    // A stream at the output's rate under its label, connected; its state
    // comes to StreamChanged.
    bool NewStream(const std::string& name, pa_stream_flags_t flags) {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate_), 2};
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, name.c_str());
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, role_);
        stream_ = pa_stream_new_with_proplist(context_, name.c_str(), &format, nullptr, props);
        pa_proplist_free(props);
        if (!stream_) return false;
        pa_stream_set_state_callback(stream_, &PulseOutput::StreamChanged, this);
        pa_stream_set_write_callback(stream_, &PulseOutput::WriteRequested, this);
        pa_stream_set_started_callback(stream_, &PulseOutput::Started, this);
        pa_stream_set_underflow_callback(stream_, &PulseOutput::RanDry, this);
        started_ = false;
        played_ = false;
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(kStreamFrames * kFrameBytes);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(kRequestFrames * kFrameBytes);
        attr.fragsize = static_cast<uint32_t>(-1);
        // The level and the equalizer are applied before the sound is
        // queued, so the whole latency is kept within the stream's buffer:
        // a change is heard within it.
        corked_ = (flags & PA_STREAM_START_CORKED) != 0;
        if (pa_stream_connect_playback(stream_, nullptr, &attr,
                                       static_cast<pa_stream_flags_t>(flags | PA_STREAM_ADJUST_LATENCY), nullptr,
                                       nullptr) < 0) {
            DropStream();
            return false;
        }
        return true;
    }

    // Waits until the stream plays or fails; true when it is ready, corked.
    bool MakeStream(const std::string& name) {
        if (!NewStream(name, PA_STREAM_START_CORKED)) return false;
        for (;;) {
            const pa_stream_state_t s = pa_stream_get_state(stream_);
            if (s == PA_STREAM_READY) break;
            if (s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED) {
                DropStream();
                return false;
            }
            pa_threaded_mainloop_wait(loop_);
        }
        const pa_buffer_attr* got = pa_stream_get_buffer_attr(stream_);
        ahead_ = got ? got->tlength / kFrameBytes : kStreamFrames;
        return true;
    }

    bool StreamReady() const { return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY; }

    size_t FadeFrames() const { return static_cast<size_t>(rate_ * kFadeMs / 1000); }

    // Renders up to bytes of sound into the stream, fading in where a
    // start asked for it.
    void Write(size_t bytes) {
        if (!want_play_ || !StreamReady() || bytes < kFrameBytes) return;
        void* data = nullptr;
        size_t room = bytes;
        if (pa_stream_begin_write(stream_, &data, &room) < 0 || !data) return;
        size_t frames = std::min(bytes, room) / kFrameBytes;
        auto* out = static_cast<float*>(data);
        const size_t n = producer_.Render(out, frames);
        if (n < frames && !started_ && n > 0) {
            // Not heard yet: the rest comes when it is decoded.
            frames = n;
            TopUpLater();
        } else if (n < frames && !started_) {
            // Nothing more (an end, or a stream that stalls): what there is
            // plays now.
            if (pa_operation* op = pa_stream_trigger(stream_, nullptr, nullptr)) pa_operation_unref(op);
            started_ = true;
        }
        // Running dry (a slow stream): silence rather than stale bytes.
        std::memset(out + 2 * n, 0, (frames - n) * kFrameBytes);
        if (frames == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        Wrote(n, frames);
        if (fade_in_left_ > 0) {
            const size_t fade = FadeFrames();
            for (size_t i = 0; i < frames && fade_in_left_ > 0; ++i, --fade_in_left_) {
                // From the first step up, so that no frame is made silence.
                const float g = static_cast<float>(fade - fade_in_left_ + 1) / static_cast<float>(fade);
                out[2 * i] *= g;
                out[2 * i + 1] *= g;
            }
        }
        pa_stream_write(stream_, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
    }

    // A stream corked by a pause has played all it held and may have read
    // on past it into silence: the sound starts where it reads, behind a little
    // silence, as the sink mixes in a stream it uncorks by rewinding what
    // it had mixed without it, and its first frames (the fade-in) would be
    // lost where the rewind cannot reach.
    void Lead() {
        const std::vector<float> silence(2 * kLeadFrames, 0.0f);
        pa_stream_write(stream_, silence.data(), silence.size() * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE_ON_READ);
        joined_ = 0;
    }

    // What a rewrite may reach back over: rendered frames that follow one
    // another in the stream, and where a start's fade-in lies among them.
    void Wrote(size_t rendered, size_t frames) {
        joined_ = rendered < frames ? 0 : joined_ + frames;
        since_start_ += frames;
    }

    void TopUpLater() {
        if (top_up_) return;
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        timeval at{};
        pa_timeval_add(pa_gettimeofday(&at), static_cast<pa_usec_t>(kTopUpMs) * PA_USEC_PER_MSEC);
        top_up_ = api->time_new(api, &at, &PulseOutput::TopUpDue, this);
    }

    void CancelTopUp() {
        if (!top_up_) return;
        pa_threaded_mainloop_get_api(loop_)->time_free(top_up_);
        top_up_ = nullptr;
    }

    static void TopUpDue(pa_mainloop_api*, pa_time_event*, const timeval*, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        self->CancelTopUp();
        if (self->StreamReady()) self->Write(pa_stream_writable_size(self->stream_));
    }

    static void Started(pa_stream* s, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        if (s == self->stream_) self->started_ = true;
    }

    // Once it ran dry the server waits for a full buffer again.
    static void RanDry(pa_stream* s, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        if (s == self->stream_) self->started_ = false;
    }

    // The frames that follow fade out behind what is queued; once that is
    // heard, the stream is corked. Nothing reaches the renderer after this.
    void PauseLocked() {
        if (!want_play_) return;
        want_play_ = false;
        CancelRetry();
        if (!StreamReady()) return;
        const size_t fade = FadeFrames();
        std::vector<float> out(2 * fade);
        const size_t n = producer_.Render(out.data(), fade);
        for (size_t i = 0; i < n; ++i) {
            // From where a fade-in stopped, if it had not ended yet.
            const float g = static_cast<float>(fade - i) / static_cast<float>(fade);
            out[2 * i] *= g;
            out[2 * i + 1] *= g;
        }
        fade_in_left_ = 0;
        if (n > 0) pa_stream_write(stream_, out.data(), n * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        // Its fade-out is not to be rendered again without it.
        joined_ = 0;
        if (corked_) return;
        drain_ = pa_stream_drain(stream_, &PulseOutput::Drained, this);
        if (!drain_) Cork(true);
    }

    void Cork(bool on) {
        if (!StreamReady() || corked_ == on) return;
        corked_ = on;
        if (pa_operation* op = pa_stream_cork(stream_, on ? 1 : 0, nullptr, nullptr)) pa_operation_unref(op);
    }

    static void Drained(pa_stream* s, int, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        if (s != self->stream_) {
            self->Leave(s);
            return;
        }
        if (self->drain_) {
            pa_operation_unref(self->drain_);
            self->drain_ = nullptr;
        }
        if (!self->want_play_) self->Cork(true);
    }

    // A stream that another rate or a close replaces: it goes once its
    // last sound is heard, if it is still draining; at once otherwise.
    void RetireStream() {
        if (!stream_) return;
        if (drain_) {
            // Its drain still ends in Drained, which lets it go.
            pa_operation_unref(drain_);
            drain_ = nullptr;
            leaving_.push_back(stream_);
            stream_ = nullptr;
            CancelTiming();
            joined_ = 0;
            return;
        }
        DropStream();
    }

    void Leave(pa_stream* s) {
        const auto it = std::find(leaving_.begin(), leaving_.end(), s);
        if (it == leaving_.end()) return;
        leaving_.erase(it);
        Disconnect(s);
    }

    static void Disconnect(pa_stream* s) {
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_set_write_callback(s, nullptr, nullptr);
        pa_stream_set_started_callback(s, nullptr, nullptr);
        pa_stream_set_underflow_callback(s, nullptr, nullptr);
        pa_stream_disconnect(s);
        pa_stream_unref(s);
    }

    void DropStream() {
        if (drain_) {
            pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
            drain_ = nullptr;
        }
        CancelTopUp();
        CancelTiming();
        joined_ = 0;
        if (!stream_) return;
        Disconnect(stream_);
        stream_ = nullptr;
        corked_ = true;
    }

    void DropContext() {
        if (!context_) return;
        for (pa_stream* s : leaving_) Disconnect(s);
        leaving_.clear();
        DropStream();
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }

    static void ContextChanged(pa_context* c, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        const pa_context_state_t s = pa_context_get_state(c);
        if (c == self->context_ && (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED)) self->Lost();
        if (c == self->context_ && s == PA_CONTEXT_READY && self->lost_ && !self->making_) self->Reopen();
        pa_threaded_mainloop_signal(self->loop_, 0);
    }

    static void StreamChanged(pa_stream* st, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        const pa_stream_state_t s = pa_stream_get_state(st);
        if (st == self->stream_ && (s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED)) self->Lost();
        if (st == self->stream_ && s == PA_STREAM_READY && self->lost_ && !self->making_) self->Back();
        pa_threaded_mainloop_signal(self->loop_, 0);
    }

    static void WriteRequested(pa_stream* s, size_t bytes, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        if (s == self->stream_) self->Write(bytes);
    }

    // The server went away or dropped the stream. Only a stream that is
    // heard is brought back by itself; anything else opens anew at its
    // next Open.
    void Lost() {
        if (making_) return;
        if (lost_) {
            if (want_play_) Retry();
            return;
        }
        const bool playing = want_play_;
        DropStream();
        if (!playing) return;
        lost_ = true;
        retry_ms_ = kFirstRetryMs;
        if (listener_) listener_->OutputLost("The sound server went away; waiting for it to come back");
        Retry();
    }

    void Retry() {
        if (retry_ || !want_play_) return;
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
        timeval at{};
        pa_timeval_add(pa_gettimeofday(&at), static_cast<pa_usec_t>(retry_ms_) * PA_USEC_PER_MSEC);
        retry_ = api->time_new(api, &at, &PulseOutput::RetryDue, this);
        retry_ms_ = std::min(2 * retry_ms_, kLastRetryMs);
    }

    void CancelRetry() {
        if (!retry_) return;
        pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
        retry_ = nullptr;
    }

    static void RetryDue(pa_mainloop_api*, pa_time_event*, const timeval*, void* user) {
        auto* self = static_cast<PulseOutput*>(user);
        self->CancelRetry();
        if (!self->want_play_ || !self->lost_) return;
        if (self->ContextUsable() && pa_context_get_state(self->context_) == PA_CONTEXT_READY) {
            self->Reopen();
            return;
        }
        self->Connect();
        if (!self->context_) self->Retry();
    }

    // The server is back: a stream like the lost one, playing, without
    // waiting, as this runs on the loop's own thread.
    void Reopen() {
        DropStream();
        if (!NewStream(title_, PA_STREAM_NOFLAGS)) Retry();
    }

    void Back() {
        lost_ = false;
        fade_in_left_ = FadeFrames();
        since_start_ = 0;
        const pa_buffer_attr* got = pa_stream_get_buffer_attr(stream_);
        ahead_ = got ? got->tlength / kFrameBytes : kStreamFrames;
        if (!want_play_) Cork(true);
        if (listener_) listener_->OutputBack();
    }

    FrameProducer& producer_;
    OutputListener* listener_ = nullptr;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::vector<pa_stream*> leaving_;  // closed, still draining
    pa_operation* drain_ = nullptr;    // of stream_ only
    pa_time_event* retry_ = nullptr;
    pa_time_event* top_up_ = nullptr;
    pa_operation* timing_ = nullptr;  // of stream_ only: asked before a rewrite
    std::vector<float> again_;        // what a rewrite renders
    size_t joined_ = 0;               // frames last written that follow one another, rendered
    size_t since_start_ = 0;          // frames written since the last start
    int retry_ms_ = kFirstRetryMs;
    int rate_ = 0;
    size_t ahead_ = 0;
    size_t fade_in_left_ = 0;
    bool want_play_ = false;
    bool corked_ = true;
    bool started_ = false;  // the server plays what is queued
    bool played_ = false;   // the stream was started since it was made
    bool lost_ = false;     // a heard stream went with the server
    bool making_ = false;   // Open waits for the server
    const char* role_ = "music";
    std::string title_ = "Playback";
};

}  // namespace

std::unique_ptr<AudioOutput> MakePulseOutput(FrameProducer& producer) {
    return std::make_unique<PulseOutput>(producer);
}

}  // namespace xa
