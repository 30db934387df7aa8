/*
 * Reads and writes the list file as a whole, leaving its form to ParseListFile and FormatListFile
 * and turning a failed read or write into an exception that names the path.
 */
#include "list_file.h"

#include <QString>
#include <unistd.h>

#include "widgets/exception.h"
#include "widgets/safe_file.h"

// F_OK asks only whether the path exists, so a file without read permission counts as present.
bool ListFileExists(const QByteArray& path) { return ::access(path.constData(), F_OK) == 0; }

QByteArray ReadListFileContent(const QByteArray& path) {
    QByteArray content;
    if (!ReadWholeFile(path, content))
        throw Exception(QString("Cannot open file %1").arg(QString::fromLocal8Bit(path)));
    return content;
}

std::vector<QByteArray> ReadListFile(const QByteArray& path) { return ParseListFile(ReadListFileContent(path)); }

void WriteListFileContent(const QByteArray& path, const QByteArray& content) {
    if (!ReplaceFileContent(path, content))
        throw Exception(QString("Cannot create file %1").arg(QString::fromLocal8Bit(path)));
}

void WriteListFile(const QByteArray& path, const std::vector<QByteArray>& entries) {
    WriteListFileContent(path, FormatListFile(entries));
}
