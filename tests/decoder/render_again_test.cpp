// What an output with a long queue has rendered again after a change of
// level or equalizer: the same frames through the chain as if the change
// had come where the stretch starts, sample for sample, and what follows
// carries on from them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_fifo.h"
#include "engine/renderer.h"
#include "engine/sound_chain.h"

namespace {

constexpr size_t kRead = 700;  // frames a render; not a multiple of the equalizer's block
constexpr size_t kReads = 6;

std::vector<float> Signal(size_t frames, size_t from = 0) {
    std::vector<float> s(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(from + i);
        s[2 * i] = static_cast<float>(0.4 * std::sin(t * 0.031) + 0.2 * std::sin(t * 0.57));
        s[2 * i + 1] = static_cast<float>(0.4 * std::cos(t * 0.023) - 0.1 * std::sin(t * 0.91));
    }
    return s;
}

xa::Equalizer::Gains Boosted() {
    xa::Equalizer::Gains g;
    for (int k = 0; k < xa::Equalizer::kBands; ++k) {
        g.left[k] = static_cast<int8_t>(k % 2 ? 60 : -40);
        g.right[k] = static_cast<int8_t>(k % 3 ? -20 : 30);
    }
    return g;
}

struct Change {
    const char* name;
    void (*apply)(xa::SoundChain&);
};

const Change kChanges[] = {
    {"nothing", [](xa::SoundChain&) {}},
    {"the wave level", [](xa::SoundChain& c) { c.SetLevels(-1, 40, -1); }},
    {"the balance", [](xa::SoundChain& c) { c.SetLevels(90, -1, -1); }},
    {"mute", [](xa::SoundChain& c) { c.SetMuted(true); }},
    {"the equalizer off", [](xa::SoundChain& c) { c.SetEqualizer(std::nullopt); }},
};

// The renderer as an output drives it, and a chain beside it that is given
// the same frames and the change at the place the stretch starts.
struct Rendering {
    Rendering() {
        chain.SetEqualizer(Boosted());
        reference.SetEqualizer(Boosted());
        renderer.SetOnChange([] {});
    }
    // Renders `count` frames of the signal, and the same through the reference.
    std::vector<float> Render(size_t count) {
        const std::vector<float> in = Signal(count, fed);
        EXPECT_EQ(fifo.Write(in.data(), count), count);
        std::vector<float> out(2 * count);
        EXPECT_EQ(renderer.Render(out.data(), count), count);
        fed += count;
        return out;
    }

    xa::FrameFifo fifo{1 << 16};
    xa::SoundChain chain;
    xa::SoundChain reference;
    xa::Renderer renderer{fifo, chain, nullptr};
    size_t fed = 0;
};

TEST(RenderAgain, IsWhatTheChainMakesWithTheChangeWhereTheStretchStartsAndWhatFollowsCarriesOn) {
    for (const Change& change : kChanges) {
        for (const size_t back : {size_t{1}, size_t{1500}, kRead * kReads}) {
            SCOPED_TRACE(testing::Message() << change.name << ", " << back << " frames back");
            Rendering r;
            for (size_t i = 0; i < kReads; ++i) r.Render(kRead);
            const size_t from = r.fed - back;
            change.apply(r.chain);
            std::vector<float> again(2 * back);
            ASSERT_EQ(r.renderer.RenderAgain(back, again.data()), back);
            std::vector<float> next = r.Render(kRead);

            std::vector<float> expected = Signal(from);
            r.reference.Process(expected.data(), from);
            expected = Signal(back + kRead, from);
            change.apply(r.reference);
            r.reference.Process(expected.data(), back + kRead);
            again.insert(again.end(), next.begin(), next.end());
            ASSERT_EQ(again.size(), expected.size());
            size_t differ = 0;
            for (size_t i = 0; i < again.size(); ++i) differ += again[i] != expected[i];
            EXPECT_EQ(differ, 0U);
        }
    }
}

TEST(RenderAgain, ReachesBackOverASeekAsTheChainRanAcrossIt) {
    Rendering r;
    r.Render(2 * kRead);
    // A seek: the chain forgets the signal before the frames that follow.
    r.fifo.Flush();
    r.Render(2 * kRead);
    r.chain.SetLevels(-1, 30, -1);
    const size_t back = 3 * kRead;
    std::vector<float> again(2 * back);
    ASSERT_EQ(r.renderer.RenderAgain(back, again.data()), back);

    std::vector<float> expected = Signal(kRead);
    r.reference.Process(expected.data(), kRead);
    std::vector<float> before_seek = Signal(kRead, kRead);
    r.reference.SetLevels(-1, 30, -1);
    r.reference.Process(before_seek.data(), kRead);
    r.reference.Reset();
    std::vector<float> after_seek = Signal(2 * kRead, 2 * kRead);
    r.reference.Process(after_seek.data(), 2 * kRead);
    before_seek.insert(before_seek.end(), after_seek.begin(), after_seek.end());
    size_t differ = 0;
    for (size_t i = 0; i < again.size(); ++i) differ += again[i] != before_seek[i];
    EXPECT_EQ(differ, 0U);
}

TEST(RenderAgain, GivesOnlyWhatItKeepsAndNothingWhenNotAsked) {
    Rendering r;
    r.Render(kRead);
    std::vector<float> again(4 * kRead);
    EXPECT_EQ(r.renderer.RenderAgain(2 * kRead, again.data()), kRead);
    // An output that never asked keeps nothing.
    xa::FrameFifo fifo{1 << 12};
    xa::SoundChain chain;
    xa::Renderer plain{fifo, chain, nullptr};
    const std::vector<float> in = Signal(kRead);
    fifo.Write(in.data(), kRead);
    std::vector<float> out(2 * kRead);
    plain.Render(out.data(), kRead);
    EXPECT_EQ(plain.RenderAgain(kRead, again.data()), 0U);
}

}  // namespace
