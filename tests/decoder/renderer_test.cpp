// When the output side calls the sound dry: after a cushion, not at a start
// that catches up, and never at the end of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_fifo.h"
#include "renderer.h"
#include "sound_chain.h"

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

class RendererDry : public ::testing::TestWithParam<Case> {};

TEST_P(RendererDry, IsCalledOnlyWhenACushionRanOut) {
    xa::FrameFifo fifo(8 * kRead);
    xa::SoundChain chain;
    int calls = 0;
    xa::Renderer renderer(fifo, chain, nullptr, [&] { ++calls; });
    std::vector<float> frames(8 * kRead * 2, 0.25f);
    std::vector<float> out(kRead * 2);
    for (const Step& step : GetParam().steps) {
        ASSERT_EQ(fifo.Write(frames.data(), step.write), step.write);
        if (step.end) fifo.MarkEnd();
        renderer.Render(out.data(), kRead);
    }
    EXPECT_EQ(calls, GetParam().dry_calls);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, RendererDry,
    ::testing::Values(
        // A start with a few frames, then a gap before the input catches up.
        Case{"StartWithoutCushion", {{100}, {0}, {3 * kRead}, {0}}, 0},
        Case{"CushionRunsOut", {{3 * kRead}, {0}, {0}, {0}}, 1},
        // One call for each time the cushion ran out, not for each empty read.
        Case{"RunsOutTwice", {{3 * kRead}, {0}, {0}, {0}, {0}, {4 * kRead}, {0}, {0}, {0}, {0}}, 2},
        Case{"EndReachedAfterTheCushion", {{3 * kRead, true}, {0}, {0}, {0}, {0}}, 0},
        Case{"InputKeepsUp", {{3 * kRead}, {kRead}, {kRead}, {kRead}}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(RendererDryAfterFlush, AFlushForgetsTheCushion) {
    xa::FrameFifo fifo(8 * kRead);
    xa::SoundChain chain;
    int calls = 0;
    xa::Renderer renderer(fifo, chain, nullptr, [&] { ++calls; });
    std::vector<float> frames(8 * kRead * 2, 0.25f);
    std::vector<float> out(kRead * 2);
    fifo.Write(frames.data(), 3 * kRead);
    renderer.Render(out.data(), kRead);
    // A seek: the new position starts with a few frames only.
    fifo.Flush();
    fifo.Write(frames.data(), 100);
    renderer.Render(out.data(), kRead);
    renderer.Render(out.data(), kRead);
    EXPECT_EQ(calls, 0);
}

}  // namespace
