/*
 * Turns decoder messages into one consistent picture of playback. Take sends each message to its
 * handler, the handlers change fields through Set, which gathers change flags in pending_, and
 * Take emits them once at the end. What an open was sent with waits in the open fields until the
 * input's report copies it to the track. A few flags carry meaning between messages: whether an
 * input is being replaced, whether an end leads on, and whether the next time told is a jump.
 */
#include "model/player_state.h"

#include <utility>

PlayerState::PlayerState(QObject* parent) : QObject(parent) {}

// Stores and flags only a real difference and emits nothing itself, so a message that touches
// several fields still gives one signal, sent when they are all in place.
template <class T>
void PlayerState::Set(T& field, const T& value, Change change) {
    if (field == value) return;
    field = value;
    pending_ |= change;
}

void PlayerState::Take(const xa_message& message) {
    // Set even when the message changes nothing, so TakeAllRead still reports that the reading has
    // settled.
    reading_ = true;
    switch (message.type) {
    case XA_MSG_INPUT_STATE: InputState(message.u.state); break;
    case XA_MSG_PLAYER_STATE: PlayerStateReport(message.u.state); break;
    case XA_MSG_INPUT_TIMECODE: Timecode(message); break;
    // This message counts whole seconds and the next one milliseconds; both end up in the same
    // field, widened before the multiplication.
    case XA_MSG_STREAM_DURATION: Set(lengthMs_, int64_t(message.u.duration) * 1000, LengthChanged); break;
    case XA_MSG_STREAM_LENGTH: Set(lengthMs_, int64_t(message.u.length_ms), LengthChanged); break;
    case XA_MSG_STREAM_PARAMETERS:
        Set(parameters_,
            StreamParameters{message.u.parameters.frequency, message.u.parameters.bitrate,
                             message.u.parameters.channels},
            ParametersChanged);
        break;
    case XA_MSG_STREAM_PROPERTIES: Properties(message); break;
    case XA_MSG_PROGRESS: Progress(message.u.progress.code); break;
    case XA_MSG_OUTPUT_VOLUME:
        Set(volume_, int(message.u.volume.master), LevelsChanged);
        Set(waveLevel_, int(message.u.volume.pcm), LevelsChanged);
        Set(balance_, int(message.u.volume.balance), LevelsChanged);
        break;
    case XA_MSG_OUTPUT_BALANCE: Set(balance_, int(message.u.volume.balance), LevelsChanged); break;
    case XA_MSG_OUTPUT_PCM_LEVEL: Set(waveLevel_, int(message.u.volume.pcm), LevelsChanged); break;
    case XA_MSG_OUTPUT_MASTER_LEVEL: Set(volume_, int(message.u.volume.master), LevelsChanged); break;
    // An output error ends playback at once, while an input error below only records its reason.
    case XA_MSG_OUTPUT_ERROR:
        Set(playback_, Playback::Stopped, PlaybackChanged);
        Set(indicator_, Indicator::Stopped, IndicatorChanged);
        Set(failure_, QString::fromUtf8(message.u.text ? message.u.text : ""), FailureChanged);
        break;
    case XA_MSG_INPUT_ERROR:
        Set(failure_, QString::fromUtf8(message.u.text ? message.u.text : ""), FailureChanged);
        break;
    case XA_MSG_CONNECTION: Connection(message.u.connection.state, message.u.connection.text); break;
    case XA_MSG_INPUT_POSITION:
    case XA_MSG_CODEC_EQUALIZER:
    case XA_MSG_NEXT_INPUT: break;
    }
    // pending_ is emptied before the signal goes out, so a slot that leads back into Take starts
    // with a clean set and no flag is sent twice.
    if (const Changes what = std::exchange(pending_, {})) emit Changed(what);
}

void PlayerState::TakeAllRead() {
    // Clearing the flag first makes a second call without a message in between do nothing.
    if (!std::exchange(reading_, false)) return;
    emit Settled();
}

void PlayerState::InputState(int32_t state) {
    // A closed input is always followed by the report of the open that
    // replaced it; that report says what plays.
    if (state == XA_INPUT_CLOSED) {
        // The old track's fields stay as they are until the next report, so readers see no empty
        // state in between.
        replacing_ = true;
        return;
    }
    replacing_ = false;
    // Flagged directly rather than through Set, because opening the same name again changes no
    // field yet is still a new track.
    pending_ |= TrackChanged;
    ++track_;
    endLeadsOn_ = false;
    seekSent_ = false;
    // Arms the jump test in Timecode; a failed open has no first time to wait for.
    firstTimeOfTrack_ = state == XA_INPUT_OPEN;
    Set(hasTrack_, state == XA_INPUT_OPEN, TrackChanged);
    // Any state but open clears the name and titles, so a failed open does not keep showing the
    // track before it.
    Set(name_, state == XA_INPUT_OPEN ? openName_ : QByteArray(), TrackChanged);
    Set(title_, state == XA_INPUT_OPEN ? openTitle_ : QString(), TitleChanged);
    Set(listTitle_, state == XA_INPUT_OPEN ? openListTitle_ : QString(), TitleChanged);
    Set(cue_, state == XA_INPUT_OPEN ? openCue_ : std::nullopt, TitleChanged);
    // A length is told only when one is known: the last track's goes here.
    Set(lengthMs_, int64_t(0), LengthChanged);
    Set(elapsedMs_, int64_t(0), ElapsedChanged);
    Set(parameters_, StreamParameters{}, ParametersChanged);
    Set(tags_, Tags{}, TagsChanged);
    Set(failure_, QString(), FailureChanged);
    // A failed open has closed what played before it.
    if (state != XA_INPUT_OPEN) Set(playback_, Playback::Stopped, PlaybackChanged);
}

void PlayerState::PlayerStateReport(int32_t state) {
    switch (state) {
    case XA_PLAYER_STOPPED:
        // A stop or a fresh start cancels the lead-on, so that a later rewind to the start counts
        // as a seek again.
        endLeadsOn_ = false;
        Set(indicator_, Indicator::Stopped, IndicatorChanged);
        // The track that follows says whether it plays.
        if (!replacing_) Set(playback_, Playback::Stopped, PlaybackChanged);
        break;
    case XA_PLAYER_PLAYING:
        endLeadsOn_ = false;
        Set(playback_, Playback::Playing, PlaybackChanged);
        Set(indicator_, Indicator::Playing, IndicatorChanged);
        break;
    // Pausing leaves the lead-on flag alone, as the next track still waits behind the end.
    case XA_PLAYER_PAUSED:
        Set(playback_, Playback::Paused, PlaybackChanged);
        Set(indicator_, Indicator::Paused, IndicatorChanged);
        break;
    case XA_PLAYER_EOS:
        // With continuous play the end is told while the last half second
        // still plays, and the next track is opened behind it.
        if (continuous_) endLeadsOn_ = true;
        else Set(playback_, Playback::Ended, PlaybackChanged);
        break;
    default: break;
    }
}

void PlayerState::Timecode(const xa_message& message) {
    const auto& t = message.u.timecode;
    // Fractions are hundredths of a second: 0 h, 1 min, 5 s and 25 give 65250 ms.
    const int64_t ms = ((int64_t(t.hours) * 60 + t.minutes) * 60 + t.seconds) * 1000 + int64_t(t.fractions) * 10;
    // A track whose first time is 0 began normally; a first time of 4000 means it was opened at a
    // place. After a seek any time counts as a jump, even an unchanged one. Both flags serve for
    // one time only and are cleared below.
    if (seekSent_ || (firstTimeOfTrack_ && ms > 0)) pending_ |= Jumped;
    seekSent_ = false;
    firstTimeOfTrack_ = false;
    Set(elapsedMs_, ms, ElapsedChanged);
}

void PlayerState::Progress(uint8_t code) {
    switch (code) {
    case XA_PROGRESS_CONNECTING: Set(indicator_, Indicator::Connecting, IndicatorChanged); break;
    case XA_PROGRESS_UNDERFLOW: Set(indicator_, Indicator::Underflow, IndicatorChanged); break;
    // The indicator stays at buffering after these, until the buffer is reported full.
    case XA_PROGRESS_RECOVERED:
    case XA_PROGRESS_PREBUFFERED: Set(indicator_, Indicator::Buffering, IndicatorChanged); break;
    case XA_PROGRESS_BUFFER_FULL: Set(indicator_, Indicator::Playing, IndicatorChanged); break;
    default: break;
    }
}

void PlayerState::Connection(int32_t state, const char* text) {
    const QString reason = QString::fromUtf8(text ? text : "");
    switch (state) {
    // Playback is left untouched here, since a new connection is being tried.
    case XA_CONNECTION_LOST:
        Set(indicator_, Indicator::Waiting, IndicatorChanged);
        Set(failure_, reason, FailureChanged);
        break;
    case XA_CONNECTION_RESTORED: Set(failure_, QString(), FailureChanged); break;
    // Only a failure that follows a loss stops playback; any other just records its reason.
    case XA_CONNECTION_FAILED:
        // The end of the retries after a loss: the station has ended.
        if (indicator_ == Indicator::Waiting) {
            Set(indicator_, Indicator::Stopped, IndicatorChanged);
            Set(playback_, Playback::Stopped, PlaybackChanged);
        }
        Set(failure_, reason, FailureChanged);
        break;
    default: break;
    }
}

void PlayerState::Properties(const xa_message& message) {
    Tags tags;
    // Without an items array the count is taken as 0, which leaves the tags empty.
    const uint32_t count = message.u.properties.items ? message.u.properties.count : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const xa_property& p = message.u.properties.items[i];
        if (p.type != XA_PROPERTY_TEXT || !p.name || !p.text) continue;
        tags.append({QString::fromUtf8(p.name), QString::fromUtf8(p.text)});
    }
    // The new list replaces the old one whole, so a property missing from this message is dropped.
    Set(tags_, tags, TagsChanged);
}

// Clears the titles of the open before, so NameOpen has to come after this call and before the
// open's report is taken. An open that is never named then shows empty titles instead of old ones.
void PlayerState::TakeOpen(const QByteArray& name) {
    openName_ = name;
    openTitle_.clear();
    openListTitle_.clear();
    openCue_.reset();
}

void PlayerState::TakeSeek(uint32_t offset) {
    // The decoder seeks only within a known length, and passes over the
    // rewind to the start while the next track waits behind the end.
    if (!hasTrack_ || lengthMs_ <= 0 || (offset == 0 && endLeadsOn_)) return;
    // Set only for a seek the decoder will act on; otherwise the flag would linger and mark an
    // ordinary time as a jump.
    seekSent_ = true;
}

void PlayerState::TakeContinuousPlay(bool on) {
    if (continuous_ == on) return;
    // Affects only ends reported from now on; an end already taken keeps its meaning.
    continuous_ = on;
    emit Changed(ContinuousPlayChanged);
}

void PlayerState::NameOpen(const QString& title, const QString& listTitle, const std::optional<CuePart>& cue) {
    // Nothing is emitted, as these become the track's own only when its open is reported.
    openTitle_ = title;
    openListTitle_ = listTitle;
    openCue_ = cue;
}

void PlayerState::TakeVolume(int percent) {
    if (volume_ == percent) return;
    // Stored at once, so a later decoder report of the same level changes nothing and sends no
    // second signal.
    volume_ = percent;
    emit Changed(LevelsChanged);
}
