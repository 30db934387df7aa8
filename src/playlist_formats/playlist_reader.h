#pragma once
// Reading the playlists other players write, and this program's own plain
// list, told apart by their content: plain (one path a line), M3U/M3U8,
// PLS and XSPF.
#include <QByteArray>
#include <optional>
#include <vector>

enum class PlaylistFormat { Plain, M3u, Pls, Xspf };

struct PlaylistEntries {
    PlaylistFormat format = PlaylistFormat::Plain;
    // Paths as the file system's bytes (relative ones made absolute) and
    // stream addresses, in the list's order.
    std::vector<QByteArray> entries;
    // Entries that are neither an accepted audio file nor a stream address.
    int skipped = 0;
};

// `folder` is the list file's own folder, which relative entries name
// their files from. Nothing when the content is no list at all: binary
// data (an audio file), XML that is not XSPF, or text without one line
// that names an audio file.
std::optional<PlaylistEntries> ReadPlaylist(const QByteArray& content, const QByteArray& folder);
