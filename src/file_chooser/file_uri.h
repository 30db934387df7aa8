#pragma once
// A file URI's path as the file system's bytes. The percent-encoding is
// undone byte by byte, never through a QString, so that a name which is
// not UTF-8 (café in Latin-1) names the same file.
#include <QByteArray>
#include <QString>
#include <optional>

// Nothing for a URI that names no local file.
std::optional<QByteArray> LocalPathOfFileUri(const QString& uri);
