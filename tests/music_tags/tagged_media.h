#pragma once
// Tag bytes written by hand, for the encodings that no encoder writes on
// request: ID3v1 blocks and ID3v2 frames in any declared encoding.
#include <QByteArray>

namespace tagged_media {

// The 128-byte ID3v1.1 block: each text cut or NUL-padded to its 30 bytes.
QByteArray Id3v1(const QByteArray& title, const QByteArray& artist, const QByteArray& album, int track,
                 const QByteArray& year = "2001", int genre = 255);

// One ID3v2.3/2.4 text frame: ID, the encoding byte, then TEXT as given.
QByteArray Id3v2TextFrame(int version, const char* id, char encoding, const QByteArray& text);

// An ID3v2 tag of VERSION (3 or 4) around FRAMES, no unsynchronisation.
QByteArray Id3v2(int version, const QByteArray& frames);

// The file's bytes, or empty.
QByteArray Contents(const QString& path);
bool Write(const QString& path, const QByteArray& bytes);

}  // namespace tagged_media
