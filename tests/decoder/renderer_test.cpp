// When the output side calls the sound dry: after a cushion, not at a start
// that catches up, and never at the end of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame_fifo.h"
#include "engine/renderer.h"
#include "engine/sound_chain.h"

namespace {

constexpr size_t kRead = 1024;

struct Step {
    size_t write;      // frames the input writes before the read
    bool end = false;  // and then marks the end
};

struct Case {
    std::string name;
    std::vector<Step> steps;  // each followed by one read of kRead frames
    int dry_calls;
};

// The input's fifo and the output's renderer, counting the dry calls.
struct Output {
    void Write(size_t count) { ASSERT_EQ(fifo.Write(frames.data(), count), count); }
    void Read() { renderer.Render(out.data(), kRead); }

    xa::FrameFifo fifo{8 * kRead};
    xa::SoundChain chain;
    int calls = 0;
    xa::Renderer renderer{fifo, chain, nullptr, [this] { ++calls; }};
    std::vector<float> frames = std::vector<float>(8 * kRead * 2, 0.25f);
    std::vector<float> out = std::vector<float>(kRead * 2);
};

class RendererDry : public ::testing::TestWithParam<Case> {};

TEST_P(RendererDry, IsCalledOnlyWhenACushionRanOut) {
    Output output;
    for (const Step& step : GetParam().steps) {
        output.Write(step.write);
        if (step.end) output.fifo.MarkEnd();
        output.Read();
    }
    EXPECT_EQ(output.calls, GetParam().dry_calls);
}

INSTANTIATE_TEST_SUITE_P(Reads, RendererDry,
                         ::testing::Values(
                             // A start with a few frames, then a gap before the input catches up.
                             Case{"StartWithoutCushion", {{100}, {0}, {3 * kRead}, {0}}, 0},
                             Case{"CushionRunsOut", {{3 * kRead}, {0}, {0}, {0}}, 1},
                             // One call for each time the cushion ran out, not for each empty read.
                             Case{
                                 "RunsOutTwice", {{3 * kRead}, {0}, {0}, {0}, {0}, {4 * kRead}, {0}, {0}, {0}, {0}}, 2},
                             Case{"EndReachedAfterTheCushion", {{3 * kRead, true}, {0}, {0}, {0}, {0}}, 0},
                             Case{"InputKeepsUp", {{3 * kRead}, {kRead}, {kRead}, {kRead}}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(RendererDryAfterFlush, AFlushForgetsTheCushion) {
    Output output;
    output.Write(3 * kRead);
    output.Read();
    // A seek: the new position starts with a few frames only.
    output.fifo.Flush();
    output.Write(100);
    output.Read();
    output.Read();
    EXPECT_EQ(output.calls, 0);
}

}  // namespace
