#pragma once
// Reading WAV files and measuring what is in them.
#include <cstddef>
#include <string>
#include <vector>

namespace xa_test {

struct Audio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    std::vector<float> Channel(int c, size_t skip = 0) const;
};

// 16-bit PCM or 32-bit float WAV; empty Audio when unreadable.
Audio ReadWav(const std::string& path);

double Rms(const std::vector<float>& x);
// Amplitude of the sinusoid at freq (Goertzel over the whole signal).
double ToneAmplitude(const std::vector<float>& x, double freq, int rate);
// Frequency from the count of rising zero crossings.
double ZeroCrossingFrequency(const std::vector<float>& x, int rate);
double Db(double ratio);
// What is left of x once the best-fitting sinusoid at freq is taken out
// (harmonics, other products, noise), in dB against that sinusoid.
double ResidualBelowTone(const std::vector<float>& x, double freq, int rate);

}  // namespace xa_test
