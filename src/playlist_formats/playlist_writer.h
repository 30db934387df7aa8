#pragma once
// Writing a playlist in the format its file name's extension names:
// .m3u/.m3u8 extended M3U, .pls PLS version 2, anything else the plain list
// (one path a line, CR LF), which the program's own list file keeps.
#include <QByteArray>
#include <QString>
#include <vector>

#include "playlist_reader.h"

// By the extension, in any letter case.
PlaylistFormat PlaylistFormatForName(const QByteArray& fileName);

// Relative entries are made absolute against `currentDir`, the folder the
// decoder opened them from; stream addresses stay as they are. `titles` is
// empty or one for each entry: M3U and PLS write an entry's title, or its
// file name where it has none.
QByteArray FormatPlaylist(PlaylistFormat format, const std::vector<QByteArray>& entries, const QByteArray& currentDir,
                          const std::vector<QString>& titles = {});
