/*
 * Shows the desktop portal's file chooser over D-Bus and waits for the answer in a nested event
 * loop. The exchange has two parts: the reply to OpenFile names a Request object, and that object
 * later sends a Response signal with a code and the chosen files. ResponseWaiter stores the signal
 * and ends the loop, and Answer turns what was stored into a FileChooserAnswer. The result is
 * nullopt when the portal could not be asked, while a cancelled dialog gives an answer without
 * files.
 */
#include "portal_file_chooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QVariantMap>

#include "file_uri.h"
#include "portal_filters.h"

namespace {

const QString kService = "org.freedesktop.portal.Desktop";
const QString kPath = "/org/freedesktop/portal/desktop";
const QString kChooser = "org.freedesktop.portal.FileChooser";
const QString kRequest = "org.freedesktop.portal.Request";

// Receives the Request's Response signal and ends the wait.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    explicit ResponseWaiter(QEventLoop& loop) : loop_(loop) {}

    bool answered = false;
    uint response = 2;
    QVariantMap results;

public slots:
    void Respond(uint code, const QVariantMap& values) {
        answered = true;
        response = code;
        results = values;
        loop_.quit();
    }

private:
    QEventLoop& loop_;
};

QVariantMap Options(const FileChooserRequest& r, const QString& token) {
    QVariantMap options{{"handle_token", token}, {"modal", true}, {"multiple", r.multiple}};
    PortalFilters filters;
    for (const FileChooserFilter& f : r.filters) {
        PortalFilter wire{f.name, {}};
        for (const QString& p : f.patterns) wire.patterns << PortalFilterPattern{0, p};
        filters << wire;
    }
    if (!filters.isEmpty()) {
        options["filters"] = QVariant::fromValue(filters);
        // The portal is given the whole filter, not its index; with an index out of range the
        // option is left out.
        if (r.currentFilter >= 0 && r.currentFilter < filters.size())
            options["current_filter"] = QVariant::fromValue(filters[r.currentFilter]);
    }
    if (!r.folder.isEmpty()) {
        // The portal takes the folder as a NUL-terminated byte string.
        QByteArray folder = r.folder;
        // The terminator QByteArray keeps for itself is not counted in its size and would not be
        // sent.
        folder.append('\0');
        options["current_folder"] = folder;
    }
    return options;
}

// The portal returns the filter itself, so its index is found again by name. Of two filters with
// the same name the first is taken; -1 means that none was reported or none matched.
int ChosenFilter(const FileChooserRequest& r, const QVariant& current) {
    if (!current.canConvert<QDBusArgument>()) return -1;
    PortalFilter chosen;
    current.value<QDBusArgument>() >> chosen;
    for (int i = 0; i < r.filters.size(); ++i)
        if (r.filters[i].name == chosen.name) return i;
    return -1;
}

FileChooserAnswer Answer(const FileChooserRequest& r, const ResponseWaiter& waiter) {
    FileChooserAnswer answer;
    if (!waiter.answered || waiter.response != 0) return answer;
    // URIs that name no local file are dropped, and if none is left the answer is not accepted.
    for (const QString& uri : waiter.results.value("uris").toStringList())
        if (std::optional<QByteArray> path = LocalPathOfFileUri(uri)) answer.files << *path;
    answer.accepted = !answer.files.isEmpty();
    answer.filter = ChosenFilter(r, waiter.results.value("current_filter"));
    return answer;
}

}  // namespace

std::optional<FileChooserAnswer> ChooseFilesToOpen(const FileChooserRequest& r) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    // QtDBus can send the filter structures only once their types are registered, so this comes
    // before the call is built.
    RegisterPortalFilterTypes();

    const QString token = QString("corvanel%1").arg(QRandomGenerator::global()->generate());
    // Together with the token, the bus name predicts the request's path: ":1.42" becomes "1_42".
    const QString sender = bus.baseService().mid(1).replace('.', '_');
    QString handle = QString("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);

    QEventLoop loop;
    ResponseWaiter waiter(loop);
    // Listen before asking: the answer may come before the call's reply.
    bus.connect(kService, handle, kRequest, "Response", &waiter, SLOT(Respond(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kChooser, "OpenFile");
    call << r.parentWindow << r.title << Options(r, token);
    QDBusPendingCallWatcher pending(bus.asyncCall(call));
    bool portal = false;
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, [&] {
        QDBusPendingReply<QDBusObjectPath> reply = pending;
        // Only a failed call ends the wait here. After a good reply the loop runs on until the
        // Response signal arrives or the portal leaves the bus.
        if (reply.isError()) {
            loop.quit();
            return;
        }
        portal = true;
        // A portal older than handle_token names its own request.
        const QString given = reply.value().path();
        if (given != handle && !waiter.answered) {
            bus.disconnect(kService, handle, kRequest, "Response", &waiter, SLOT(Respond(uint, QVariantMap)));
            handle = given;
            bus.connect(kService, handle, kRequest, "Response", &waiter, SLOT(Respond(uint, QVariantMap)));
        }
    });
    // A portal that goes away mid-dialog will never answer: that is a cancel.
    QDBusServiceWatcher gone(kService, bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&gone, &QDBusServiceWatcher::serviceUnregistered, &loop, &QEventLoop::quit);

    // The window stays painted but takes no input while the chooser is up,
    // as under a modal dialog of its own.
    if (!waiter.answered) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // By now handle is the path being listened to, whether predicted or given by the portal. The
    // waiter is a local object and stops listening before it goes.
    bus.disconnect(kService, handle, kRequest, "Response", &waiter, SLOT(Respond(uint, QVariantMap)));
    // The call failed, or the portal left before replying, so no dialog is known to have been
    // shown. Once it has replied, a missing Response counts as a cancel and goes through Answer.
    if (!portal && !waiter.answered) return std::nullopt;
    return Answer(r, waiter);
}

#include "portal_file_chooser.moc"
