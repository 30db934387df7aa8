/*
 * Answers who the player is and what it opens with fixed values, and hands Raise and Quit to the
 * MprisService. The lists are literals, tied to no other table: a scheme or format added elsewhere
 * in the player is not announced to the desktop until it is added here too.
 */
#include "mpris/root_adaptor.h"

#include "mpris/mpris_service.h"

RootAdaptor::RootAdaptor(QObject* object, MprisService* service) : QDBusAbstractAdaptor(object), service_(service) {}

QString RootAdaptor::Identity() const { return QStringLiteral("Corvanel Player"); }

QString RootAdaptor::DesktopEntry() const { return QStringLiteral("org.corvanel.Player"); }

QStringList RootAdaptor::SupportedUriSchemes() const { return {"file", "http", "https"}; }

// The types of the formats the playlist takes (accepted_names), and MPEG audio
// streams.
QStringList RootAdaptor::SupportedMimeTypes() const {
    return {"audio/mpeg",         "audio/x-wav", "audio/wav", "audio/flac", "audio/x-flac",   "audio/ogg",
            "audio/x-vorbis+ogg", "audio/opus",  "audio/mp4", "audio/aac",  "audio/x-ms-wma", "audio/x-aiff"};
}

void RootAdaptor::Raise() { service_->Raise(); }

void RootAdaptor::Quit() { service_->Quit(); }
