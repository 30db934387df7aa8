#include "format_readers.h"
#include "model/list_file_form.h"

namespace {

bool StartsWithNoCase(const QByteArray& s, const char* prefix) {
    return s.left(qsizetype(qstrlen(prefix))).toUpper() == prefix;
}

// "#EXTINF:duration attributes,title": the title follows the first comma
// that is not inside an attribute's quotes.
QByteArray ExtinfTitle(const QByteArray& line) {
    bool quoted = false;
    for (qsizetype i = 8; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ',' && !quoted) return line.mid(i + 1);
    }
    return {};
}

}  // namespace

void ReadLineList(const QByteArray& content, const EntryCollector& out) {
    // An #EXTINF line names the entry that follows it.
    QString title;
    for (const QByteArray& line : ParseListFile(content)) {
        if (StartsWithNoCase(line, "#EXTINF:")) {
            title = EntryTitle(ExtinfTitle(line));
        } else if (!line.startsWith('#') && !line.trimmed().isEmpty()) {
            out.Add(line, title);
            title.clear();
        }
    }
}
