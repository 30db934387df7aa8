#pragma once
// The player on the session bus as MPRIS 2.2 sees it: the object
// /org/mpris/MediaPlayer2 under the name org.mpris.MediaPlayer2.corvanel.
// It tells what the player's state says and asks the player's commands for
// what the desktop wants, so the desktop and the window never disagree.
#include <QAbstractItemModel>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "mpris/track_metadata.h"

class KnownTracks;
class Listening;
class PlayerAdaptor;
class PlayerCommands;
class PlayerState;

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
    // What follows the end of a track, as MPRIS names it, and the order.
    QString LoopStatus = "None";
    bool Shuffle = false;
};

// What the root interface's methods do to the window.
struct MprisWindow {
    std::function<void()> Raise;
    std::function<void()> Quit;
};

class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    // Registers on the bus; a name already held (by another instance) is
    // followed by ".instance" and the process id. `rows` is the playlist;
    // `files` tells what the files say of their tracks.
    MprisService(PlayerState& state, PlayerCommands& commands, const QAbstractItemModel& rows, Listening& listening,
                 KnownTracks& files, MprisWindow window, QObject* parent,
                 QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisService() override;

    // The bus name held; empty when no session bus could be reached.
    QString BusName() const { return busName_; }

    // The properties as they are now; what was last signalled may lag
    // behind while the decoder's notifications are being read.
    MprisPlayerState State() const;
    qlonglong PositionMicroseconds() const;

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
    void SetLoopStatus(const QString& status);
    void SetShuffle(bool on);

private:
    TrackFacts Track() const;
    // Asks what the open track's file says, or takes it when it is known.
    void LearnFile();
    // Recomputes the properties and signals the ones that changed, in one
    // signal.
    void Refresh();
    void Fail(const QString& message);

    PlayerState& state_;
    PlayerCommands& commands_;
    const QAbstractItemModel& rows_;
    Listening& listening_;
    KnownTracks& files_;
    // What the open track's file says, once read.
    std::optional<FileFacts> file_;
    MprisWindow window_;
    QDBusConnection bus_;
    QString busName_;
    PlayerAdaptor* player_ = nullptr;
    MprisPlayerState told_;
};
