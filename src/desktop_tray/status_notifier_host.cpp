/*
 * Asks the session bus's StatusNotifierWatcher for its IsStatusNotifierHostRegistered property. No
 * bus, no watcher, an error or a late answer all count as no.
 */
#include "desktop_tray/status_notifier_host.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {
const QString kWatcher = "org.kde.StatusNotifierWatcher";
// A watcher that does not answer is no tray to wait for at start-up.
constexpr int kAnswerMs = 1000;
}  // namespace

bool StatusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcher)) return false;
    QDBusMessage get =
        QDBusMessage::createMethodCall(kWatcher, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get");
    // Get takes the interface and then the property; the watcher's interface has the same name as
    // its service.
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAnswerMs);
    // Get wraps the value in a variant of its own, hence the two steps to reach the bool.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}
