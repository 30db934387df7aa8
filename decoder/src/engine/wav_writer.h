#pragma once
// Writes interleaved stereo float frames to a WAV file (IEEE float). The
// header's sizes are brought up to date by Finish(), so the file is a
// complete WAV after every Finish() and at destruction.
#include <cstdint>
#include <cstdio>
#include <string>

namespace xa {

class WavWriter {
public:
    explicit WavWriter(std::string path) : path_(std::move(path)) {}
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // The file is created at the first write, with the rate given then;
    // a later rate is not recorded.
    void Write(const float* frames, size_t count, int rate);
    void Finish();

private:
    void WriteHeader();
    const std::string path_;
    FILE* file_ = nullptr;
    bool failed_ = false;
    int rate_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace xa
