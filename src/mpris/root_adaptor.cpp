#include "mpris/root_adaptor.h"

#include "mpris/mpris_service.h"

RootAdaptor::RootAdaptor(QObject* object, MprisService* service) : QDBusAbstractAdaptor(object), service_(service) {}

QString RootAdaptor::Identity() const { return QStringLiteral("Corvanel Player"); }

QString RootAdaptor::DesktopEntry() const { return QStringLiteral("org.corvanel.Player"); }

QStringList RootAdaptor::SupportedUriSchemes() const { return {"file", "http", "https"}; }

// The types the playlist and the stations take.
QStringList RootAdaptor::SupportedMimeTypes() const { return {"audio/mpeg", "audio/x-wav", "audio/wav"}; }

void RootAdaptor::Raise() { service_->Raise(); }

void RootAdaptor::Quit() { service_->Quit(); }
