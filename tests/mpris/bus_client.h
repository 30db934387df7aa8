#pragma once
// A second connection to the session bus, as a desktop's media widget
// would hold: it reads and sets the player's properties, calls its methods
// and records the signals it sends. Replies are awaited while the event
// loop runs, so the player in this same process can answer.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

inline const QString kMprisName = "org.mpris.MediaPlayer2.corvanel";
inline const QString kRoot = "org.mpris.MediaPlayer2";
inline const QString kPlayer = "org.mpris.MediaPlayer2.Player";

struct ChangedProperties {
    QString interface;
    QVariantMap changed;
};

class BusClient : public QObject {
    Q_OBJECT
public:
    BusClient();
    ~BusClient() override;

    // The reply (or error) of a call to the player's object.
    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& args = {});
    // A property's value, with a{sv} maps and arrays turned into Qt types.
    QVariant Get(const QString& interface, const QString& name);
    QDBusMessage Set(const QString& interface, const QString& name, const QVariant& value);
    QStringList Names();

    std::vector<ChangedProperties> changes;
    std::vector<qlonglong> seeked;

    // Returns once every signal the player sent before it answers a call
    // made now has been taken: its replies come from the thread that sends
    // its signals, and the bus keeps one sender's messages in order.
    void Barrier();

    // Runs the event loop until `done` holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int ms = 5000);

private slots:
    void OnPropertiesChanged(const QDBusMessage& message);
    void OnSeeked(const QDBusMessage& message);

private:
    QDBusMessage Await(const QDBusMessage& call);
    QDBusConnection connection_;
};

// Metadata map entries in plain Qt types (object paths as their text).
QVariantMap PlainMap(const QVariant& value);
