#include "mpris/track_metadata.h"

#include <QDBusObjectPath>
#include <QFile>
#include <QUrl>

namespace {

bool IsStream(const QByteArray& name) { return name.startsWith("http://") || name.startsWith("https://"); }

QString Property(const TrackFacts& facts, const char* name) {
    // File tags come in the case their format stores them ("title",
    // "TITLE"); a station's are capitalised ("Title", "Station").
    for (const auto& [key, text] : facts.Properties)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && !text.trimmed().isEmpty()) return text;
    return {};
}

QString Url(const QByteArray& name) {
    if (IsStream(name)) return QString::fromUtf8(name);
    // The name's own bytes, percent-encoded: one that is not UTF-8 names
    // the file the file system has, not a replacement character.
    return "file://" + QString::fromLatin1(name.toPercentEncoding("/!$&'()*+,;=:@"));
}

// A stream the window named by nothing goes by its address, a file by its
// name.
QString FallbackTitle(const QByteArray& name) {
    if (IsStream(name)) return QString::fromUtf8(name);
    return QString::fromUtf8(name.mid(name.lastIndexOf('/') + 1));
}

}  // namespace

QString TrackIdPath(int serial) { return QString("/org/corvanel/Player/Track/%1").arg(serial); }

QVariantMap TrackMetadata(const TrackFacts& facts) {
    QVariantMap map;
    map["mpris:trackid"] = QVariant::fromValue(QDBusObjectPath(TrackIdPath(facts.Serial)));
    const FileFacts file = facts.File.value_or(FileFacts{});
    const int64_t lengthMs = facts.LengthMs > 0 ? facts.LengthMs : file.LengthMs;
    if (lengthMs > 0) map["mpris:length"] = qlonglong(lengthMs) * 1000;
    // A cue track's sheet first: the file's tags are the whole album's.
    // Then the decoder's reports: they say what is playing now.
    auto reported = [&facts](const char* name, const QString& read, const QString& sheet = {}) {
        if (!sheet.isEmpty()) return sheet;
        const QString text = Property(facts, name);
        return text.isEmpty() ? read : text;
    };
    const CuePart cue = facts.Cue.value_or(CuePart{});

    const QString station = Property(facts, "Station");
    QString title = reported("title", file.Title, cue.Title);
    if (title.isEmpty()) title = facts.ListTitle;
    if (title.isEmpty()) title = station;
    if (title.isEmpty()) title = facts.RowText;
    if (title.isEmpty()) title = FallbackTitle(facts.Name);
    map["xesam:title"] = title;

    const QString artist = reported("artist", file.Artist, cue.Performer);
    if (!artist.isEmpty()) map["xesam:artist"] = QStringList{artist};
    const QString albumArtist = reported("album_artist", file.AlbumArtist);
    if (!albumArtist.isEmpty()) map["xesam:albumArtist"] = QStringList{albumArtist};
    const int number = facts.Cue ? cue.Number : file.TrackNumber;
    if (number > 0) map["xesam:trackNumber"] = number;
    if (!file.CoverPath.isEmpty())
        map["mpris:artUrl"] = QUrl::fromLocalFile(QFile::decodeName(file.CoverPath)).toString(QUrl::FullyEncoded);
    QString album = reported("album", file.Album, cue.Album);
    // A station has no album; its name is what groups its titles.
    if (album.isEmpty() && title != station) album = station;
    if (!album.isEmpty()) map["xesam:album"] = album;
    map["xesam:url"] = Url(facts.Name);
    return map;
}
