/*
 * Turns a list of entries into the bytes of a playlist. PlaylistFormatForName picks the layout
 * from a file name, and FormatPlaylist passes the entries to the M3U or PLS builder, or as they
 * came to FormatListFile. Both builders make a path absolute first and then derive the title from
 * that same path, so the two lines of an entry agree.
 */
#include "playlist_writer.h"

#include "accepted_names/accepted_audio.h"
#include "model/list_file_form.h"

namespace {

QByteArray Absolute(const QByteArray& entry, const QByteArray& currentDir) {
    // An empty entry stays empty; joined, it would name the folder itself. With the folder
    // "/music" or "/music/", "a.mp3" gives "/music/a.mp3".
    if (entry.startsWith('/') || IsStreamAddress(entry) || entry.isEmpty()) return entry;
    return (currentDir.endsWith('/') ? currentDir : currentDir + '/') + entry;
}

// The title other players show until they have read the file's own tags:
// the list's title, or the file's name as the playlist box shows it. On one
// line always, whatever a title was made of.
QByteArray Title(const QByteArray& path, const std::vector<QString>& titles, size_t i) {
    QByteArray title =
        i < titles.size() && !titles[i].isEmpty() ? titles[i].toUtf8() : path.mid(path.lastIndexOf('/') + 1);
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // fall below 0x20 and be blanked.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return title;
}

QByteArray M3u(const std::vector<QByteArray>& entries, const QByteArray& currentDir,
               const std::vector<QString>& titles) {
    QByteArray out = "#EXTM3U\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const QByteArray path = Absolute(entries[i], currentDir);
        out += "#EXTINF:-1," + Title(path, titles, i) + "\n" + path + "\n";
    }
    return out;
}

QByteArray Pls(const std::vector<QByteArray>& entries, const QByteArray& currentDir,
               const std::vector<QString>& titles) {
    QByteArray out = "[playlist]\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const QByteArray path = Absolute(entries[i], currentDir);
        const QByteArray number = QByteArray::number(qulonglong(i) + 1);
        out += "File" + number + "=" + path + "\n";
        out += "Title" + number + "=" + Title(path, titles, i) + "\n";
        // The entries carry no playing time, so -1 stands for an unknown length, as it does in the
        // EXTINF line.
        out += "Length" + number + "=-1\n";
    }
    out += "NumberOfEntries=" + QByteArray::number(qulonglong(entries.size())) + "\nVersion=2\n";
    return out;
}

}  // namespace

PlaylistFormat PlaylistFormatForName(const QByteArray& fileName) {
    const qsizetype slash = fileName.lastIndexOf('/');
    const qsizetype dot = fileName.lastIndexOf('.');
    // A dot counts only after the last slash: "/a.b/list" has its dot at 2 and its slash at 4, so
    // it has no extension. With neither found both are -1, which also gives none.
    const QByteArray ext = dot > slash ? fileName.mid(dot + 1).toLower() : QByteArray();
    if (ext == "m3u" || ext == "m3u8") return PlaylistFormat::M3u;
    if (ext == "pls") return PlaylistFormat::Pls;
    return PlaylistFormat::Plain;
}

QByteArray FormatPlaylist(PlaylistFormat format, const std::vector<QByteArray>& entries, const QByteArray& currentDir,
                          const std::vector<QString>& titles) {
    switch (format) {
    case PlaylistFormat::M3u: return M3u(entries, currentDir, titles);
    case PlaylistFormat::Pls: return Pls(entries, currentDir, titles);
    case PlaylistFormat::Plain:
    case PlaylistFormat::Xspf: break;
    }
    // Xspf has no writer here and shares the plain list. Neither currentDir nor titles plays a
    // part in it.
    return FormatListFile(entries);
}
