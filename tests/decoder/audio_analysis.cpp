/*
 * Decodes a WAV file into interleaved float samples and measures one channel's level, pitch,
 * strength at a given frequency, and what remains beside a fitted tone. A caller reads the file,
 * extracts a channel, optionally without its leading frames, and passes that vector on; the
 * measurements keep no state. Input that cannot be decoded yields a default Audio rather than an
 * error.
 */
#include "audio_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace xa_test {
namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::vector<float> Audio::Channel(int c, size_t skip) const {
    std::vector<float> out;
    for (size_t i = skip; i < Frames(); ++i) out.push_back(samples[i * channels + c]);
    return out;
}

Audio ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    Audio a;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return a;
    int format = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = Le32(&b[pos + 4]);
        const size_t body = pos + 8;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && body + 16 <= b.size()) {
            format = Le16(&b[body]);
            a.channels = Le16(&b[body + 2]);
            a.rate = static_cast<int>(Le32(&b[body + 4]));
            bits = Le16(&b[body + 14]);
            // 0xFFFE marks the extensible header, whose sub-format field at offset 24 begins with
            // the real format code.
            if (format == 0xFFFE && body + 26 <= b.size()) format = Le16(&b[body + 24]);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            // A declared size running past the end of the file is cut to the bytes present.
            const size_t end = std::min(b.size(), body + static_cast<size_t>(size));
            if (format == 1 && bits == 16) {
                for (size_t i = body; i + 2 <= end; i += 2)
                    a.samples.push_back(static_cast<int16_t>(Le16(&b[i])) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (size_t i = body; i + 4 <= end; i += 4) {
                    float f;
                    std::memcpy(&f, &b[i], 4);
                    a.samples.push_back(f);
                }
            } else {
                return Audio{};
            }
            return a;
        }
        // RIFF pads odd-sized chunks to an even length: a 5-byte body at pos 12 puts the next
        // chunk at 26.
        pos = body + size + (size & 1);
    }
    return Audio{};
}

double Rms(const std::vector<float>& x) {
    if (x.empty()) return 0;
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / x.size());
}

// Goertzel's recurrence evaluates a single frequency without a full transform. The 2/N scaling
// returns a sine's peak, so one of amplitude 0.5 over whole periods gives about 0.5.
double ToneAmplitude(const std::vector<float>& x, double freq, int rate) {
    if (x.empty()) return 0;
    const double w = 2 * M_PI * freq / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float v : x) {
        const double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can push this slightly below zero, hence the clamp before the root.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / x.size();
}

double ZeroCrossingFrequency(const std::vector<float>& x, int rate) {
    size_t first = 0, last = 0, count = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            if (count == 0) first = i;
            last = i;
            ++count;
        }
    }
    if (count < 2) return 0;
    // N upward crossings enclose N - 1 periods: 11 crossings spanning 441 samples at 44100 Hz give
    // 1000 Hz.
    return static_cast<double>(count - 1) * rate / static_cast<double>(last - first);
}

double Db(double ratio) { return 20 * std::log10(ratio); }

double ResidualBelowTone(const std::vector<float>& x, double freq, int rate) {
    // Least squares for a*sin + b*cos: exact also when the segment does not
    // hold whole periods.
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    const double w = 2 * M_PI * freq / rate;
    for (size_t n = 0; n < x.size(); ++n) {
        const double s = std::sin(w * n), c = std::cos(w * n);
        ss += s * s, sc += s * c, cc += c * c, xs += x[n] * s, xc += x[n] * c;
    }
    // Solves the 2x2 normal equations by Cramer's rule, leaving the tone's phase free.
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    double tone = 0, rest = 0;
    for (size_t n = 0; n < x.size(); ++n) {
        const double fit = a * std::sin(w * n) + b * std::cos(w * n);
        tone += fit * fit;
        rest += (x[n] - fit) * (x[n] - fit);
    }
    // A ratio of powers, hence 10 and not 20: a residual with a thousandth of the tone's power
    // gives -30 dB.
    return 10 * std::log10(rest / tone);
}

}  // namespace xa_test
