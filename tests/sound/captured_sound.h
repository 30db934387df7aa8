#pragma once
// Generated test sound and what the decoder's capture file holds: reading
// the float WAV it writes, and measuring level and band energy.
#include <QString>
#include <optional>
#include <vector>

// Stereo white noise of peak `amplitude`, the same in both channels, as a
// 16-bit WAV.
bool MakeNoise(const QString& path, double seconds, double amplitude = 0.3);
// A sine tone at `dbfs`, the same in both channels, as a 32-bit float WAV.
bool MakeTone(const QString& path, double frequency, double dbfs, double seconds);

struct CapturedSound {
    int rate = 0;
    std::vector<float> left, right;
};

// A stereo 32-bit float WAV; nothing when the file is not one.
std::optional<CapturedSound> ReadCapture(const QString& path);

// Root mean square of samples [from, from + count).
double Rms(const std::vector<float>& samples, size_t from, size_t count);

// Mean power of samples [from, from + count), Hann-windowed, over the
// frequencies from f0 to f1 Hz in steps of `step` Hz.
double BandPower(const std::vector<float>& samples, size_t from, size_t count, int rate, double f0, double f1,
                 double step = 10);
