/*
 * Plays the desktop's side of the file chooser over a bus connection of its own. Each OpenFile
 * call is recorded first, then either refused with an error or answered with a request handle, on
 * which the outcome follows from a queued callback. The callback reads reply, uris and
 * chosenFilter when it runs, so tests set them before the dialog opens.
 */
#include "fake_portal.h"

#include <QDBusArgument>
#include <QTimer>

namespace {
const QString kService = "org.freedesktop.portal.Desktop";
const QString kPath = "/org/freedesktop/portal/desktop";
}  // namespace

FakePortal::FakePortal() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal")) {
    RegisterPortalFilterTypes();
    // The object goes up before the name, so whoever sees the name can already call it.
    registered_ = bus_.isConnected() && bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                  bus_.registerService(kService);
}

// Gives the name back so that the next portal in the same process can claim it.
FakePortal::~FakePortal() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus("fake-portal");
}

QDBusObjectPath FakePortal::OpenFile(const QString& parentWindow, const QString& title, const QVariantMap& options,
                                     const QDBusMessage& message) {
    OpenFileCall call{parentWindow, title, options.value("multiple").toBool(), {}, {}, {}};
    if (options.contains("filters")) options.value("filters").value<QDBusArgument>() >> call.filters;
    if (options.contains("current_filter"))
        options.value("current_filter").value<QDBusArgument>() >> call.currentFilter;
    call.currentFolder = options.value("current_folder").toByteArray();
    calls.push_back(call);
    if (reply == Reply::Fail) {
        // Keeps Qt from also sending the empty path returned below as a second reply.
        message.setDelayedReply(true);
        bus_.send(message.createErrorReply(QDBusError::AccessDenied, "no chooser here"));
        return {};
    }
    // Follows the portal's rule for handles: sender ":1.42" becomes "1_42", which lets the caller
    // work out the path and listen before the reply arrives.
    const QString sender = message.service().mid(1).replace('.', '_');
    const QString handle = QString("%1/request/%2/%3").arg(kPath, sender, options.value("handle_token").toString());
    // Answer after the reply, as a portal does once the user has chosen.
    QTimer::singleShot(0, this, [this, handle] {
        if (reply == Reply::Vanish) {
            bus_.unregisterService(kService);
            return;
        }
        QVariantMap results;
        if (reply == Reply::Choose) {
            results["uris"] = uris;
            if (!chosenFilter.name.isEmpty()) results["current_filter"] = QVariant::fromValue(chosenFilter);
        }
        QDBusMessage response = QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
        response << uint(reply == Reply::Choose ? 0 : 1) << results;
        bus_.send(response);
    });
    return QDBusObjectPath(handle);
}
