#include "playlist_writer.h"

#include "accepted_names/accepted_audio.h"
#include "model/list_file_form.h"

namespace {

QByteArray Absolute(const QByteArray& entry, const QByteArray& currentDir) {
    if (entry.startsWith('/') || IsStreamAddress(entry) || entry.isEmpty()) return entry;
    return (currentDir.endsWith('/') ? currentDir : currentDir + '/') + entry;
}

// The title other players show until they have read the file's own tags:
// its name, as the playlist box shows it.
QByteArray Title(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

QByteArray M3u(const std::vector<QByteArray>& entries, const QByteArray& currentDir) {
    QByteArray out = "#EXTM3U\n";
    for (const QByteArray& e : entries) {
        const QByteArray path = Absolute(e, currentDir);
        out += "#EXTINF:-1," + Title(path) + "\n" + path + "\n";
    }
    return out;
}

QByteArray Pls(const std::vector<QByteArray>& entries, const QByteArray& currentDir) {
    QByteArray out = "[playlist]\n";
    int n = 0;
    for (const QByteArray& e : entries) {
        const QByteArray path = Absolute(e, currentDir);
        const QByteArray number = QByteArray::number(++n);
        out += "File" + number + "=" + path + "\n";
        out += "Title" + number + "=" + Title(path) + "\n";
        out += "Length" + number + "=-1\n";
    }
    out += "NumberOfEntries=" + QByteArray::number(n) + "\nVersion=2\n";
    return out;
}

}  // namespace

PlaylistFormat PlaylistFormatForName(const QByteArray& fileName) {
    const qsizetype slash = fileName.lastIndexOf('/');
    const qsizetype dot = fileName.lastIndexOf('.');
    const QByteArray ext = dot > slash ? fileName.mid(dot + 1).toLower() : QByteArray();
    if (ext == "m3u" || ext == "m3u8") return PlaylistFormat::M3u;
    if (ext == "pls") return PlaylistFormat::Pls;
    return PlaylistFormat::Plain;
}

QByteArray FormatPlaylist(PlaylistFormat format, const std::vector<QByteArray>& entries, const QByteArray& currentDir) {
    switch (format) {
    case PlaylistFormat::M3u: return M3u(entries, currentDir);
    case PlaylistFormat::Pls: return Pls(entries, currentDir);
    case PlaylistFormat::Plain:
    case PlaylistFormat::Xspf: break;
    }
    return FormatListFile(entries);
}
