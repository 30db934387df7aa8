#pragma once
// The portal's file filters on the wire: a(sa(us)), a name and its patterns,
// each pattern a glob (kind 0) or a MIME type (kind 1).
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

struct PortalFilterPattern {
    uint kind = 0;
    QString pattern;
};

struct PortalFilter {
    QString name;
    QList<PortalFilterPattern> patterns;
};

using PortalFilters = QList<PortalFilter>;

Q_DECLARE_METATYPE(PortalFilterPattern)
Q_DECLARE_METATYPE(PortalFilter)

QDBusArgument& operator<<(QDBusArgument& out, const PortalFilterPattern& p);
const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilterPattern& p);
QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& f);
const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& f);

// Makes the types known to Qt DBus; safe to call more than once.
void RegisterPortalFilterTypes();
