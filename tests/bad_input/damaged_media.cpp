/*
 * Makes clean tones with the ffmpeg helper and spoils files in place with junk bytes, false sizes
 * or a cut. The spoiling functions work on an existing file, so MakeTone comes first; MakeJunk
 * creates its own. Failures are returned as false.
 */
#include "damaged_media.h"

#include <QFile>
#include <cstdint>
#include <string>
#include <vector>

#include "ffmpeg_media.h"

namespace bad_input {
namespace {

// A xorshift generator with a fixed start, so each run gets the same bytes. The start must not be
// zero, or every byte would be zero.
QByteArray JunkBytes(int count) {
    QByteArray bytes(count, '\0');
    uint32_t x = 0x9E3779B9u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// ReadWrite keeps the bytes around the patch; WriteOnly alone would empty the file.
bool Patch(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek(at) && f.write(bytes) == bytes.size();
}

QByteArray Le32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

}  // namespace

bool MakeTone(const QString& path, double seconds) {
    const std::vector<std::string> options =
        path.endsWith(".mp3") ? std::vector<std::string>{"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"}
                              : std::vector<std::string>{"-ac", "2", "-c:a", "pcm_s16le"};
    return test_media::Generate(test_media::Sine(1000, 44100, seconds), options, QFile::encodeName(path).toStdString());
}

bool MakeJunk(const QString& path) {
    QFile f(path);
    const QByteArray junk = JunkBytes(64 * 1024);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(junk) == junk.size();
}

bool CorruptMiddle(const QString& path, int count) {
    const qint64 size = QFile(path).size();
    // For 64000 bytes and a count of 2048 the junk starts at 30976.
    return size > count && Patch(path, (size - count) / 2, JunkBytes(count));
}

bool ClaimGigabytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 data = f.readAll().indexOf("data");
    f.close();
    // Each size field follows a four-byte tag, hence the offsets of 4.
    return data > 0 && Patch(path, 4, Le32(0xFFFFFFF0u)) && Patch(path, data + 4, Le32(0xFFFFFF00u));
}

bool Truncate(const QString& path, int bytes) { return QFile::resize(path, bytes); }

double CapturedSeconds(const QString& path, int rate) {
    // The header is a few dozen bytes; against seconds of audio it does not count.
    return static_cast<double>(QFile(path).size()) / (2.0 * sizeof(float) * rate);
}

}  // namespace bad_input
