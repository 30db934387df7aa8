#include "mpris/track_metadata.h"

#include <QDBusObjectPath>
#include <QFile>
#include <QUrl>

namespace {

QString Property(const TrackFacts& facts, const char* name) {
    // File tags come in the case their format stores them ("title",
    // "TITLE"); a station's are capitalised ("Title", "Station").
    for (const auto& [key, text] : facts.Properties)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && !text.trimmed().isEmpty()) return text;
    return {};
}

QString Url(const QByteArray& name) {
    if (name.startsWith("http://") || name.startsWith("https://")) return QString::fromUtf8(name);
    return QUrl::fromLocalFile(QString::fromUtf8(name)).toString(QUrl::FullyEncoded);
}

}  // namespace

QString TrackIdPath(int serial) { return QString("/org/corvanel/Player/Track/%1").arg(serial); }

QVariantMap TrackMetadata(const TrackFacts& facts) {
    QVariantMap map;
    map["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath(TrackIdPath(facts.Serial)));
    if (facts.DurationSeconds > 0) map["mpris:length"] = qlonglong(facts.DurationSeconds) * 1000000;

    const TrackTags* file = facts.File && facts.File->readable ? &facts.File->tags : nullptr;
    auto orFile = [file](const QString& reported, QString TrackTags::*field) {
        return reported.isEmpty() && file ? file->*field : reported;
    };
    if (!map.contains("mpris:length") && file && file->lengthMs > 0)
        map["mpris:length"] = qlonglong(file->lengthMs) * 1000;

    const QString station = Property(facts, "Station");
    QString title = orFile(Property(facts, "title"), &TrackTags::title);
    if (title.isEmpty()) title = station;
    if (title.isEmpty()) title = facts.RowText;
    map["xesam:title"] = title;

    const QString artist = orFile(Property(facts, "artist"), &TrackTags::artist);
    if (!artist.isEmpty()) map["xesam:artist"] = QStringList{artist};
    const QString albumArtist = orFile(Property(facts, "album_artist"), &TrackTags::albumArtist);
    if (!albumArtist.isEmpty()) map["xesam:albumArtist"] = QStringList{albumArtist};
    if (file && file->trackNumber > 0) map["xesam:trackNumber"] = file->trackNumber;
    if (facts.File && !facts.File->coverPath.isEmpty())
        map["mpris:artUrl"] =
            QUrl::fromLocalFile(QFile::decodeName(facts.File->coverPath)).toString(QUrl::FullyEncoded);
    QString album = orFile(Property(facts, "album"), &TrackTags::album);
    // A station has no album; its name is what groups its titles.
    if (album.isEmpty() && title != station) album = station;
    if (!album.isEmpty()) map["xesam:album"] = album;
    map["xesam:url"] = Url(facts.Name);
    return map;
}
