// The one fill routine: a file's frames go out whole and end the fifo; a
// live stream's end fades out, the stream rejoined from its next
// connection fades in, also when a rate converter runs at either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/decoder.h"
#include "engine/frame_feed.h"
#include "engine/frame_fifo.h"
#include "engine/rate_converter.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kPiece = 1152;  // frames of one decode, as an MP3 frame
constexpr size_t kJoin = kRate / 100;

// Decodes `pieces` pieces of a constant level, then ends.
class LevelDecoder final : public xa::Decoder {
public:
    LevelDecoder(float level, int pieces, int rate) : level_(level), left_(pieces) { info_.sample_rate = rate; }
    const xa::StreamInfo& Info() const override { return info_; }
    bool Decode(std::vector<float>& out) override {
        if (left_ == 0) return false;
        --left_;
        out.insert(out.end(), 2 * kPiece, level_);
        return true;
    }
    bool Seek(double) override { return false; }

private:
    xa::StreamInfo info_;
    const float level_;
    int left_;
};

struct Case {
    std::string name;
    bool live;
    int first_rate, second_rate;  // of the two connections; second 0: the first is all
};

class FrameFeedJoins : public ::testing::TestWithParam<Case> {};

TEST_P(FrameFeedJoins, EndsFadeAndRejoinedStreamsFadeIn) {
    const Case& c = GetParam();
    // Two streams at opposite levels: meeting unfaded they would step by 1.
    std::unique_ptr<xa::Decoder> decoder = std::make_unique<LevelDecoder>(0.5f, 20, c.first_rate);
    std::unique_ptr<xa::RateConverter> converter;
    if (c.first_rate != kRate) converter = std::make_unique<xa::RateConverter>(c.first_rate, kRate);
    int rejoins = 0;
    xa::FrameFeed feed([&] {
        ++rejoins;
        if (rejoins > 1 || c.second_rate == 0) return false;
        decoder = std::make_unique<LevelDecoder>(-0.5f, 20, c.second_rate);
        converter = c.second_rate == kRate ? nullptr : std::make_unique<xa::RateConverter>(c.second_rate, kRate);
        return true;
    });
    feed.SetLiveRate(c.live ? kRate : 0);

    xa::FrameFifo fifo(1 << 16);
    uint64_t written = 0;
    xa::FrameFeed::Step step;
    int steps = 0;
    while ((step = feed.Next(*decoder, fifo, converter.get(), &written)) == xa::FrameFeed::Step::kMoved)
        ASSERT_LT(++steps, 1000);
    ASSERT_EQ(step, xa::FrameFeed::Step::kEnded);
    std::vector<float> out(2 * (1 << 16));
    const xa::FrameFifo::ReadResult got = fifo.Read(out.data(), 1 << 16);
    EXPECT_TRUE(got.at_end) << "the fifo is marked at its end";
    out.resize(2 * got.frames);
    EXPECT_EQ(got.frames, written);

    // Every frame decoded goes out, the held ones too, also where a
    // converter finishes.
    const auto frames_at = [](int rate) { return static_cast<double>(20 * kPiece) * kRate / rate; };
    const double expected = frames_at(c.first_rate) + (c.live && c.second_rate ? frames_at(c.second_rate) : 0);
    EXPECT_NEAR(static_cast<double>(got.frames), expected, 4);
    EXPECT_EQ(rejoins, c.live ? (c.second_rate ? 2 : 1) : 0);

    double largest = 0;
    for (size_t i = 2; i < out.size(); i += 2) largest = std::max(largest, std::fabs(double(out[i]) - out[i - 2]));
    if (c.live) {
        // Ramps of 10 ms: no step much above 0.5 / 441.
        EXPECT_LT(largest, 2.0 / kJoin);
        EXPECT_LT(std::fabs(out[out.size() - 2]), 2.0 / kJoin) << "the end fades out";
    } else {
        EXPECT_EQ(largest, 0.0);
        EXPECT_FLOAT_EQ(out[out.size() - 2], 0.5f) << "a file's end is left as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, FrameFeedJoins,
                         ::testing::Values(Case{"file", false, kRate, 0}, Case{"station_ends", true, kRate, 0},
                                           Case{"station_rejoined", true, kRate, kRate},
                                           Case{"station_back_at_another_rate", true, kRate, 48000},
                                           Case{"converted_station_back_at_the_output_rate", true, 48000, kRate},
                                           Case{"converted_station_ends", true, 48000, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
