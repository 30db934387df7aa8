/*
 * Passes the lines from ParseListFile on to the collector in order.
 */
#include "format_readers.h"
#include "playlist/list_file.h"

void ReadLineList(const QByteArray& content, const EntryCollector& out) {
    for (const QByteArray& line : ParseListFile(content))
        if (!line.startsWith('#')) out.Add(line);
}
