#include "engine/player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/dropped_start.h"
#include "engine/read_ahead.h"
#include "engine/source_choice.h"
#include "engine/stream_title.h"

namespace xa {
namespace {

// Half a second at 48 kHz: rides out a slow disk or a busy machine, and a
// seek or a new input throws little decoded audio away.
constexpr size_t kFifoFrames = 24000;
// The input thread sleeps until a quarter of the fifo is free again, so it
// wakes a few times a second while playing, not at every device buffer.
constexpr size_t kRefillFrames = kFifoFrames / 4;
// Positions go out every fifth of a second of played audio.
constexpr int kReportsPerSecond = 5;
// Range of the position reports: fine enough for any seek bar.
constexpr uint32_t kPositionRange = 10000;
PendingMessage ParametersNote(const StreamInfo& info) {
    PendingMessage parameters;
    parameters.message.type = XA_MSG_STREAM_PARAMETERS;
    parameters.message.u.parameters.frequency = static_cast<uint32_t>(info.sample_rate);
    parameters.message.u.parameters.bitrate = static_cast<int16_t>(std::clamp(info.bitrate_kbps, 0, 32767));
    parameters.message.u.parameters.channels = static_cast<uint8_t>(std::clamp(info.channels, 0, 255));
    return parameters;
}

// A length told in whole seconds, as the first hosts know it, and then in
// milliseconds.
void AddLengthNotes(std::vector<PendingMessage>& notes, double seconds) {
    PendingMessage duration;
    duration.message.type = XA_MSG_STREAM_DURATION;
    duration.message.u.duration = static_cast<uint32_t>(std::llround(seconds));
    notes.push_back(std::move(duration));
    PendingMessage length;
    length.message.type = XA_MSG_STREAM_LENGTH;
    length.message.u.length_ms = static_cast<uint64_t>(std::llround(seconds * 1000));
    notes.push_back(std::move(length));
}

}  // namespace

Player::Player(int output, const char* capture_path, xa_wakeup_fn wakeup, void* user)
    : notifier_(wakeup, user),
      fifo_(kFifoFrames),
      capture_(capture_path ? std::make_unique<WavWriter>(capture_path) : nullptr),
      // Without a device the output pulls as fast as frames decode: an empty
      // fifo is its normal state there, not a gap anyone hears.
      renderer_(
          fifo_, chain_, capture_.get(),
          output == XA_OUTPUT_NONE ? std::function<void()>{} : [this] { OnSoundRanDry(); }),
      output_kind_(output),
      events_(notifier_),
      feed_([this] { return Rejoin(); }),
      thread_([this] { Run(); }) {}

Player::~Player() {
    // A thread waiting for the host to read goes on, so that it can end.
    notifier_.Close();
    {
        std::lock_guard lock(mu_);
        quit_ = true;
    }
    {
        std::lock_guard lock(source_mu_);
        closing_ = true;
        if (cancellable_) cancellable_->Cancel();
    }
    fifo_.Wake();
    thread_.join();
    // The output goes before what it reads from; the capture is completed
    // by its destructor after the last frame.
    output_.reset();
    decoder_.reset();
    source_.reset();
}

void Player::Post(Command command) {
    {
        std::lock_guard lock(mu_);
        commands_.push_back(std::move(command));
    }
    fifo_.Wake();
    std::lock_guard lock(source_mu_);
    if (wakeable_) wakeable_->Wake();
}

void Player::Open(std::string name, const PlayRange& range) {
    const uint64_t serial = ++opens_posted_;
    {
        // Whatever the input thread is reading or connecting to is replaced:
        // unblock it now instead of when the old input answers. Done before
        // posting, so the source of this very open cannot be hit.
        std::lock_guard lock(source_mu_);
        // The next part of the file being read may go on from its decoding,
        // which the input thread finds out; a file's read never stalls.
        const bool may_go_on = !range.Whole() && !cancellable_file_.empty() && name == cancellable_file_;
        if (cancellable_ && !may_go_on) cancellable_->Cancel();
    }
    Command c{Command::kOpen};
    c.name = std::move(name);
    c.open_serial = serial;
    c.play_range = range;
    Post(std::move(c));
}

void Player::Seek(uint32_t offset, uint32_t range) {
    Command c{Command::kSeek};
    c.offset = offset;
    c.range = range;
    Post(std::move(c));
}

void Player::Play() { Post(Command{Command::kPlay}); }

void Player::SetContinuous(bool on) {
    Command c{Command::kContinuous};
    c.offset = on ? 1 : 0;
    Post(std::move(c));
}
void Player::SetReplayGain(const ReplayGainSettings& settings) {
    Command c{Command::kReplayGain};
    c.gain = settings;
    Post(std::move(c));
}

void Player::Pause() { Post(Command{Command::kPause}); }
void Player::Stop() { Post(Command{Command::kStop}); }

void Player::SetVolume(int balance, int pcm, int master) {
    const Levels levels = chain_.SetLevels(balance, pcm, master);
    renderer_.SettingsChanged();
    PendingMessage note;
    note.message.type = XA_MSG_OUTPUT_VOLUME;
    note.message.u.volume.master = static_cast<uint8_t>(levels.master);
    note.message.u.volume.pcm = static_cast<uint8_t>(levels.pcm);
    note.message.u.volume.balance = static_cast<uint8_t>(levels.balance);
    notifier_.Post(note);
    // Then one report for each level the command named.
    const std::pair<int, xa_message_type> named[] = {
        {balance, XA_MSG_OUTPUT_BALANCE}, {pcm, XA_MSG_OUTPUT_PCM_LEVEL}, {master, XA_MSG_OUTPUT_MASTER_LEVEL}};
    for (const auto& [level, type] : named) {
        if (level < 0) continue;
        PendingMessage single = note;
        single.message.type = type;
        notifier_.Post(std::move(single));
    }
}

void Player::SetMuted(bool muted) {
    chain_.SetMuted(muted);
    renderer_.SettingsChanged();
}

void Player::SetEqualizer(const xa_equalizer* equalizer) {
    if (!equalizer) {
        chain_.SetEqualizer(std::nullopt);
    } else {
        Equalizer::Gains gains;
        std::copy(std::begin(equalizer->left), std::end(equalizer->left), gains.left.begin());
        std::copy(std::begin(equalizer->right), std::end(equalizer->right), gains.right.begin());
        chain_.SetEqualizer(gains);
    }
    renderer_.SettingsChanged();
}

void Player::ReportEqualizer() {
    PendingMessage note;
    note.message.type = XA_MSG_CODEC_EQUALIZER;
    if (const auto gains = chain_.GetEqualizer()) {
        xa_equalizer record{};
        std::copy(gains->left.begin(), gains->left.end(), record.left);
        std::copy(gains->right.begin(), gains->right.end(), record.right);
        note.equalizer = record;
    }
    notifier_.Post(std::move(note));
}

bool Player::EnsureBackend() {
    if (!backend_ && !(backend_ = LoadMediaBackend(&backend_error_))) return false;
    if (!output_) {
        output_ = backend_->make_device_output(renderer_);
        output_->SetListener(this);
    }
    return true;
}

void Player::Run() {
    if (output_kind_ == XA_OUTPUT_NONE) output_ = MakeNullOutput(renderer_, fifo_);
    for (;;) {
        // Taken before looking at the queue, so no command's wake is lost.
        const uint64_t wakes = fifo_.WakeCount();
        std::optional<Command> command;
        {
            std::lock_guard lock(mu_);
            if (quit_) break;
            if (!commands_.empty()) {
                command = std::move(commands_.front());
                commands_.pop_front();
            }
        }
        if (command) {
            Handle(*command);
            continue;
        }
        // A length measured after the open belongs to the input heard.
        if (decoder_ && !next_) TakeLaterDuration();
        const FrameFifo::Progress progress = fifo_.GetProgress();
        FollowPlayback(progress);
        const bool want_room = decoder_ && !decoded_all_;
        if (want_room && Fill()) continue;
        // The next position is due, or the input that follows is heard.
        uint64_t report_at = sounding_ ? next_report_ : UINT64_MAX;
        if (sounding_ && next_) report_at = std::min(report_at, next_->first_frame + output_->AheadFrames());
        fifo_.WaitForWriter(wakes, progress, want_room ? kRefillFrames : 0, report_at);
    }
    if (output_) {
        output_->Pause();
        output_->ThreadEnding();
    }
}

void Player::Handle(Command& c) {
    switch (c.kind) {
    case Command::kOpen:
        // An open overtaken by a newer one is not even started.
        if (c.open_serial == opens_posted_) OpenInput(c.name, c.open_serial, c.play_range);
        break;
    case Command::kSeek:
        if (!decoder_) break;
        if (next_) {
            // The input that follows is at its start and not heard yet.
            if (c.offset == 0) break;
            TakeOverNext();
        }
        if (info_.live || info_.duration <= 0) break;
        if (end_told_ && sounding_) {
            // The end went out early: what is left of the sound plays first.
            deferred_seek_ = info_.duration * std::min(1.0, static_cast<double>(c.offset) / c.range);
            break;
        }
        SeekTo(info_.duration * std::min(1.0, static_cast<double>(c.offset) / c.range));
        break;
    case Command::kPlay:
        if (station_left_) {
            // The same station from a new connection, as a new open.
            OpenInput(std::string(input_name_), opens_posted_, {});
            if (decoder_) StartPlaying();
            break;
        }
        // Its last audio is still playing, and its end has been told.
        if (end_told_ && sounding_) break;
        if (decoder_ && state_ != XA_PLAYER_PLAYING) StartPlaying();
        break;
    case Command::kPause:
        if (!sounding_) break;
        output_->Pause();
        sounding_ = false;
        SetState(XA_PLAYER_PAUSED);
        break;
    case Command::kStop:
        if (!decoder_ || state_ == XA_PLAYER_STOPPED) break;
        output_->Close();
        sounding_ = false;
        SetState(XA_PLAYER_STOPPED);
        if (info_.live) LeaveStation();
        break;
    case Command::kContinuous: continuous_ = c.offset != 0; break;
    case Command::kReplayGain: replay_gain_ = c.gain; break;
    }
}

void Player::OpenInput(const std::string& name, uint64_t serial, const PlayRange& range) {
    // A file opened while the last audio of the one before still plays is
    // decoded behind it; anything else replaces what is buffered.
    bool follows = end_told_ && !next_ && !IsNetworkAddress(name);
    if (follows && ContinueRange(name, serial, range)) return;
    if (!follows) CloseInput();
    events_.Clear();
    // Loaded at the first open, not before: a player with nothing to play
    // keeps some 20 MiB less; the host goes on meanwhile, and what it posts
    // waits in the queue.
    if (!EnsureBackend()) {
        // Nothing can be decoded; the reason goes out with the failure.
        notifier_.PostState(XA_MSG_INPUT_STATE, XA_INPUT_FAILED);
        notifier_.PostText(XA_MSG_INPUT_ERROR, backend_error_);
        return;
    }
    if (!follows) output_->Prepare();
    std::string part_error;
    std::unique_ptr<ByteSource> source = OpenSource(name, &events_, *backend_, &part_error);
    ReadAhead* ahead = nullptr;
    // What a network source is (a station, a file, a list of parts) is
    // known only once it answers; until then it is read ahead.
    if (source && IsNetworkAddress(name)) {
        auto wrapped = std::make_unique<ReadAhead>(std::move(source), [this] { ActWhileWaiting(); });
        ahead = wrapped.get();
        source = std::move(wrapped);
    }
    std::unique_ptr<Decoder> decoder;
    RangedDecoder* ranged = nullptr;
    if (source) {
        ReachSource(source.get(), ahead, serial, name);
        decoder = backend_->open_decoder(source.get(), &part_error);
        // A station has no tags to go by, its level is the station's own,
        // and it has no parts to play.
        if (decoder && !source->IsLive()) {
            decoder = WithReplayGain(std::move(decoder), replay_gain_);
            if (!range.Whole()) {
                std::unique_ptr<RangedDecoder> part = RangedDecoder::Open(std::move(decoder), range, &part_error);
                ranged = part.get();
                decoder = std::move(part);
            }
        }
        if (!decoder) ReachSource(nullptr, nullptr, serial);
    }
    if (opens_posted_ != serial) {
        // Overtaken while connecting: the newer open reports instead.
        decoder.reset();
        ReachSource(nullptr, nullptr, serial);
        return;
    }
    // Too late to follow once the output has come to the end.
    if (follows && (!decoder || !fifo_.Extend())) {
        follows = false;
        ReachSource(nullptr, nullptr, serial);
        CloseInput();
        if (decoder) ReachSource(source.get(), ahead, serial, name);
    }
    if (!decoder) {
        if (serial == follows_serial_) notifier_.PostState(XA_MSG_NEXT_INPUT, XA_INPUT_FAILED);
        notifier_.PostState(XA_MSG_INPUT_STATE, XA_INPUT_FAILED);
        if (!part_error.empty()) notifier_.PostText(XA_MSG_INPUT_ERROR, part_error);
        return;
    }
    decoder_.reset();
    source_ = std::move(source);
    decoder_ = std::move(decoder);
    ranged_ = ranged;
    decoder_->SetNewsCallback([this] { fifo_.Wake(); });
    input_serial_ = serial;
    input_name_ = name;
    if (follows) {
        FollowWith(serial);
        return;
    }
    const StreamInfo info = OpenedInfo();
    output_->SetStreamLabel("music", StreamTitle(info.tags, name));
    info_ = info;
    out_rate_ = info_.sample_rate;
    renderer_.SetRate(out_rate_);
    feed_.SetLiveRate(info_.live ? out_rate_ : 0);
    // Before the open is reported, so that no set of the station's from
    // here on goes out without the stream's own tags.
    if (info_.live) events_.SetStreamTags(info_.tags);
    // Whether the sound will reach a device is known now, not at the first
    // play: a host that says so at the open tells the truth. Play tries
    // again and reports again.
    std::string output_error;
    if (!output_->Open(out_rate_, &output_error)) notifier_.PostText(XA_MSG_OUTPUT_ERROR, output_error);

    for (PendingMessage& note : OpeningNotes(serial, info_)) notifier_.Post(std::move(note));
    if (info_.live) {
        // The station's set came with the headers; now it goes out again
        // with the stream's own tags beside it.
        events_.PostProperties();
    }
    ReportPosition(0);
    reported_played_ = 0;
    next_report_ = static_cast<uint64_t>(out_rate_ / kReportsPerSecond);
}

bool Player::ContinueRange(const std::string& name, uint64_t serial, const PlayRange& range) {
    if (!ranged_ || range.Whole() || name != input_name_ || !ranged_->EndsWhere(range)) return false;
    // Too late once the output has come to the end: opened anew then.
    if (!fifo_.Extend()) return false;
    events_.Clear();
    std::unique_ptr<RangedDecoder> part = ranged_->Continue(range);
    ranged_ = part.get();
    decoder_ = std::move(part);
    input_serial_ = serial;
    FollowWith(serial);
    return true;
}

StreamInfo Player::OpenedInfo() const {
    StreamInfo info = decoder_->Info();
    // A finished list of parts is no station: it has the list's length and
    // seeks by part.
    if (const double length = source_ ? source_->Duration() : 0; length > 0) {
        info.live = false;
        info.duration = length;
    }
    return info;
}

void Player::FollowWith(uint64_t serial) {
    const StreamInfo info = OpenedInfo();
    output_->SetStreamLabel("music", StreamTitle(info.tags, input_name_));
    feed_.Clear();
    feed_.SetLiveRate(0);
    decoded_all_ = false;
    end_told_ = false;
    converter_ = info.sample_rate == out_rate_ ? nullptr : std::make_unique<RateConverter>(info.sample_rate, out_rate_);
    next_ = NextInput{info, written_, OpeningNotes(serial, info)};
    AddPositionNotes(next_->notes, 0, info);
}

void Player::ReachSource(ByteSource* source, ReadAhead* ahead, uint64_t serial, const std::string& name) {
    std::lock_guard lock(source_mu_);
    cancellable_ = source;
    wakeable_ = ahead;
    cancellable_file_ = source && !source->IsLive() ? name : std::string();
    // A newer open or the shutdown may have come before the source could
    // be cancelled.
    if (source && (opens_posted_ != serial || closing_)) source->Cancel();
}

std::vector<PendingMessage> Player::OpeningNotes(uint64_t serial, const StreamInfo& info) const {
    std::vector<PendingMessage> notes;
    const auto state = [&](xa_message_type type, int32_t value) {
        PendingMessage note;
        note.message.type = type;
        note.message.u.state = value;
        notes.push_back(std::move(note));
    };
    if (serial == follows_serial_) state(XA_MSG_NEXT_INPUT, XA_INPUT_OPEN);
    state(XA_MSG_INPUT_STATE, XA_INPUT_OPEN);
    notes.push_back(ParametersNote(info));
    if (info.duration > 0) AddLengthNotes(notes, info.duration);
    if (!info.live && !info.tags.empty()) {
        PendingMessage properties;
        properties.message.type = XA_MSG_STREAM_PROPERTIES;
        properties.properties = info.tags;
        notes.push_back(std::move(properties));
    }
    return notes;
}

void Player::TakeOverNext() {
    info_ = std::move(next_->info);
    first_frame_ = next_->first_frame;
    base_time_ = 0;
    reported_played_ = first_frame_;
    next_report_ = first_frame_ + static_cast<uint64_t>(out_rate_ / kReportsPerSecond);
    at_end_ = false;
    for (PendingMessage& note : next_->notes) notifier_.Post(std::move(note));
    next_.reset();
}

void Player::CloseInput() {
    if (!decoder_) return;
    output_->Pause();
    ReachSource(nullptr, nullptr, input_serial_);
    ranged_ = nullptr;
    decoder_.reset();
    source_.reset();
    fifo_.Flush();
    feed_.Clear();
    decoded_all_ = false;
    at_end_ = false;
    station_left_ = false;
    end_told_ = false;
    sounding_ = false;
    deferred_seek_.reset();
    converter_.reset();
    next_.reset();
    written_ = 0;
    first_frame_ = 0;
    base_time_ = 0;
    next_report_ = 0;
    reported_played_ = 0;
    info_ = StreamInfo{};
    notifier_.PostState(XA_MSG_INPUT_STATE, XA_INPUT_CLOSED);
    SetState(XA_PLAYER_STOPPED);
}

bool Player::MoveDecoder(double seconds) {
    if (source_->Duration() <= 0) return decoder_->Seek(seconds);
    const std::optional<double> start = source_->SeekTime(seconds);
    if (!start) return false;
    std::string error;
    std::unique_ptr<Decoder> decoder = backend_->open_decoder(source_.get(), &error);
    // Else the decoder before reads on, and meets the end or the failure
    // that kept this one from opening.
    if (!decoder) return true;
    const StreamInfo& info = decoder->Info();
    converter_ = info.sample_rate == out_rate_ ? nullptr : std::make_unique<RateConverter>(info.sample_rate, out_rate_);
    const double within = std::max(0.0, seconds - *start);
    decoder_ = WithoutFirstFrames(std::move(decoder), static_cast<uint64_t>(std::llround(within * info.sample_rate)));
    decoder_->SetNewsCallback([this] { fifo_.Wake(); });
    return true;
}

void Player::SeekTo(double seconds) {
    if (!MoveDecoder(seconds)) return;
    fifo_.Flush();
    feed_.Clear();
    if (converter_) converter_->Reset();
    decoded_all_ = false;
    at_end_ = false;
    end_told_ = false;
    deferred_seek_.reset();
    written_ = 0;
    first_frame_ = 0;
    base_time_ = seconds;
    reported_played_ = 0;
    next_report_ = static_cast<uint64_t>(out_rate_ / kReportsPerSecond);
    ReportPosition(seconds);
}

void Player::StartPlaying() {
    if (at_end_) SeekTo(0);
    std::string error;
    // An input that followed another plays at the rate the output has.
    if (!output_->Open(out_rate_, &error)) {
        // Reported even when unchanged, so the host never shows playback;
        // the error comes after it so that it is the last word shown.
        state_ = XA_PLAYER_STOPPED;
        notifier_.PostState(XA_MSG_PLAYER_STATE, state_);
        notifier_.PostText(XA_MSG_OUTPUT_ERROR, error);
        return;
    }
    output_->Start();
    sounding_ = true;
    SetState(XA_PLAYER_PLAYING);
}

void Player::ActWhileWaiting() {
    // Still opening: what is queued is meant for the input being opened.
    if (!decoder_) return;
    for (;;) {
        std::optional<Command> command;
        {
            std::lock_guard lock(mu_);
            if (quit_ || commands_.empty() || !SteersOutputOnly(commands_.front())) return;
            command = std::move(commands_.front());
            commands_.pop_front();
        }
        Handle(*command);
    }
}

void Player::OnSoundRanDry() {
    // A station's bytes are all taken and the sound still ran out: the
    // source waits for a cushion again, instead of the sound stuttering
    // from packet to packet.
    std::lock_guard lock(source_mu_);
    if (wakeable_) wakeable_->Rebuffer();
}

bool Player::SteersOutputOnly(const Command& c) const {
    switch (c.kind) {
    case Command::kPause:
    case Command::kStop:
    case Command::kContinuous:
    case Command::kReplayGain: return true;
    case Command::kPlay:
        return !at_end_ && !station_left_;   // playing again from the end seeks first, a left station reopens
    case Command::kSeek: return info_.live;  // ignored on a live stream
    case Command::kOpen: break;
    }
    return false;
}

void Player::SetState(int state) {
    if (state == state_) return;
    state_ = state;
    notifier_.PostState(XA_MSG_PLAYER_STATE, state);
}

bool Player::Fill() {
    switch (feed_.Next(*decoder_, fifo_, converter_.get(), &written_)) {
    case FrameFeed::Step::kMoved: return true;
    case FrameFeed::Step::kFull: return false;
    case FrameFeed::Step::kEnded: break;
    }
    decoded_all_ = true;
    return true;
}

bool Player::Rejoin() {
    if (!source_->Continue()) return false;
    std::string error;
    std::unique_ptr<Decoder> decoder = backend_->open_decoder(source_.get(), &error);
    if (!decoder) return false;
    decoder_ = std::move(decoder);
    const StreamInfo& info = decoder_->Info();
    // The output keeps its rate: a station back at another one is brought
    // to it, as an input that follows another is, so the sound goes on
    // without a break instead of waiting for the device to reopen.
    converter_ = info.sample_rate == out_rate_ ? nullptr : std::make_unique<RateConverter>(info.sample_rate, out_rate_);
    info_.sample_rate = info.sample_rate;
    info_.channels = info.channels;
    info_.bitrate_kbps = info.bitrate_kbps;
    info_.tags = info.tags;
    events_.SetStreamTags(info_.tags);
    PostParameters();
    events_.PostProperties();
    return true;
}

void Player::OutputLost(const std::string& why) { notifier_.PostText(XA_MSG_OUTPUT_ERROR, why); }

// Only a heard stream is brought back, so the player plays.
void Player::OutputBack() { notifier_.PostState(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING); }

void Player::TakeLaterDuration() {
    const double seconds = decoder_->TakeLaterDuration();
    if (seconds <= 0 || info_.live) return;
    info_.duration = seconds;
    std::vector<PendingMessage> notes;
    AddLengthNotes(notes, seconds);
    for (PendingMessage& note : notes) notifier_.Post(std::move(note));
}

void Player::PostParameters() { notifier_.Post(ParametersNote(info_)); }

void Player::LeaveStation() {
    std::lock_guard lock(source_mu_);
    if (cancellable_) cancellable_->Cancel();
    station_left_ = true;
}

void Player::FollowPlayback(const FrameFifo::Progress& progress) {
    // A newer open has cancelled this input: its end is no end of stream.
    if (!sounding_ || opens_posted_ != input_serial_) return;
    // Told when its first frame is heard, not when the device takes it.
    if (next_ && progress.played >= next_->first_frame + output_->AheadFrames()) TakeOverNext();
    const auto time = [&] { return base_time_ + static_cast<double>(progress.played - first_frame_) / out_rate_; };
    if (progress.drained) {
        // The last place reached, even when playback outran the reports.
        if (progress.played > reported_played_) ReportPosition(time());
        // Nothing follows: the device goes, as at a stop.
        output_->Close();
        sounding_ = false;
        at_end_ = true;
        end_told_ = false;
        if (continuous_ && state_ != XA_PLAYER_EOS) follows_serial_ = opens_posted_ + 1;
        SetState(XA_PLAYER_EOS);
        if (deferred_seek_) SeekTo(*deferred_seek_);
        return;
    }
    if (continuous_ && decoded_all_ && !end_told_ && !next_ && !info_.live && state_ == XA_PLAYER_PLAYING) {
        // Told while the last half second still plays, so that the next
        // input can be opened and decoded behind it.
        end_told_ = true;
        follows_serial_ = opens_posted_ + 1;
        SetState(XA_PLAYER_EOS);
    }
    if (progress.played >= next_report_) {
        const uint64_t step = std::max<uint64_t>(1, static_cast<uint64_t>(out_rate_ / kReportsPerSecond));
        ReportPosition(time());
        reported_played_ = progress.played;
        next_report_ = (progress.played / step + 1) * step;
    }
}

void Player::ReportPosition(double seconds) {
    std::vector<PendingMessage> notes;
    AddPositionNotes(notes, seconds, info_);
    // The time code comes last, after its position when there is one.
    std::optional<PendingMessage> position;
    if (notes.size() == 2) position = std::move(notes.front());
    notifier_.PostPlace(std::move(position), std::move(notes.back()));
}

void Player::AddPositionNotes(std::vector<PendingMessage>& notes, double seconds, const StreamInfo& info) const {
    seconds = std::max(0.0, seconds);
    if (!info.live && info.duration > 0) {
        PendingMessage position;
        position.message.type = XA_MSG_INPUT_POSITION;
        const double fraction = std::min(1.0, seconds / info.duration);
        position.message.u.position.offset = static_cast<uint32_t>(std::lround(fraction * kPositionRange));
        position.message.u.position.range = kPositionRange;
        notes.push_back(std::move(position));
    }
    const auto hundredths = static_cast<uint64_t>(seconds * 100.0);
    PendingMessage timecode;
    timecode.message.type = XA_MSG_INPUT_TIMECODE;
    timecode.message.u.timecode.hours = static_cast<uint8_t>(std::min<uint64_t>(hundredths / 360000, 255));
    timecode.message.u.timecode.minutes = static_cast<uint8_t>(hundredths / 6000 % 60);
    timecode.message.u.timecode.seconds = static_cast<uint8_t>(hundredths / 100 % 60);
    timecode.message.u.timecode.fractions = static_cast<uint8_t>(hundredths % 100);
    notes.push_back(std::move(timecode));
}

}  // namespace xa
