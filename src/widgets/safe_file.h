#pragma once
// Whole-file reads and crash-safe whole-file replacement, on paths given as
// the file system's bytes.
#include <QByteArray>

bool ReadWholeFile(const QByteArray& path, QByteArray& content);
// Writes a temporary file beside the target, syncs it and renames it over
// the target: the target is always either the old or the new whole file.
// A link, also one whose target does not exist yet, has its target written.
bool ReplaceFileContent(const QByteArray& path, const QByteArray& content);
