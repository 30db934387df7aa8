/*
 * Turns a file URI into path bytes, and gives nothing for another scheme or host, a relative path
 * or a NUL byte.
 */
#include "file_uri.h"

#include <QUrl>

std::optional<QByteArray> LocalPathOfFileUri(const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "file") return std::nullopt;
    if (!url.host().isEmpty() && url.host() != "localhost") return std::nullopt;
    // FullyEncoded leaves only ASCII, so toLatin1 loses nothing, and "%E9" becomes the single byte
    // E9.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!path.startsWith('/') || path.contains('\0')) return std::nullopt;
    return path;
}
