/*
 * Builds ID3 tags byte by byte and reads and writes whole files. Id3v2TextFrame makes frames,
 * which the caller joins and passes to Id3v2 for the header; Id3v1 makes its block alone. Texts go
 * in as given, without conversion, so a test can declare one encoding and store another.
 */
#include "tagged_media.h"

#include <QFile>

namespace tagged_media {

namespace {

QByteArray Field(const QByteArray& text, int size) {
    QByteArray field = text.left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

// Seven bits a byte, the top bit clear: 257 gives 00 00 02 01, where BigEndian gives 00 00 01 01.
// Bits beyond the 28th are lost.
QByteArray SyncSafe(quint32 n) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7) b[i] = static_cast<char>(n & 0x7f);
    return b;
}

QByteArray BigEndian(quint32 n) {
    QByteArray b(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 8) b[i] = static_cast<char>(n & 0xff);
    return b;
}

}  // namespace

QByteArray Id3v1(const QByteArray& title, const QByteArray& artist, const QByteArray& album, int track,
                 const QByteArray& year, int genre) {
    QByteArray block = "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4);
    block += Field({}, 28);
    // This NUL before the track number is what marks the block as ID3v1.1.
    block += '\0';
    block += static_cast<char>(track);
    block += static_cast<char>(genre);
    return block;
}

QByteArray Id3v2TextFrame(int version, const char* id, char encoding, const QByteArray& text) {
    const QByteArray body = encoding + text;
    // Version 4 made frame sizes sync-safe. The size counts the encoding byte but not the frame's
    // 10-byte header.
    const QByteArray size = version == 4 ? SyncSafe(body.size()) : BigEndian(body.size());
    return QByteArray(id, 4) + size + QByteArray(2, '\0') + body;
}

QByteArray Id3v2(int version, const QByteArray& frames) {
    return QByteArray("ID3") + static_cast<char>(version) + '\0' + '\0' + SyncSafe(frames.size()) + frames;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace tagged_media
