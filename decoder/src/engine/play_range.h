#pragma once
// A part of a file played as an input of its own (a track of a single-file
// album): its first sample is the one at the range's start, its last the
// one before its end, and its time, length and seeks are the range's. The
// range of the same file that starts where one ends goes on from the same
// decoding, so not a sample is lost or repeated where the two join.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/decoder.h"

namespace xa {

struct PlayRange {
    int64_t start = 0;
    int64_t end = -1;         // -1: the file's end
    uint32_t per_second = 0;  // units of start and end in a second; 0: no range, the whole input

    bool Whole() const { return per_second == 0; }
    // The sample a time of the range names at RATE, the nearest one; both
    // ends of two ranges that meet name the same sample.
    int64_t Frame(int64_t units, int rate) const;
};

class RangedDecoder final : public Decoder {
public:
    // Null, with *error for the user, when the range starts at or after
    // the input's end or the input cannot go to its start.
    static std::unique_ptr<RangedDecoder> Open(std::unique_ptr<Decoder> inner, const PlayRange& range,
                                               std::string* error);
    // NEXT starts at the sample this range ends at, and this one was
    // decoded up to it.
    bool EndsWhere(const PlayRange& next) const;
    // NEXT from the decoding this range reached (EndsWhere holds): this one
    // hands over its decoder and ends.
    std::unique_ptr<RangedDecoder> Continue(const PlayRange& next);

    const StreamInfo& Info() const override { return info_; }
    bool Decode(std::vector<float>& out) override;
    bool Seek(double seconds) override;
    double TakeLaterDuration() override;
    void SetNewsCallback(const std::function<void()>& news) override { inner_->SetNewsCallback(news); }

private:
    RangedDecoder(std::unique_ptr<Decoder> inner, const PlayRange& range);
    // The range's end and length from what the input's length is known to be.
    void Measure(double input_seconds);

    std::unique_ptr<Decoder> inner_;
    const int rate_;
    int64_t first_ = 0;         // the file's frame at the range's start
    int64_t asked_end_ = -1;    // the frame its end names, -1 for the file's end
    int64_t end_ = -1;          // where it ends: the asked end, within the input's length when known
    int64_t at_ = 0;            // the file's frame handed out next
    std::vector<float> ahead_;  // decoded past the end: the next range's first frames
    std::vector<float> got_;    // one decode
    StreamInfo info_;           // the input's, with the range's length
};

}  // namespace xa
