#pragma once
// The readers of each list format, behind ReadPlaylist. Each takes the
// content without a byte-order mark.
#include <QByteArray>

#include "list_entry.h"

// Plain and M3U alike: one entry a line, "#" lines (#EXTM3U, #EXTINF:)
// left out.
void ReadLineList(const QByteArray& content, const EntryCollector& out);
// Content whose first line is "[playlist]".
void ReadPls(const QByteArray& content, const EntryCollector& out);
// False when the content is not a whole XSPF document.
bool ReadXspf(const QByteArray& content, const EntryCollector& out);
