#include "playlist_file.h"

#include <QString>

#include "widgets/exception.h"
#include "widgets/safe_file.h"
#include "playlist_writer.h"

PlaylistEntries ReadPlaylistFile(const QByteArray& path) {
    QByteArray content;
    if (!ReadWholeFile(path, content))
        throw Exception(QString("Cannot open file %1").arg(QString::fromLocal8Bit(path)));
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
    std::optional<PlaylistEntries> list = ReadPlaylist(content, folder);
    if (!list) throw Exception(QString("%1 is not a playlist").arg(QString::fromLocal8Bit(path)));
    return std::move(*list);
}

void WritePlaylistFile(const QByteArray& path, const std::vector<QByteArray>& entries, const QByteArray& currentDir) {
    if (!ReplaceFileContent(path, FormatPlaylist(PlaylistFormatForName(path), entries, currentDir)))
        throw Exception(QString("Cannot create file %1").arg(QString::fromLocal8Bit(path)));
}
