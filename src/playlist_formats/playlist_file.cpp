/*
 * Loads a playlist file into entries and saves entries in the format its name selects.
 * ReadListOfTracks reports failure as a Problem value, which ListProblemText words and
 * ReadPlaylistFile raises as an exception. Callers that must not throw on a bad list can use the
 * first two directly.
 */
#include "playlist_file.h"

#include <QString>

#include "name_intake/refused_names.h"
#include "playlist_writer.h"
#include "widgets/exception.h"
#include "widgets/safe_file.h"

TListRead ReadListOfTracks(const QByteArray& path) {
    TListRead read;
    QByteArray content;
    if (!ReadWholeFile(path, content)) {
        read.Problem = TListProblem::Unreadable;
        return read;
    }
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b.pls" gives "/a", "/b.pls" gives "/" and a bare "b.pls" gives ".", so the folder is
    // never empty.
    const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
    std::optional<PlaylistEntries> list = ReadPlaylist(content, folder);
    if (!list) read.Problem = TListProblem::NotAList;
    else if (list->entries.empty() && list->skipped.empty()) read.Problem = TListProblem::Empty;
    else if (list->entries.empty()) read.Problem = TListProblem::NothingPlayable;
    // Moved even when there is a problem, because the NothingPlayable text needs the skipped
    // reasons. The tests above read the list, so they come first.
    if (list) read.List = std::move(*list);
    return read;
}

QString ListProblemText(const TListRead& read, const QString& name) {
    switch (read.Problem) {
    case TListProblem::None: break;
    case TListProblem::Unreadable: return QString("Cannot open file %1").arg(name);
    case TListProblem::NotAList: return QString("%1 is not a playlist").arg(name);
    case TListProblem::Empty: return QString("%1 is an empty playlist").arg(name);
    case TListProblem::NothingPlayable:
        // Both values go in with one call, so a "%2" inside the name is not taken for a
        // placeholder.
        return QString("Nothing playable in %1: %2").arg(name, RefusedNamesText(read.List.skipped));
    }
    return {};
}

PlaylistEntries ReadPlaylistFile(const QByteArray& path) {
    TListRead read = ReadListOfTracks(path);
    if (read.Problem != TListProblem::None) throw Exception(ListProblemText(read, QString::fromLocal8Bit(path)));
    return std::move(read.List);
}

void WritePlaylistFile(const QByteArray& path, const std::vector<QByteArray>& entries, const QByteArray& currentDir,
                       const std::vector<QString>& titles) {
    if (!ReplaceFileContent(path, FormatPlaylist(PlaylistFormatForName(path), entries, currentDir, titles)))
        throw Exception(QString("Cannot create file %1").arg(QString::fromLocal8Bit(path)));
}

bool IsPlaylistFileName(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    const qsizetype dot = name.lastIndexOf('.');
    // A dot before the last slash belongs to a folder: "/a.m3u/song" has no extension. With
    // neither dot nor slash, both are -1 and this also returns false.
    if (dot <= slash) return false;
    const QByteArray ext = name.mid(dot + 1).toLower();
    return ext == "m3u" || ext == "m3u8" || ext == "pls" || ext == "xspf";
}
