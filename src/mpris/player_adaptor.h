/*
 * Maps D-Bus names onto C++ methods through Qt's meta-object system: the Q_PROPERTY lines and the
 * public slots are what a client can read, write or call under the interface named in Q_CLASSINFO.
 * Their names and types are therefore the wire contract, and renaming one changes what clients
 * see. A property without WRITE is read-only to them.
 */
#pragma once
// org.mpris.MediaPlayer2.Player: the transport, the track, its position
// and the volume. Every method runs the window's own command.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MprisService;

class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
    Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
    Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)

public:
    // OBJECT becomes the adaptor's parent, so Qt deletes the adaptor along with it. Create it on
    // the heap for that reason.
    PlayerAdaptor(QObject* object, MprisService* service);

    QString PlaybackStatus() const;
    // The player plays at one speed only; a rate of 0 is a pause.
    double Rate() const { return 1.0; }
    void SetRate(double rate);
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    bool CanControl() const { return true; }
    QString LoopStatus() const;
    void SetLoopStatus(const QString& status);
    bool Shuffle() const;
    void SetShuffle(bool on);

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri);

signals:
    // As a signal of an adaptor, it goes out on D-Bus when emitted, provided the parent object is
    // registered with its adaptors exported.
    void Seeked(qlonglong Position);

private:
    // Not owned. It must be non-null and outlive the adaptor, since the forwarding methods go
    // straight through it.
    MprisService* service_;
};
