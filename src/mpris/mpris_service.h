#pragma once
// The player on the session bus as MPRIS 2.2 sees it: the object
// /org/mpris/MediaPlayer2 under the name org.mpris.MediaPlayer2.corvanel.
// It follows the window's notifications (after the window's own handlers
// have run) and drives the window through the handlers a click runs, so the
// desktop and the window never disagree.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "mpris/track_metadata.h"
#include "tag_cache/track_info_store.h"

class PlayerAdaptor;
class TForm1;

// The player's properties that changes are signalled for.
struct MprisPlayerState {
    QString PlaybackStatus = "Stopped";
    QVariantMap Metadata;
    double Volume = 0;
    bool CanGoNext = false;
    bool CanGoPrevious = false;
    bool CanPlay = false;
    bool CanPause = false;
    bool CanSeek = false;
};

class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    // Registers on the bus; a name already held (by another instance) is
    // followed by ".instance" and the process id.
    explicit MprisService(TForm1* form, QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisService() override;

    // The bus name held; empty when no session bus could be reached.
    QString BusName() const { return busName_; }

    const MprisPlayerState& State() const { return state_; }
    qlonglong PositionMicroseconds() const { return positionUs_; }

    void Raise();
    void Quit();
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void SeekBy(qlonglong offsetUs);
    void SetPosition(const QString& trackId, qlonglong positionUs);
    void SetVolume(double volume);
    void OpenUri(const QString& uri);

private:
    void Follow();
    void InputOpened(int state);
    // Recomputes the properties and signals the ones that changed.
    void Refresh();
    void SeekTo(qlonglong positionUs);
    void Fail(const QString& message);

    TForm1* form_;
    QDBusConnection bus_;
    QString busName_;
    PlayerAdaptor* player_ = nullptr;

    QString status_ = "Stopped";
    bool hasTrack_ = false;
    TrackFacts track_;
    qlonglong positionUs_ = 0;
    // A seek was asked for; the next time code is where it landed.
    bool seekPending_ = false;
    MprisPlayerState state_;
    // Reads the tracks' files for what their reports leave out.
    TrackInfoStore files_;
};
