/*
 * Acts as a D-Bus client of an MPRIS player: it calls methods, reads and sets properties, and
 * records the PropertiesChanged and Seeked signals that arrive. Calls are sent asynchronously and
 * awaited while events are processed, so a player served from the same thread can still answer.
 * Get and Set go through Call, which shares Await with Names. Values that arrive still packed as
 * QDBusArgument are turned into plain maps and string lists first.
 */
#include "bus_client.h"

#include "private_bus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {
const QString kPath = "/org/mpris/MediaPlayer2";
}

// A connection under its own name, apart from the process's shared session connection; the
// destructor must close it by the same name.
BusClient::BusClient() : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "mpris-test-client")) {
    // The empty service name accepts the signal from any sender on this path.
    connection_.connect(QString(), kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                        SLOT(OnPropertiesChanged(QDBusMessage)));
    connection_.connect(QString(), kPath, kPlayer, "Seeked", this, SLOT(OnSeeked(QDBusMessage)));
}

BusClient::~BusClient() { QDBusConnection::disconnectFromBus("mpris-test-client"); }

bool BusClient::WaitFor(const std::function<bool()>& done, int ms) { return SpinUntil(done, ms); }

QDBusMessage BusClient::Await(const QDBusMessage& call) {
    // The call times out after 5 s and the wait after 6 s, so a silent player yields D-Bus's own
    // error reply.
    QDBusPendingCallWatcher watcher(connection_.asyncCall(call, 5000));
    WaitFor([&] { return watcher.isFinished(); }, 6000);
    return watcher.reply();
}

QDBusMessage BusClient::Call(const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(kMprisName, kPath, interface, method);
    m.setArguments(args);
    return Await(m);
}

QVariant BusClient::Get(const QString& interface, const QString& name) {
    const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get", {interface, name});
    // An error or an empty reply gives an invalid QVariant.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        if (arg.currentType() == QDBusArgument::MapType) return PlainMap(value);
        return QVariant(qdbus_cast<QStringList>(arg));
    }
    return value;
}

QDBusMessage BusClient::Set(const QString& interface, const QString& name, const QVariant& value) {
    // The D-Bus Set method takes its value as a variant, so it is wrapped once more.
    return Call("org.freedesktop.DBus.Properties", "Set", {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

// D-Bus keeps one sender's messages in order, so once this reply is in, signals the player sent
// before it have arrived too; processEvents then delivers those still queued.
void BusClient::Barrier() {
    Get(kPlayer, "PlaybackStatus");
    QCoreApplication::processEvents();
}

QStringList BusClient::Names() {
    // Addressed to the bus itself, so it cannot use Call, which is tied to the player's name and
    // path.
    const QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "ListNames");
    const QDBusMessage reply = Await(m);
    return reply.arguments().isEmpty() ? QStringList() : reply.arguments().first().toStringList();
}

void BusClient::OnPropertiesChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The arguments used are the interface name and the map of changed values.
    if (args.size() < 2) return;
    QVariantMap changed;
    const QVariantMap raw = qdbus_cast<QVariantMap>(args[1].value<QDBusArgument>());
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        QVariant v = it.value();
        if (v.canConvert<QDBusArgument>() && v.value<QDBusArgument>().currentType() == QDBusArgument::MapType)
            v = PlainMap(v);
        changed[it.key()] = v;
    }
    changes.push_back({args[0].toString(), changed});
}

void BusClient::OnSeeked(const QDBusMessage& message) {
    if (!message.arguments().isEmpty()) seeked.push_back(message.arguments().first().toLongLong());
}

QVariantMap PlainMap(const QVariant& value) {
    QVariantMap out;
    const QVariantMap raw = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        QVariant v = it.value();
        // Object paths become plain strings; other packed values are read as string lists.
        if (v.userType() == qMetaTypeId<QDBusObjectPath>()) v = v.value<QDBusObjectPath>().path();
        else if (v.canConvert<QDBusArgument>()) v = qdbus_cast<QStringList>(v.value<QDBusArgument>());
        out[it.key()] = v;
    }
    return out;
}
