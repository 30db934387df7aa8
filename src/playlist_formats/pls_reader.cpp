#include <map>

#include "format_readers.h"
#include "model/list_file_form.h"

void ReadPls(const QByteArray& content, const EntryCollector& out) {
    bool inPlaylist = false;
    // Players write FileN in any order and leave numbers out: N orders the
    // entries, whatever NumberOfEntries says or whether it is there.
    std::map<long long, QByteArray> files;
    for (const QByteArray& raw : ParseListFile(content)) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inPlaylist = line.toLower() == "[playlist]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inPlaylist || eq < 0) continue;
        const QByteArray key = line.left(eq).trimmed().toLower();
        if (!key.startsWith("file")) continue;
        bool ok = false;
        const long long n = key.mid(4).toLongLong(&ok);
        if (ok) files[n] = line.mid(eq + 1);
    }
    for (const auto& [n, value] : files) out.Add(value);
}
