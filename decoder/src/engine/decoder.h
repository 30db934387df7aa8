#pragma once
// What the input thread reads decoded frames from, whichever library
// decodes the input.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/byte_source.h"

namespace xa {

struct StreamInfo {
    int sample_rate = 0;  // of the decoded stream; also the output rate
    int channels = 0;
    int bitrate_kbps = 0;
    double duration = -1;  // seconds, negative when unknown or live
    bool live = false;
    Properties tags;  // container and stream metadata, in order
};

// A tag as the readers of our own keep them: the first value of a name
// counts, and empty values are left out.
inline void AddTag(Properties& tags, std::string name, std::string value) {
    if (value.empty()) return;
    for (const auto& tag : tags)
        if (tag.first == name) return;
    tags.emplace_back(std::move(name), std::move(value));
}

// Frames come out as interleaved stereo floats at Info().sample_rate.
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual const StreamInfo& Info() const = 0;
    // Appends the frames of the next decoded audio frame to out; false at
    // the end of the input (or once it cannot be read any further).
    virtual bool Decode(std::vector<float>& out) = 0;
    // Moves to a time in seconds; false if the input cannot seek there.
    virtual bool Seek(double seconds) = 0;
    // A length learned after the open (the input did not state it and was
    // measured): in seconds, the first time asked; negative otherwise.
    virtual double TakeLaterDuration() { return -1; }
    // `news` is called, from any thread, when TakeLaterDuration has
    // something, or at once when it has already; set once, by the reader.
    virtual void SetNewsCallback(const std::function<void()>& /*news*/) {}
};

}  // namespace xa
