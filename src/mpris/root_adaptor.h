/*
 * Offers the interface through Qt's adaptor mechanism: property reads go to the const getters, and
 * bus calls to the public slots go on to the service. No property has a WRITE function, so clients
 * can't set one.
 */
#pragma once
// org.mpris.MediaPlayer2: who the player is, and Raise and Quit.
#include <QDBusAbstractAdaptor>
#include <QStringList>

class MprisService;

class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    RootAdaptor(QObject* object, MprisService* service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    // False tells clients not to expect the optional org.mpris.MediaPlayer2.TrackList interface on
    // this object.
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Borrowed, not deleted here; it must be set and outlive the calls made through the adaptor.
    MprisService* service_;
};
