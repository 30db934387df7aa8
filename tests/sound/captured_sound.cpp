/*
 * Makes WAV files of noise or tone through FFmpeg, reads a captured stereo float WAV back into two
 * sample vectors, and measures those vectors. ReadCapture yields the channels and rate that Rms
 * and BandPower take as arguments; no state is shared between calls. The reader copies values in
 * the machine's own byte order, so it needs a little-endian host.
 */
#include "captured_sound.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <string>

#include "ffmpeg_media.h"

bool MakeNoise(const QString& path, double seconds, double amplitude) {
    using test_media::Number;
    // The fixed seed makes repeated calls with the same arguments yield the same noise, so two
    // recordings of it can be compared.
    return test_media::Generate(
        "anoisesrc=d=" + Number(seconds) + ":c=white:a=" + Number(amplitude) + ":r=44100:seed=7",
        {"-ac", "2", "-c:a", "pcm_s16le"}, QFile::encodeName(path).toStdString());
}

bool MakeTone(const QString& path, double frequency, double dbfs, double seconds) {
    // Decibels become a linear peak: -20 dBFS gives 0.1, and -8 gives about 0.398.
    const std::string tone = test_media::SineOf(std::pow(10.0, dbfs / 20), frequency);
    return test_media::Generate(test_media::Expressions({tone, tone}, 44100, seconds), {"-c:a", "pcm_f32le"},
                                QFile::encodeName(path).toStdString());
}

namespace {
uint32_t Le32(const char* p) {
    uint32_t v;
    // Copying avoids an unaligned read, since a chunk can start at an address that is no multiple
    // of four.
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t Le16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
}  // namespace

std::optional<CapturedSound> ReadCapture(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    CapturedSound sound;
    bool formatOk = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = Le32(bytes.constData() + at + 4);
        const char* body = bytes.constData() + at + 8;
        // A chunk may claim more bytes than the file holds; reading stops at the file's end.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - at - 8);
        if (id == "fmt " && available >= 16) {
            const uint16_t tag = Le16(body);
            // 3 is IEEE float; 0xFFFE names its format in an extension.
            formatOk = (tag == 3 || tag == 0xFFFE) && Le16(body + 2) == 2 && Le16(body + 14) == 32;
            sound.rate = int(Le32(body + 4));
        } else if (id == "data" && formatOk) {
            // A frame is two 4-byte floats, left then right, so 20 bytes give two frames and the
            // rest is dropped.
            const qsizetype frames = available / 8;
            sound.left.resize(frames);
            sound.right.resize(frames);
            for (qsizetype i = 0; i < frames; ++i) {
                std::memcpy(&sound.left[i], body + 8 * i, 4);
                std::memcpy(&sound.right[i], body + 8 * i + 4, 4);
            }
            return sound;
        }
        // RIFF pads chunks to even length: a size of 5 moves on by 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

double Rms(const std::vector<float>& samples, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    // The divisor is `count` even when the samples end sooner, so the absent ones weigh as
    // silence.
    return count ? std::sqrt(sum / double(count)) : 0;
}

double BandPower(const std::vector<float>& samples, size_t from, size_t count, int rate, double f0, double f1,
                 double step) {
    if (from + count > samples.size() || count == 0) return 0;
    std::vector<double> windowed(count);
    for (size_t i = 0; i < count; ++i)
        windowed[i] = samples[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(count - 1)));
    double total = 0;
    int n = 0;
    for (double f = f0; f <= f1; f += step, ++n) {
        // Goertzel's recurrence gets one frequency's power without a full transform.
        const double coeff = 2 * std::cos(2 * M_PI * f / rate);
        double s1 = 0, s2 = 0;
        for (double x : windowed) {
            const double s = x + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        total += s1 * s1 + s2 * s2 - coeff * s1 * s2;
    }
    return n ? total / n : 0;
}
