/*
 * Picks a playlist's format from its content, not its file name, and passes the text to that
 * format's reader. The byte-order mark is removed and binary content rejected before the first
 * line is examined. The readers fill the result through a collector holding pointers into it, so
 * the collector must not outlive the list.
 */
#include "playlist_reader.h"

#include "format_readers.h"

namespace {

// Control bytes other than tabs and line breaks do not occur in a text
// list; an audio file or any binary data has them within its first bytes.
bool LooksBinary(const QByteArray& content) {
    for (const char c : content) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes,
        // rejecting UTF-8 names.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') return true;
        if (b == 0x7F) return true;
    }
    return false;
}

QByteArray FirstLine(const QByteArray& content) {
    // Trimming first skips leading blank lines, so a header below them is still found.
    const QByteArray text = content.trimmed();
    const qsizetype end = text.indexOf('\n');
    return (end < 0 ? text : text.left(end)).trimmed();
}

}  // namespace

std::optional<PlaylistEntries> ReadPlaylist(const QByteArray& content, const QByteArray& folder) {
    const QByteArray text = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    if (LooksBinary(text)) return std::nullopt;
    PlaylistEntries list;
    const EntryCollector collect{folder, TNameForm::PathOrUri, &list.entries, &list.titles, &list.skipped};
    const QByteArray first = FirstLine(text);
    if (first.toLower().startsWith("[playlist]")) {
        list.format = PlaylistFormat::Pls;
        ReadPls(text, collect);
    } else if (first.startsWith('<')) {
        list.format = PlaylistFormat::Xspf;
        if (!ReadXspf(text, {folder, TNameForm::Uri, &list.entries, &list.titles, &list.skipped})) return std::nullopt;
    } else if (first.toUpper().startsWith("#EXTM3U")) {
        list.format = PlaylistFormat::M3u;
        ReadLineList(text, collect);
    } else {
        list.format = PlaylistFormat::Plain;
        ReadLineList(text, collect);
    }
    return list;
}
