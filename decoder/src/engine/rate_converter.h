#pragma once
// Brings interleaved stereo float frames from one sampling rate to another,
// piece by piece as they decode, by four-point (Catmull-Rom) interpolation.
// Used for an input that follows another without a break: the output stays
// at the rate it was opened with. No low-pass filter: what lies above the
// lower rate's limit (a 48 kHz track's last 2 kHz played at 44.1 kHz)
// folds back, far below the music and out of most ears' reach.
#include <vector>

namespace xa {

class RateConverter {
public:
    RateConverter(int from_rate, int to_rate);
    // Replaces frames at the input rate by what they give at the output
    // rate; the last two input frames wait for the next call.
    void Convert(std::vector<float>& frames);
    // The input has ended: sets frames to what the kept frames still give
    // (the last one standing in for those after it), and starts afresh.
    void Finish(std::vector<float>& frames);
    // Forgets what was kept, as after a seek.
    void Reset();

private:
    // Appends every output frame whose four input frames are kept.
    void Produce(std::vector<float>& out);

    const double step_;        // input frames per output frame
    std::vector<float> kept_;  // input frames from one before the next output's
    double position_ = 1;      // of the next output frame, in frames of kept_
};

}  // namespace xa
