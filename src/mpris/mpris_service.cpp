#include "mpris/mpris_service.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QDBusMessage>
#include <QPointer>
#include <QUrl>
#include <cmath>
#include <utility>

#include "app/unit1.h"
#include "controls/slider.h"
#include "mpris/player_adaptor.h"
#include "mpris/root_adaptor.h"
#include "widgets/error_report.h"
#include "xaudio/xaudio_player.h"

namespace {

const QString kObjectPath = "/org/mpris/MediaPlayer2";
const QString kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// Runs `then` after whatever the slot ran so far, with the same arguments.
template <class... Args, class Then>
void After(std::function<void(Args...)>& slot, Then then) {
    auto earlier = slot;
    slot = [earlier, then](Args... args) {
        if (earlier) earlier(args...);
        then(args...);
    };
}

// Runs `first` before the slot's handler: a handler may open a box, whose
// nested loop would hold back what the desktop is told until it closes.
template <class... Args, class First>
void Before(std::function<void(Args...)>& slot, First first) {
    auto later = slot;
    slot = [later, first](Args... args) {
        first(args...);
        if (later) later(args...);
    };
}

}  // namespace

MprisService::MprisService(TForm1* form, QDBusConnection bus) : QObject(form), form_(form), bus_(std::move(bus)) {
    new RootAdaptor(this, this);
    player_ = new PlayerAdaptor(this, this);
    Follow();
    state_.Volume = form_->VolumeSlider->Position() / 100.0;
    Refresh();

    if (!bus_.isConnected()) return;
    if (!bus_.registerObject(kObjectPath, this)) return;
    for (const QString& name :
         {QStringLiteral("org.mpris.MediaPlayer2.corvanel"),
          QString("org.mpris.MediaPlayer2.corvanel.instance%1").arg(QCoreApplication::applicationPid())}) {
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

void MprisService::Follow() {
    // The hooks outlive this object inside the window's slots; they check
    // that it still exists. What a notification itself says is taken before
    // the window's handler runs; the volume bar is read after it moved.
    QPointer<MprisService> self(this);
    TXaudioPlayer* player = form_->XaudioPlayer;
    Before(player->OnNotifyPlayerState, [self](TObject*, int state) {
        if (!self) return;
        if (state == 0) self->status_ = "Stopped";
        if (state == 1) self->status_ = "Playing";
        if (state == 2) self->status_ = "Paused";
        self->Refresh();
    });
    Before(player->OnNotifyOutputError, [self](TObject*, const QString&) {
        if (!self) return;
        self->status_ = "Stopped";
        self->Refresh();
    });
    Before(player->OnNotifyInputState, [self](TObject*, int state) {
        if (self) self->InputOpened(state);
    });
    Before(player->OnNotifyStreamDuration, [self](TObject*, uint32_t seconds) {
        if (!self) return;
        self->track_.DurationSeconds = seconds;
        self->Refresh();
    });
    Before(player->OnNotifyStreamProperties, [self](TObject*, uint32_t count, PXA_Property items) {
        if (!self) return;
        self->track_.Properties.clear();
        for (uint32_t i = 0; i < count; ++i)
            if (items[i].type == XA_PROPERTY_TEXT)
                self->track_.Properties.append({QString::fromUtf8(items[i].name), QString::fromUtf8(items[i].text)});
        self->Refresh();
    });
    Before(player->OnNotifyInputTimecode, [self](TObject*, uint8_t h, uint8_t m, uint8_t s, uint8_t hundredths) {
        if (!self) return;
        self->positionUs_ = ((qlonglong(h) * 60 + m) * 60 + s) * 1000000 + qlonglong(hundredths) * 10000;
        if (self->seekPending_) {
            self->seekPending_ = false;
            emit self->player_->Seeked(self->positionUs_);
        }
    });
    After(player->OnNotifyOutputVolume, [self](TObject*, uint8_t, uint8_t, uint8_t) {
        if (self) self->Refresh();
    });
    After(form_->VolumeSlider->OnChange, [self](TObject*) {
        if (self) self->Refresh();
    });
    After(form_->SeekSlider->OnChange, [self](TObject*) {
        if (self) self->seekPending_ = true;
    });
    // Rows come and go without a notification.
    Playlist* rows = &form_->TrackPaths;
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, this, &MprisService::Refresh);
    connect(rows, &QAbstractItemModel::modelReset, this, &MprisService::Refresh);
}

void MprisService::InputOpened(int state) {
    hasTrack_ = state == 0;
    positionUs_ = 0;
    if (hasTrack_) {
        ++track_.Serial;
        track_.Name = form_->XaudioPlayer->InputName();
        const QString title = form_->SongName->Caption();
        track_.RowText = title.startsWith(TitlePrefix) ? title.mid(TitlePrefix.size()) : QString();
        if (track_.RowText.isEmpty())
            track_.RowText = QString::fromUtf8(track_.Name.mid(track_.Name.lastIndexOf('/') + 1));
        track_.DurationSeconds = 0;
        track_.Properties.clear();
    }
    Refresh();
}

void MprisService::Refresh() {
    MprisPlayerState next;
    next.PlaybackStatus = status_;
    if (hasTrack_) next.Metadata = TrackMetadata(track_);
    next.Volume = form_->VolumeSlider->Position() / 100.0;
    next.CanGoNext = next.CanGoPrevious = form_->ListBox2->Count() > 0;
    next.CanPlay = next.CanPause = hasTrack_;
    next.CanSeek = hasTrack_ && track_.DurationSeconds > 0;

    QVariantMap changed;
    if (next.PlaybackStatus != state_.PlaybackStatus) changed["PlaybackStatus"] = next.PlaybackStatus;
    if (next.Metadata != state_.Metadata) changed["Metadata"] = next.Metadata;
    if (next.Volume != state_.Volume) changed["Volume"] = next.Volume;
    if (next.CanGoNext != state_.CanGoNext) changed["CanGoNext"] = next.CanGoNext;
    if (next.CanGoPrevious != state_.CanGoPrevious) changed["CanGoPrevious"] = next.CanGoPrevious;
    if (next.CanPlay != state_.CanPlay) changed["CanPlay"] = next.CanPlay;
    if (next.CanPause != state_.CanPause) changed["CanPause"] = next.CanPause;
    if (next.CanSeek != state_.CanSeek) changed["CanSeek"] = next.CanSeek;
    state_ = next;
    if (changed.isEmpty() || busName_.isEmpty()) return;

    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}

void MprisService::Raise() {
    form_->Restore1Click(form_);
    form_->raise();
    form_->activateWindow();
}

void MprisService::Quit() {
    Guarded([this] { form_->Exit2Click(form_); });
}

void MprisService::Play() {
    Guarded([this] { form_->GradBtn1Click(form_->GradBtn1); });
}

void MprisService::Pause() {
    Guarded([this] { form_->GradBtn2Click(form_->GradBtn2); });
}

void MprisService::PlayPause() {
    if (status_ == "Playing") Pause();
    else Play();
}

void MprisService::Stop() {
    Guarded([this] { form_->GradBtn3Click(form_->GradBtn3); });
}

void MprisService::Next() {
    Guarded([this] { form_->GradBtn4Click(form_->GradBtn4); });
}

void MprisService::Previous() {
    Guarded([this] { form_->GradBtn5Click(form_->GradBtn5); });
}

void MprisService::SeekTo(qlonglong positionUs) {
    const qlonglong lengthMs = qlonglong(track_.DurationSeconds) * 1000;
    // The seek bar's own command, in milliseconds of the stream's length.
    form_->XaudioPlayer->InputSeek(int(positionUs / 1000), int(lengthMs));
    seekPending_ = true;
}

void MprisService::SeekBy(qlonglong offsetUs) {
    if (!state_.CanSeek) return;
    const qlonglong lengthUs = qlonglong(track_.DurationSeconds) * 1000000;
    const qlonglong target = std::max<qlonglong>(0, positionUs_ + offsetUs);
    if (target > lengthUs) {
        Next();
        return;
    }
    SeekTo(target);
}

void MprisService::SetPosition(const QString& trackId, qlonglong positionUs) {
    if (!state_.CanSeek || trackId != TrackIdPath(track_.Serial)) return;
    if (positionUs < 0 || positionUs > qlonglong(track_.DurationSeconds) * 1000000) return;
    SeekTo(positionUs);
}

void MprisService::SetVolume(double volume) {
    if (!std::isfinite(volume)) return;
    const int position = int(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    form_->VolumeSlider->SetPosition(position);
    // What the volume bar runs when a drag ends there.
    form_->VolumeChange(form_->VolumeSlider);
    Refresh();
}

void MprisService::Fail(const QString& message) {
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, message);
}

void MprisService::OpenUri(const QString& uri) {
    const QUrl url(uri);
    const QString scheme = url.scheme();
    if (scheme == "http" || scheme == "https") {
        // What the stream-address dialog does with an address.
        form_->XaudioPlayer->InputOpen(uri.toUtf8());
        form_->ShowStreamInformation();
        return;
    }
    if (scheme != "file" || !url.isLocalFile()) {
        Fail(QString("Cannot open \"%1\": only file, http and https addresses are played").arg(uri));
        return;
    }
    bool appended = false;
    Guarded([&] { appended = form_->AppendAndPlay({QFile::encodeName(url.toLocalFile())}).Any; });
    if (!appended) Fail(QString("Cannot open \"%1\": not an audio file the playlist takes").arg(uri));
}
