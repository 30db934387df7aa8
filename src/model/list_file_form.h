#pragma once
// The list file's form: one path per line, each line ended by CR LF, no
// header.
#include <QByteArray>
#include <vector>

// Splits list-file content into entries: a line ends at CR LF, a lone CR or
// a lone LF; reading stops at the first NUL; a last line without a break is
// an entry; empty lines are entries.
std::vector<QByteArray> ParseListFile(const QByteArray& content);
QByteArray FormatListFile(const std::vector<QByteArray>& entries);
