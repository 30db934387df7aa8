// The sound chain on synthetic signals: equalizer bands, exact bypass,
// smooth changes, headroom, balance, levels and mute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_analysis.h"
#include "engine/sound_chain.h"

namespace {

using xa::Equalizer;
using xa::SoundChain;
using xa_test::Db;
using xa_test::ToneAmplitude;

constexpr int kRate = 44100;
constexpr double BandCentre(int band) { return (band + 0.5) * kRate / 64.0; }

// Interleaved stereo: the same sum of tones on both channels.
std::vector<float> Tones(const std::vector<int>& bands, double amplitude, size_t frames) {
    std::vector<float> x(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        double v = 0;
        for (int b : bands) v += amplitude * std::sin(2 * M_PI * BandCentre(b) * i / kRate);
        x[2 * i] = x[2 * i + 1] = static_cast<float>(v);
    }
    return x;
}

std::vector<float> ChannelOf(const std::vector<float>& x, int c, size_t skip_frames) {
    std::vector<float> out;
    for (size_t i = skip_frames; i < x.size() / 2; ++i) out.push_back(x[2 * i + c]);
    return out;
}

// Runs in the chunk size of a device buffer, as the output does.
void ProcessInChunks(SoundChain& chain, std::vector<float>& x, size_t chunk = 1024) {
    for (size_t i = 0; i < x.size() / 2; i += chunk) chain.Process(x.data() + 2 * i, std::min(chunk, x.size() / 2 - i));
}

Equalizer::Gains Flat() { return Equalizer::Gains{}; }

struct BandCase {
    int band;
    int8_t value;
    bool both = false;  // the same gains on both channels, or the left only
};

class EqualizerBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(EqualizerBandTest, ChangesItsBandAndLeavesDistantBands) {
    const BandCase c = GetParam();
    const std::vector<int> probes{1, 5, 8, 15, 20, 28};
    std::vector<float> x = Tones(probes, 0.05, kRate);
    const std::vector<float> dry = x;
    SoundChain chain;
    Equalizer::Gains g = Flat();
    g.left[c.band] = c.value;
    if (c.both) g.right[c.band] = c.value;
    chain.SetEqualizer(g);
    ProcessInChunks(chain, x);
    const size_t settle = 2048;
    for (int p : probes) {
        const double before = ToneAmplitude(ChannelOf(dry, 0, settle), BandCentre(p), kRate);
        const double left = ToneAmplitude(ChannelOf(x, 0, settle), BandCentre(p), kRate);
        const double right = ToneAmplitude(ChannelOf(x, 1, settle), BandCentre(p), kRate);
        const double expected = p == c.band ? c.value * 12.0 / 100.0 : 0.0;
        if (std::abs(p - c.band) >= 2 || p == c.band) {
            EXPECT_NEAR(Db(left / before), expected, p == c.band ? 1.0 : 0.5) << "probe band " << p;
            // The right channel follows its own gains: the same, or flat.
            if (c.both) {
                EXPECT_NEAR(Db(right / before), expected, p == c.band ? 1.0 : 0.5) << "probe band " << p;
            }
        }
        if (!c.both) {
            EXPECT_NEAR(Db(right / before), 0.0, 0.5) << "probe band " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, EqualizerBandTest,
                         ::testing::Values(BandCase{8, 100}, BandCase{20, -100}, BandCase{1, 50}, BandCase{28, -50},
                                           BandCase{15, 100}, BandCase{8, 100, true}, BandCase{20, -100, true},
                                           BandCase{28, -50, true}));

TEST(Equalizer, FlatSettingIsNearlyTransparent) {
    std::vector<float> x = Tones({2, 9, 17, 25, 30}, 0.1, kRate / 2);
    const std::vector<float> dry = x;
    SoundChain chain;
    chain.SetEqualizer(Flat());
    ProcessInChunks(chain, x);
    double worst = 0;
    for (size_t i = 4096; i < x.size() / 2; ++i)
        worst = std::max(worst, std::abs(double(x[2 * i]) - dry[2 * (i - SoundChain::kLatency)]));
    EXPECT_LT(worst, 2e-3);
}

TEST(Equalizer, NeverSwitchedOnIsBitExactDelay) {
    std::vector<float> x = Tones({3, 11}, 0.3, 10000);
    const std::vector<float> dry = x;
    SoundChain chain;
    ProcessInChunks(chain, x, 333);
    for (size_t i = 0; i < 10000; ++i) {
        const float want = i < SoundChain::kLatency ? 0.0f : dry[2 * (i - SoundChain::kLatency)];
        ASSERT_EQ(x[2 * i], want) << i;
        ASSERT_EQ(x[2 * i + 1], want) << i;
    }
}

TEST(Equalizer, SwitchedOffAfterUseIsBitExactAgain) {
    const size_t half = 20000;
    std::vector<float> x = Tones({3, 11, 24}, 0.2, 2 * half);
    const std::vector<float> dry = x;
    SoundChain chain;
    Equalizer::Gains g = Flat();
    g.left[3] = g.right[3] = 100;
    g.left[24] = g.right[24] = -100;
    chain.SetEqualizer(g);
    chain.Process(x.data(), half);
    chain.SetEqualizer(std::nullopt);
    chain.Process(x.data() + 2 * half, half);
    // The equalized part differs; one crossfade block after the switch the
    // delayed input comes through untouched.
    EXPECT_GT(std::abs(Db(ToneAmplitude(ChannelOf(std::vector<float>(x.begin(), x.begin() + 2 * half), 0, 4096),
                                        BandCentre(24), kRate) /
                          0.2)),
              6.0);
    for (size_t i = half + SoundChain::kLatency + Equalizer::kBlock * 2; i < 2 * half; ++i)
        ASSERT_EQ(x[2 * i], dry[2 * (i - SoundChain::kLatency)]) << i;
}

// A gain change never jumps: the output moves to the new level in small
// steps, for the equalizer and for the levels alike.
TEST(SoundChainSmoothing, EqualizerGainChangeRamps) {
    std::vector<float> x(2 * 20000, 0.1f);  // DC sits in band 0
    SoundChain chain;
    chain.SetEqualizer(Flat());
    chain.Process(x.data(), 10000);
    Equalizer::Gains g = Flat();
    g.left[0] = g.right[0] = -100;
    chain.SetEqualizer(g);
    chain.Process(x.data() + 20000, 10000);
    float largest_step = 0;
    for (size_t i = 5000; i < 20000; ++i) largest_step = std::max(largest_step, std::abs(x[2 * i] - x[2 * (i - 1)]));
    EXPECT_NEAR(x[2 * 19999], 0.1f * std::pow(10.0f, -12.0f / 20.0f), 0.005f);  // the cut arrived
    EXPECT_LT(largest_step, 0.01f);
}

TEST(SoundChainSmoothing, LevelChangeRamps) {
    std::vector<float> x(2 * 8000, 0.5f);
    SoundChain chain;
    chain.Process(x.data(), 4000);
    chain.SetLevels(-1, -1, 0);
    chain.Process(x.data() + 8000, 4000);
    float largest_step = 0;
    size_t ramp = 0;
    for (size_t i = SoundChain::kLatency + 1; i < 8000; ++i) {
        const float step = x[2 * i] - x[2 * (i - 1)];
        largest_step = std::max(largest_step, std::abs(step));
        if (step < 0) ++ramp;
    }
    EXPECT_EQ(x[2 * 7999], 0.0f);
    EXPECT_LT(largest_step, 0.01f);
    EXPECT_GE(ramp, 64u);
}

// A loud signal, boosted everywhere, is held at the limiter's ceiling: it
// comes out as loud as it came in and no louder.
TEST(SoundChainHeadroom, FullBoostOfLoudSignalKeepsItsLevel) {
    std::vector<float> x = Tones({4, 12}, 0.45, kRate / 2);
    const std::vector<float> dry = x;
    SoundChain chain;
    Equalizer::Gains g;
    g.left.fill(100);
    g.right.fill(100);
    chain.SetEqualizer(g);
    ProcessInChunks(chain, x);
    for (int b : {4, 12})
        EXPECT_NEAR(Db(ToneAmplitude(ChannelOf(x, 0, 4096), BandCentre(b), kRate) /
                       ToneAmplitude(ChannelOf(dry, 0, 4096), BandCentre(b), kRate)),
                    0.0, 0.5)
            << "band " << b;
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.92f);
}

// A boosted tone that jumps past full scale is taken down before its first
// peak and then held at one gain: nothing above the ceiling even at the
// jump, no distortion once it is held, and the quiet part before it keeps
// its full boost.
TEST(SoundChainHeadroom, ALoudBurstIsTakenDownBeforeItsFirstPeak) {
    const struct {
        const char* what;
        double quiet, loud;  // the tone's amplitude before and after the jump
    } cases[] = {{"to +4 dBFS behind the boost", 0.1, 0.4}, {"to +10 dBFS behind the boost", 0.05, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t jump = kRate / 2;
        std::vector<float> x = Tones({8}, c.quiet, 2 * jump);
        for (size_t i = 2 * jump; i < x.size(); ++i) x[i] *= static_cast<float>(c.loud / c.quiet);
        const std::vector<float> dry = x;
        SoundChain chain;
        Equalizer::Gains g = Flat();
        g.left[8] = g.right[8] = 100;
        chain.SetEqualizer(g);
        ProcessInChunks(chain, x);
        float peak = 0;
        for (float v : x) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 0.92f);
        const size_t quiet_from = 4096, quiet_to = jump;  // ends before the look-ahead sees the jump
        const std::vector<float> quiet(x.begin() + 2 * quiet_from, x.begin() + 2 * quiet_to);
        const std::vector<float> quiet_in(dry.begin() + 2 * quiet_from, dry.begin() + 2 * quiet_to);
        EXPECT_NEAR(Db(ToneAmplitude(ChannelOf(quiet, 0, 0), BandCentre(8), kRate) /
                       ToneAmplitude(ChannelOf(quiet_in, 0, 0), BandCentre(8), kRate)),
                    12.0, 1.0);
        const std::vector<float> held = ChannelOf(x, 0, jump + SoundChain::kLatency + 2048);
        EXPECT_LE(xa_test::ResidualBelowTone(held, BandCentre(8), kRate), -60.0);
    }
}

// What comes in beyond full scale is bent below it rather than wrapped.
TEST(SoundChainHeadroom, ASignalPastFullScaleIsBentBelowIt) {
    std::vector<float> x = Tones({4, 12}, 0.6, kRate / 2);
    SoundChain chain;
    chain.SetEqualizer(Flat());
    ProcessInChunks(chain, x);
    float peak = 0;
    // Once the switch-on's crossfade from the dry input is over.
    for (float v : ChannelOf(x, 0, 4096)) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f);
}

struct BalanceCase {
    int balance;
    float left, right;
};

class BalanceTest : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalanceTest, AttenuatesOnlyTheFarChannel) {
    const BalanceCase c = GetParam();
    std::vector<float> x(2 * 4096, 0.5f);
    SoundChain chain;
    chain.SetLevels(c.balance, -1, -1);
    chain.Process(x.data(), 4096);
    EXPECT_FLOAT_EQ(x[2 * 4095], 0.5f * c.left);
    EXPECT_FLOAT_EQ(x[2 * 4095 + 1], 0.5f * c.right);
}

INSTANTIATE_TEST_SUITE_P(Positions, BalanceTest,
                         ::testing::Values(BalanceCase{0, 1, 0}, BalanceCase{25, 1, 0.5f}, BalanceCase{50, 1, 1},
                                           BalanceCase{75, 0.5f, 1}, BalanceCase{100, 0, 1}));

TEST(SoundChainLevels, CurveIsPerceptualAndEndsAtSilenceAndUnity) {
    EXPECT_EQ(SoundChain::LevelGain(0), 0.0f);
    EXPECT_EQ(SoundChain::LevelGain(100), 1.0f);
    for (int v = 1; v <= 100; ++v) EXPECT_GT(SoundChain::LevelGain(v), SoundChain::LevelGain(v - 1));
    // Half way down the slider sounds like "half as loud", far below -6 dB.
    EXPECT_LT(Db(SoundChain::LevelGain(50)), -12.0);
    EXPECT_GT(Db(SoundChain::LevelGain(50)), -24.0);
}

TEST(SoundChainLevels, PcmAndMasterMultiply) {
    std::vector<float> x(2 * 4096, 0.5f);
    SoundChain chain;
    chain.SetLevels(-1, 60, 80);
    chain.Process(x.data(), 4096);
    EXPECT_FLOAT_EQ(x[2 * 4095], 0.5f * SoundChain::LevelGain(60) * SoundChain::LevelGain(80));
}

TEST(SoundChainLevels, MuteSilencesAndKeepsLevels) {
    std::vector<float> x(2 * 12288, 0.5f);
    SoundChain chain;
    chain.SetLevels(30, 70, -1);
    chain.SetMuted(true);
    chain.Process(x.data(), 4096);
    EXPECT_EQ(x[2 * 4095], 0.0f);
    EXPECT_EQ(x[2 * 4095 + 1], 0.0f);
    const xa::Levels levels = chain.GetLevels();
    EXPECT_EQ(levels.balance, 30);
    EXPECT_EQ(levels.pcm, 70);
    chain.SetMuted(false);
    chain.Process(x.data() + 2 * 4096, 8192);
    EXPECT_FLOAT_EQ(x[2 * 12287], 0.5f * SoundChain::LevelGain(70));
    EXPECT_FLOAT_EQ(x[2 * 12287 + 1], 0.5f * SoundChain::LevelGain(70) * 30 / 50.0f);
}

}  // namespace
