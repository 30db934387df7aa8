#include "name_intake/name_intake.h"

#include <climits>

#include "accepted_names/accepted_audio.h"

namespace {

bool StartsWithNoCase(const QByteArray& s, const char* prefix) {
    return s.left(qsizetype(qstrlen(prefix))).toLower() == prefix;
}

// An address of another scheme ("smb://", "ftp://", "cdda://") names nothing
// this player opens; "scheme://" is how players tell an address from a file
// name that holds a colon. A single letter before the colon is a drive.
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

// A file URI's path, percent-decoded to the file system's bytes; nothing
// for a file on another host or a URI without a path.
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

TTakenName Checked(QByteArray name) {
    const TRefusal refusal = IsUnnamable(name) ? TRefusal::Unnamable : TRefusal::None;
    return {std::move(name), refusal};
}

}  // namespace

bool TTakenName::IsStream() const { return IsStreamAddress(Name); }

// PATH_MAX counts the closing NUL.
bool IsBeyondPathLimit(QByteArrayView name) { return name.size() >= PATH_MAX; }

bool IsUnnamable(const QByteArray& name) {
    if (IsBeyondPathLimit(name)) return true;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return true;
    }
    return false;
}

TTakenName TakeName(const QByteArray& given, const QByteArray& folder, TNameForm form) {
    if (given.isEmpty()) return {given, TRefusal::Unnamable};
    // Spaces around an address are no part of it (they are not allowed in
    // one), and a list that trims its lines would not give them back.
    if (IsStreamAddress(given)) return Checked(given.trimmed());
    if (StartsWithNoCase(given, "file:")) {
        std::optional<QByteArray> path = FileUriPath(given);
        if (!path) return {given, TRefusal::OtherAddress};
        return Checked(std::move(*path));
    }
    if (HasScheme(given)) return {given, TRefusal::OtherAddress};
    QByteArray path = form == TNameForm::Uri ? QByteArray::fromPercentEncoding(given) : given;
    if (path.startsWith('/')) return Checked(std::move(path));
    if (folder.isEmpty()) return {std::move(path), TRefusal::Relative};
    while (path.startsWith("./")) path.remove(0, 2);
    return Checked((folder.endsWith('/') ? folder : folder + '/') + path);
}
