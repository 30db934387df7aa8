#pragma once
// Reading the playlists other players write, and this program's own plain
// list, told apart by their content: plain (one path a line), M3U/M3U8,
// PLS and XSPF.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "name_intake/name_intake.h"

enum class PlaylistFormat { Plain, M3u, Pls, Xspf };

struct PlaylistEntries {
    PlaylistFormat format = PlaylistFormat::Plain;
    // Paths as the file system's bytes (relative ones made absolute) and
    // stream addresses, in the list's order.
    std::vector<QByteArray> entries;
    // One for each entry: the title the list gives it (M3U's #EXTINF, PLS's
    // TitleN, XSPF's <title>), empty where it gives none.
    std::vector<QString> titles;
    // Why each entry left out was: no accepted audio file, no stream
    // address, no name a file can have.
    std::vector<TRefusal> skipped;
};

// `folder` is the list file's own folder, which relative entries name
// their files from. Nothing when the content is no list at all: binary
// data (an audio file) or XML that is not XSPF. Text of which no line
// names a track is a list with nothing playable in it.
std::optional<PlaylistEntries> ReadPlaylist(const QByteArray& content, const QByteArray& folder);
