#include "list_entry.h"

#include "accepted_names/accepted_audio.h"

namespace {

bool StartsWithNoCase(const QByteArray& s, const char* prefix) {
    return s.left(qsizetype(qstrlen(prefix))).toLower() == prefix;
}

// A file URI's path, percent-decoded to the file system's bytes; nothing
// for a file on another host.
std::optional<QByteArray> FileUriPath(const QByteArray& uri) {
    QByteArray rest = uri.mid(5);  // after "file:"
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        const QByteArray host = rest.mid(2, slash < 0 ? -1 : slash - 2);
        if (!host.isEmpty() && host.toLower() != "localhost") return std::nullopt;
        rest = slash < 0 ? QByteArray() : rest.mid(slash);
    }
    if (!rest.startsWith('/')) return std::nullopt;
    return QByteArray::fromPercentEncoding(rest);
}

// An address of another scheme ("smb://", "cdda://") names nothing this
// player opens. A single letter before the colon is a drive, not a scheme.
bool HasScheme(const QByteArray& s) {
    const qsizetype colon = s.indexOf(':');
    if (colon < 2) return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const char c = s[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return false;
    }
    return s.mid(colon + 1).startsWith("//");
}

// A decoded line break or other control byte could not be written back
// into any list that reads as text again.
bool HasControlBytes(const QByteArray& s) {
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return true;
    }
    return false;
}

}  // namespace

std::optional<QByteArray> ResolveEntry(const QByteArray& raw, const QByteArray& folder, EntryForm form) {
    const QByteArray entry = raw.trimmed();
    if (entry.isEmpty()) return std::nullopt;
    if (IsStreamAddress(entry)) return entry;
    QByteArray path;
    if (StartsWithNoCase(entry, "file:")) {
        const std::optional<QByteArray> p = FileUriPath(entry);
        if (!p) return std::nullopt;
        path = *p;
    } else if (HasScheme(entry)) {
        return std::nullopt;
    } else {
        path = form == EntryForm::Uri ? QByteArray::fromPercentEncoding(entry) : entry;
        if (!path.startsWith('/')) path = (folder.endsWith('/') ? folder : folder + '/') + path;
    }
    if (HasControlBytes(path)) return std::nullopt;
    if (!IsAcceptedAudioName(path)) return std::nullopt;
    return path;
}

void EntryCollector::Add(const QByteArray& raw) const {
    if (raw.trimmed().isEmpty()) return;
    if (std::optional<QByteArray> e = ResolveEntry(raw, folder, form)) entries->push_back(std::move(*e));
    else ++*skipped;
}
