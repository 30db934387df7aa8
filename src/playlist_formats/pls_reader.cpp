#include <map>

#include "format_readers.h"
#include "model/list_file_form.h"

void ReadPls(const QByteArray& content, const EntryCollector& out) {
    bool inPlaylist = false;
    // Players write FileN in any order and leave numbers out: N orders the
    // entries, whatever NumberOfEntries says or whether it is there; TitleN
    // names the entry of the same N.
    std::map<long long, QByteArray> files;
    std::map<long long, QByteArray> titles;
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
        const bool file = key.startsWith("file");
        if (!file && !key.startsWith("title")) continue;
        bool ok = false;
        const long long n = key.mid(file ? 4 : 5).toLongLong(&ok);
        if (ok) (file ? files : titles)[n] = line.mid(eq + 1);
    }
    for (const auto& [n, value] : files) {
        const auto title = titles.find(n);
        out.Add(value, title == titles.end() ? QString() : EntryTitle(title->second));
    }
}
