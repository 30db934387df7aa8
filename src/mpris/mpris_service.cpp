/*
 * Mirrors the player on the session bus and passes the desktop's requests back to it. Changes in
 * the player state, the rows, the listening settings and the known files lead to Refresh, which
 * takes a full snapshot from State and signals what differs from told_, the snapshot before it.
 * Requests go the other way, to the commands, the listening settings or the window, and don't
 * touch told_ themselves. file_ holds the open track's file facts and has to be renewed by
 * LearnFile before a Refresh that follows a track change.
 */
#include "mpris/mpris_service.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/known_tracks.h"
#include "model/listening.h"
#include "model/player_commands.h"
#include "model/player_state.h"
#include "mpris/player_adaptor.h"
#include "mpris/root_adaptor.h"
#include "widgets/error_report.h"

namespace {

const QString kObjectPath = "/org/mpris/MediaPlayer2";
const QString kPlayerInterface = "org.mpris.MediaPlayer2.Player";

}  // namespace

MprisService::MprisService(PlayerState& state, PlayerCommands& commands, const QAbstractItemModel& rows,
                           Listening& listening, KnownTracks& files, MprisWindow window, QObject* parent,
                           QDBusConnection bus)
    : QObject(parent),
      state_(state),
      commands_(commands),
      rows_(rows),
      listening_(listening),
      files_(files),
      window_(std::move(window)),
      bus_(std::move(bus)) {
    new RootAdaptor(this, this);
    player_ = new PlayerAdaptor(this, this);
    connect(&state_, &PlayerState::Changed, this, [this](PlayerState::Changes what) {
        // The position is not among the properties Refresh compares, so a jump is told by its own
        // signal.
        if (what & PlayerState::Jumped) emit player_->Seeked(PositionMicroseconds());
        // Comes before Refresh, or the new track's metadata would carry the old file's facts.
        if (what & PlayerState::TrackChanged) LearnFile();
        // What one read of the decoder's notifications changes (a new
        // track's name, length and tags) is told once, when all are read.
        if (!state_.Reading()) Refresh();
    });
    // Makes up for the Refresh calls skipped during a read.
    connect(&state_, &PlayerState::Settled, this, &MprisService::Refresh);
    // Rows come and go without a notification.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&rows_, signal, this, &MprisService::Refresh);
    // This signal has another signature than the two above, so it can't join their loop. The
    // playlist resets the model when it is cleared or replaced.
    connect(&rows_, &QAbstractItemModel::modelReset, this, &MprisService::Refresh);
    connect(&listening_, &Listening::Changed, this, &MprisService::Refresh);
    // A file read after its track opened adds to what was told of it.
    connect(&files_, &KnownTracks::Known, this, [this](const QByteArray& path) {
        // An answer may arrive after the track has changed, so only the open track's path counts,
        // and only while its facts are still wanted.
        if (file_ || !state_.HasTrack() || path != state_.Name()) return;
        file_ = files_.FactsOf(path);
        if (!state_.Reading()) Refresh();
    });
    // The facts held may no longer stand, so they are dropped and asked for again.
    connect(&files_, &KnownTracks::Forgotten, this, [this] {
        LearnFile();
        if (!state_.Reading()) Refresh();
    });
    LearnFile();
    // busName_ is still empty, so this fills told_ and sends nothing.
    Refresh();

    if (!bus_.isConnected()) return;
    // By default this exports the adaptors attached to the object, not the object's own methods,
    // so they are made first.
    if (!bus_.registerObject(kObjectPath, this)) return;
    // The first name that can be had is kept. With process id 4242 the second one ends in
    // ".instance4242". If neither is given, busName_ stays empty and Refresh stays silent.
    for (const QString& name :
         {QStringLiteral("org.mpris.MediaPlayer2.corvanel"),
          QString("org.mpris.MediaPlayer2.corvanel.instance%1").arg(QCoreApplication::applicationPid())}) {
        // Without queueing, a name held elsewhere fails at once and the loop can go on to the
        // next.
        const auto reply = bus_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                             QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            busName_ = name;
            break;
        }
    }
}

MprisService::~MprisService() {
    if (!busName_.isEmpty()) bus_.unregisterService(busName_);
    bus_.unregisterObject(kObjectPath);
}

qlonglong MprisService::PositionMicroseconds() const { return state_.HasTrack() ? state_.ElapsedMs() * 1000 : 0; }

// Clears the old facts first, so a track whose file isn't known yet has none. The answer to the
// request comes later, through the Known signal.
void MprisService::LearnFile() {
    file_.reset();
    if (!state_.HasTrack()) return;
    file_ = files_.FactsOf(state_.Name());
    if (!file_) files_.Request({state_.Name()}, true);
}

TrackFacts MprisService::Track() const {
    TrackFacts track;
    track.Serial = state_.Track();
    track.Name = state_.Name();
    track.RowText = state_.Title();
    track.ListTitle = state_.ListTitle();
    track.LengthMs = state_.LengthMs();
    track.Properties = state_.StreamTags();
    track.File = file_;
    track.Cue = state_.Cue();
    return track;
}

// Built afresh from the player on each call, so SeekBy and SetPosition can check CanSeek without
// waiting for a Refresh. List repeat without continuous play leaves LoopStatus at "None".
MprisPlayerState MprisService::State() const {
    MprisPlayerState next;
    switch (state_.State()) {
    case PlayerState::Playback::Playing: next.PlaybackStatus = "Playing"; break;
    case PlayerState::Playback::Paused: next.PlaybackStatus = "Paused"; break;
    case PlayerState::Playback::Stopped:
    case PlayerState::Playback::Ended: next.PlaybackStatus = "Stopped"; break;
    }
    const bool hasTrack = state_.HasTrack();
    if (hasTrack) next.Metadata = TrackMetadata(Track());
    // MPRIS takes 1.0 as full volume: 75 becomes 0.75, and a negative value counts as 0.
    next.Volume = std::max(state_.Volume(), 0) / 100.0;
    // Depends only on the list having rows, not on where the current track stands in it.
    next.CanGoNext = next.CanGoPrevious = rows_.rowCount() > 0;
    next.CanPlay = next.CanPause = hasTrack;
    // An input without a known length can't be sought in.
    next.CanSeek = hasTrack && state_.LengthMs() > 0;
    // What the end of a track leads to: the same track, the list again
    // (continuous play with the list repeating), or nothing.
    if (listening_.RepeatMode() == Listening::Repeat::Track) next.LoopStatus = "Track";
    else if (state_.ContinuousPlay() && listening_.RepeatMode() == Listening::Repeat::List)
        next.LoopStatus = "Playlist";
    next.Shuffle = listening_.Shuffle();
    return next;
}

void MprisService::Refresh() {
    const MprisPlayerState next = State();
    QVariantMap changed;
    if (next.PlaybackStatus != told_.PlaybackStatus) changed["PlaybackStatus"] = next.PlaybackStatus;
    if (next.Metadata != told_.Metadata) changed["Metadata"] = next.Metadata;
    if (next.Volume != told_.Volume) changed["Volume"] = next.Volume;
    if (next.CanGoNext != told_.CanGoNext) changed["CanGoNext"] = next.CanGoNext;
    if (next.CanGoPrevious != told_.CanGoPrevious) changed["CanGoPrevious"] = next.CanGoPrevious;
    if (next.CanPlay != told_.CanPlay) changed["CanPlay"] = next.CanPlay;
    if (next.CanPause != told_.CanPause) changed["CanPause"] = next.CanPause;
    if (next.CanSeek != told_.CanSeek) changed["CanSeek"] = next.CanSeek;
    if (next.LoopStatus != told_.LoopStatus) changed["LoopStatus"] = next.LoopStatus;
    if (next.Shuffle != told_.Shuffle) changed["Shuffle"] = next.Shuffle;
    // Stored even when nothing can be sent, so the next comparison starts from the present state.
    told_ = next;
    if (changed.isEmpty() || busName_.isEmpty()) return;

    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    // The last argument names properties whose values must be fetched again; it is empty because
    // the new values are sent along.
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}

void MprisService::SetLoopStatus(const QString& status) {
    Guarded([&] {
        if (status == "Track") {
            listening_.SetRepeat(Listening::Repeat::Track);
        } else if (status == "Playlist") {
            // The list comes round again only with continuous play.
            listening_.SetRepeat(Listening::Repeat::List);
            commands_.SetContinuousPlay(true);
        } else if (status == "None") {
            // Continuous play stays as it is; only the repeat is turned off.
            listening_.SetRepeat(Listening::Repeat::Off);
        } else {
            Fail(QStringLiteral("LoopStatus is None, Track or Playlist"));
        }
    });
}

void MprisService::SetShuffle(bool on) {
    Guarded([&] { listening_.SetShuffle(on); });
}

void MprisService::Raise() {
    Guarded([this] { window_.Raise(); });
}

void MprisService::Quit() {
    Guarded([this] { window_.Quit(); });
}

void MprisService::Play() {
    Guarded([this] { commands_.Play(); });
}

void MprisService::Pause() {
    Guarded([this] { commands_.Pause(); });
}

void MprisService::PlayPause() {
    // Paused, stopped and ended all lead to Play.
    if (state_.IsPlaying()) Pause();
    else Play();
}

void MprisService::Stop() {
    Guarded([this] { commands_.Stop(); });
}

void MprisService::Next() {
    Guarded([this] { commands_.Next(); });
}

void MprisService::Previous() {
    Guarded([this] { commands_.Previous(); });
}

void MprisService::SeekBy(qlonglong offsetUs) {
    if (!State().CanSeek) return;
    const qlonglong target = std::max<qlonglong>(0, PositionMicroseconds() + offsetUs);
    // A target past the end goes to the next track, as MPRIS asks. At 175 s of 180 s, an offset of
    // +10 s gives 185,000,000 against 180,000,000 microseconds, so Next runs; exactly 180 s still
    // seeks.
    if (target > state_.LengthMs() * 1000) {
        Next();
        return;
    }
    Guarded([&] { commands_.SeekTo(target / 1000); });
}

void MprisService::SetPosition(const QString& trackId, qlonglong positionUs) {
    // The track id guards against a request meant for an earlier track that arrives after the
    // change.
    if (!State().CanSeek || trackId != TrackIdPath(state_.Track())) return;
    // Positions out of range are ignored, not clamped as a negative target is in SeekBy.
    if (positionUs < 0 || positionUs > state_.LengthMs() * 1000) return;
    Guarded([&] { commands_.SeekTo(positionUs / 1000); });
}

void MprisService::SetVolume(double volume) {
    // A NaN would pass through the clamp, and rounding it gives no usable number.
    if (!std::isfinite(volume)) return;
    // 0.756 becomes 76 percent; 1.5 is clamped to 100.
    const int percent = int(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    Guarded([&] { commands_.SetVolume(percent); });
}

void MprisService::Fail(const QString& message) {
    // The methods can also be called from within the program, where there is no bus message to
    // answer.
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, message);
}

void MprisService::OpenUri(const QString& uri) {
    const QUrl url(uri);
    const QString scheme = url.scheme();
    if (scheme == "http" || scheme == "https") {
        // The address is passed on as it was given, not as QUrl would write it.
        Guarded([&] { commands_.OpenStream(uri.toUtf8()); });
        return;
    }
    if (scheme != "file" || !url.isLocalFile()) {
        Fail(QString("Cannot open \"%1\": only file, http and https addresses are played").arg(uri));
        return;
    }
    // Stays false unless AppendAndPlay returns and says it took something, so a call that breaks
    // off is answered with an error too.
    bool appended = false;
    Guarded([&] { appended = commands_.AppendAndPlay({QFile::encodeName(url.toLocalFile())}).Any; });
    if (!appended) Fail(QString("Cannot open \"%1\": not an audio file the playlist takes").arg(uri));
}
