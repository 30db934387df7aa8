#pragma once
// The list file: one path per line, each line ended by CR LF, no header.
#include <QByteArray>
#include <vector>

// Splits list-file content into entries: a line ends at CR LF, a lone CR or
// a lone LF; reading stops at the first NUL; a last line without a break is
// an entry; empty lines are entries.
std::vector<QByteArray> ParseListFile(const QByteArray& content);
QByteArray FormatListFile(const std::vector<QByteArray>& entries);

// Raise "Cannot open file %s" / "Cannot create file %s" on failure. The
// write goes to a temporary file beside the target, then replaces it, so a
// crash or a full disk never leaves a truncated list behind.
bool ListFileExists(const QByteArray& path);
std::vector<QByteArray> ReadListFile(const QByteArray& path);
void WriteListFile(const QByteArray& path, const std::vector<QByteArray>& entries);
