#pragma once
// Damaged and odd media for the bad-input tests, made in the given folder
// from clean files generated with the ffmpeg tool.
#include <QByteArray>
#include <QString>

namespace bad_input {

// Generates a stereo 44.1 kHz sine of the given length; the codec follows
// the name's extension (.mp3 at 128 kbps, .wav 16-bit). False on failure.
bool MakeTone(const QString& path, double seconds);
// 64 KiB of fixed pseudo-random bytes, whatever the name.
bool MakeJunk(const QString& path);
// Overwrites `count` bytes from the middle of the file with junk.
bool CorruptMiddle(const QString& path, int count);
// Sets the RIFF and data sizes of a WAV file to claim about 4 GiB.
bool ClaimGigabytes(const QString& path);
// Keeps only the first `bytes` bytes.
bool Truncate(const QString& path, int bytes);

// Seconds of stereo float audio in a capture file of the decoder.
double CapturedSeconds(const QString& path, int rate);

}  // namespace bad_input
