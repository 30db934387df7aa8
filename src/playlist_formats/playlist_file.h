#pragma once
// The user's playlist files, loaded and saved with the action row. Raise
// "Cannot open file %s", "%s is not a playlist" or "Cannot create file %s";
// the write replaces the file whole or not at all.
#include <QByteArray>
#include <vector>

#include "playlist_reader.h"

PlaylistEntries ReadPlaylistFile(const QByteArray& path);
void WritePlaylistFile(const QByteArray& path, const std::vector<QByteArray>& entries, const QByteArray& currentDir);
