/*
 * Turns list-file bytes into entries and back; entries without line breaks or NULs come through
 * formatting and parsing unchanged, empty ones included.
 */
#include "model/list_file_form.h"

std::vector<QByteArray> ParseListFile(const QByteArray& content) {
    std::vector<QByteArray> entries;
    const qsizetype nul = content.indexOf('\0');
    const qsizetype end = nul < 0 ? content.size() : nul;
    qsizetype start = 0, i = 0;
    while (i < end) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            entries.push_back(content.mid(start, i - start));
            // CR LF must count as one break, or it would add an empty entry: "a\r\n\nb" gives "a",
            // "" and "b".
            i += (c == '\r' && i + 1 < end && content[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < end) entries.push_back(content.mid(start, end - start));
    return entries;
}

QByteArray FormatListFile(const std::vector<QByteArray>& entries) {
    QByteArray out;
    qsizetype size = 0;
    // Two more bytes per entry for its CR LF.
    for (const QByteArray& e : entries) size += e.size() + 2;
    out.reserve(size);
    for (const QByteArray& e : entries) {
        out += e;
        out += "\r\n";
    }
    return out;
}
