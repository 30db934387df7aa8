#include "format_readers.h"
#include "model/list_file_form.h"

void ReadLineList(const QByteArray& content, const EntryCollector& out) {
    for (const QByteArray& line : ParseListFile(content))
        if (!line.startsWith('#')) out.Add(line);
}
