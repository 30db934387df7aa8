/*
 * Writes and reads the portal's filter lists as nested D-Bus structures; the read operators take
 * the fields in the order the write operators put them, so the two must change together.
 */
#include "portal_filters.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& out, const PortalFilterPattern& p) {
    out.beginStructure();
    out << p.kind << p.pattern;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilterPattern& p) {
    in.beginStructure();
    in >> p.kind >> p.pattern;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& f) {
    out.beginStructure();
    out << f.name << f.patterns;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& f) {
    in.beginStructure();
    in >> f.name >> f.patterns;
    in.endStructure();
    return in;
}

void RegisterPortalFilterTypes() {
    qDBusRegisterMetaType<PortalFilterPattern>();
    qDBusRegisterMetaType<PortalFilter>();
    // To travel inside a QVariant the list needs a registration of its own, besides its element
    // type's.
    qDBusRegisterMetaType<PortalFilters>();
}
