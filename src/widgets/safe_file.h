#pragma once
// Whole-file reads and crash-safe whole-file replacement, on paths given as
// the file system's bytes.
#include <QByteArray>

bool ReadWholeFile(const QByteArray& path, QByteArray& content);
// Writes a temporary file of its own beside the target (a random name, left
// behind only by a write cut short), syncs it and renames it over the
// target: the target is always either the old or the new whole file. A
// target that holds the content already is not written.
// A link, also one whose target does not exist yet, has its target written.
bool ReplaceFileContent(const QByteArray& path, const QByteArray& content);
