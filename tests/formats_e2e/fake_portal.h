#pragma once
// A desktop file chooser portal of the test's own on the session bus: it
// records each OpenFile it is asked and answers through the Request's
// Response signal with the URIs it was given, as the desktop's would.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "file_chooser/portal_filters.h"

struct OpenFileCall {
    QString parentWindow;
    QString title;
    bool multiple = false;
    PortalFilters filters;
    PortalFilter currentFilter;
    QByteArray currentFolder;
};

class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    enum class Reply { Choose, Cancel, Fail, Vanish };

    FakePortal();
    ~FakePortal() override;
    // False when the bus refused the portal's name.
    bool Registered() const { return registered_; }

    Reply reply = Reply::Choose;
    QStringList uris;           // answered on Choose
    PortalFilter chosenFilter;  // answered as current_filter when named
    std::vector<OpenFileCall> calls;

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title, const QVariantMap& options,
                             const QDBusMessage& message);

private:
    QDBusConnection bus_;
    bool registered_ = false;
};
