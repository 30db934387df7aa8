#pragma once
// The list file on disk (its form: model/list_file_form.h).
#include <QByteArray>
#include <vector>

#include "model/list_file_form.h"

// Raise "Cannot open file %s" / "Cannot create file %s" on failure. The
// write goes to a temporary file beside the target, then replaces it, so a
// crash or a full disk never leaves a truncated list behind.
bool ListFileExists(const QByteArray& path);
QByteArray ReadListFileContent(const QByteArray& path);
std::vector<QByteArray> ReadListFile(const QByteArray& path);
void WriteListFileContent(const QByteArray& path, const QByteArray& content);
void WriteListFile(const QByteArray& path, const std::vector<QByteArray>& entries);
