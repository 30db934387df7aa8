#pragma once
// The user's playlist files, loaded and saved with the action row and read
// where a list is given as a file to open. A list with no track in it
// never replaces or adds to the playlist: reading says why instead.
#include <QByteArray>
#include <QString>
#include <vector>

#include "playlist_reader.h"

enum class TListProblem { None, Unreadable, NotAList, Empty, NothingPlayable };

struct TListRead {
    TListProblem Problem = TListProblem::None;
    PlaylistEntries List;  // with a track in it when there is no problem
};

TListRead ReadListOfTracks(const QByteArray& path);
// "Cannot open file %s", "%s is not a playlist", "%s is an empty playlist",
// "Nothing playable in %s: " and what was skipped; `name` in place of %s.
QString ListProblemText(const TListRead& read, const QString& name);

// ReadListOfTracks that raises its problem's text with the path.
PlaylistEntries ReadPlaylistFile(const QByteArray& path);
// Raises "Cannot create file %s"; the file is replaced whole or not at all.
// `titles` is empty, or one for each entry (empty where the entry has none).
void WritePlaylistFile(const QByteArray& path, const std::vector<QByteArray>& entries, const QByteArray& currentDir,
                       const std::vector<QString>& titles = {});

// Whether a name given to open is a list file of a kind the player reads,
// by its extension in any letter case: .m3u, .m3u8, .pls, .xspf.
bool IsPlaylistFileName(const QByteArray& name);
