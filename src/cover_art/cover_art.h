#pragma once
// The picture that stands for a track: the one embedded in it, copied once
// into a cache folder so that the desktop can be given a file, else an
// image beside it whose name says cover, folder, front or album (never
// back).
#include <QByteArray>
#include <QString>

// Embedded pictures larger than this are passed over: a cover is a few
// hundred kilobytes, and the copy is kept.
constexpr qsizetype kMaxCoverBytes = 8 * 1024 * 1024;

// The image file beside PATH (file-system bytes), or empty.
QByteArray CoverBesideFile(const QByteArray& path);

// The file of PATH's picture: its embedded one written into CACHE_DIR
// (named after its content, so each is written once), else the one beside
// it; empty when there is none. Reads the file: call it off the GUI thread.
QByteArray FindCoverArt(const QByteArray& path, const QByteArray& cacheDir);
