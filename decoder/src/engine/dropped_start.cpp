/*
 * Wraps a decoder and swallows its output until a given number of frames has gone by, then hands
 * Decode calls straight through. The count runs down across decodes, and a successful seek ends
 * the skipping early.
 */
#include "engine/dropped_start.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace xa {
namespace {

class DroppedStart final : public Decoder {
public:
    DroppedStart(std::unique_ptr<Decoder> decoder, uint64_t frames) : decoder_(std::move(decoder)), left_(frames) {}
    const StreamInfo& Info() const override { return decoder_->Info(); }
    bool Decode(std::vector<float>& out) override {
        while (left_ > 0) {
            scratch_.clear();
            if (!decoder_->Decode(scratch_)) return false;
            const uint64_t frames = scratch_.size() / 2;
            const uint64_t dropped = std::min(left_, frames);
            left_ -= dropped;
            // A decode swallowed whole, or an empty one, loops on to the next. With 1000 to drop
            // and decodes of 576, the first goes entirely, and the second loses 424 and yields
            // 152.
            if (dropped < frames) {
                out.insert(out.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(dropped * 2), scratch_.end());
                return true;
            }
        }
        return decoder_->Decode(out);
    }
    bool Seek(double seconds) override {
        if (!decoder_->Seek(seconds)) return false;
        // Cleared only after the seek succeeded: a failed one leaves the rest still to be dropped.
        left_ = 0;
        return true;
    }
    double TakeLaterDuration() override { return decoder_->TakeLaterDuration(); }
    void SetNewsCallback(const std::function<void()>& news) override { decoder_->SetNewsCallback(news); }

private:
    const std::unique_ptr<Decoder> decoder_;
    uint64_t left_;               // frames still to leave out
    std::vector<float> scratch_;  // one decode while leaving out
};

}  // namespace

std::unique_ptr<Decoder> WithoutFirstFrames(std::unique_ptr<Decoder> decoder, uint64_t frames) {
    if (frames == 0) return decoder;
    return std::make_unique<DroppedStart>(std::move(decoder), frames);
}

}  // namespace xa
