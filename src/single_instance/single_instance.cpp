/*
 * Claims a name on the session bus and answers calls to it, or passes a call to the player that
 * holds the name. Claim exports the object and takes the name. Calls that arrive before Serve are
 * kept in waiting_ and raiseWaiting_, and Serve replays them through its two handlers. HandOver is
 * the calling side and needs no service object.
 */
#include "single_instance/single_instance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>

namespace {

// A player hung in a modal loop still answers, since the bus is served by
// every event loop; one that takes longer than this is taken as gone.
constexpr int kHandOverTimeoutMs = 10000;

void RegisterTypes() { qDBusRegisterMetaType<QList<QByteArray>>(); }

}  // namespace

QString InstanceBusName(const TUserFiles& files) {
    if (!files.BesideProgram) return QStringLiteral("org.corvanel.Player");
    // A bus name element may not start with a digit.
    const QByteArray hash = QCryptographicHash::hash(files.Settings, QCryptographicHash::Sha1).toHex().left(16);
    // The 16 hex digits are the first 8 bytes of the SHA-1, so the same Settings bytes give the
    // same name at each start.
    return QStringLiteral("org.corvanel.Player.Folder_") + QString::fromLatin1(hash);
}

TInstanceService::TInstanceService(const QString& busName) : busName_(busName) { RegisterTypes(); }

TInstanceService::~TInstanceService() {
    // Claim withdraws the object itself when it does not get the name, so only an owner has
    // something to undo.
    if (!owned_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(InstanceObjectPath);
    bus.unregisterService(busName_);
}

TInstanceService::TClaim TInstanceService::Claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return TClaim::NoBus;
    // Exported before the name is claimed, so a caller that finds the name also finds the object.
    if (!bus.registerObject(InstanceObjectPath, this, QDBusConnection::ExportScriptableSlots)) return TClaim::NoBus;
    // The name is claimed in one step on the bus: of two starts at the same
    // moment exactly one owns it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        busName_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        owned_ = true;
        return TClaim::Owned;
    }
    bus.unregisterObject(InstanceObjectPath);
    return reply.isValid() ? TClaim::TakenByAnother : TClaim::NoBus;
}

void TInstanceService::Serve(TOpenHandler open, std::function<void()> raise) {
    open_ = std::move(open);
    raise_ = std::move(raise);
    // The list is emptied before the first replay, so each kept request is opened once.
    for (const std::vector<QByteArray>& items : std::exchange(waiting_, {})) open_(items);
    if (std::exchange(raiseWaiting_, false)) raise_();
}

QList<QByteArray> TInstanceService::Open(const QList<QByteArray>& items) {
    const std::vector<QByteArray> given(items.begin(), items.end());
    if (!open_) {
        if (!given.empty()) waiting_.push_back(given);
        // Any number of early calls, with or without items, ends in a single raise.
        raiseWaiting_ = true;
        return {};
    }
    std::vector<QByteArray> lines;
    if (!given.empty()) lines = open_(given);
    raise_();
    return QList<QByteArray>(lines.begin(), lines.end());
}

bool HandOver(const QString& busName, const std::vector<QByteArray>& items, std::vector<QByteArray>* lines,
              QString* error) {
    // The calling process may hold no TInstanceService, so the list type is registered here too,
    // before it is marshalled.
    RegisterTypes();
    QDBusMessage call = QDBusMessage::createMethodCall(busName, InstanceObjectPath, InstanceInterface, "Open");
    call << QVariant::fromValue(QList<QByteArray>(items.begin(), items.end()));
    const QDBusReply<QList<QByteArray>> reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, kHandOverTimeoutMs);
    if (!reply.isValid()) {
        *error = reply.error().message();
        return false;
    }
    for (const QByteArray& line : reply.value()) lines->push_back(line);
    return true;
}
