// The sound itself, as captured from the end of the chain: frequency and
// level, the equalizer's bands, exact bypass, balance, levels and mute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio_analysis.h"
#include "test_player.h"

namespace xa_test {
namespace {

constexpr double kHalfScaleRms = 0.5 / M_SQRT2;
// The chain may hold back a few milliseconds; measurements skip this much.
constexpr size_t kSettle = 4096;

// Plays a file once to its end with the given settings made before play.
Audio Capture(const std::string& file, const std::function<void(xa_player*)>& setup = {}) {
    TestPlayer p;
    EXPECT_TRUE(p.Open(TestMedia::Path(file)));
    if (setup) setup(p.get());
    EXPECT_TRUE(p.PlayToEnd());
    p.Delete();
    return ReadWav(p.capture_path());
}

double MaxAbs(const std::vector<float>& x) {
    double m = 0;
    for (float v : x) m = std::max(m, double(std::abs(v)));
    return m;
}

struct ToneCase {
    const char* file;
    double level_tolerance_db;
};

class ToneOutput : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneOutput, ComesOutAtItsFrequencyAndLevel) {
    const Audio out = Capture(GetParam().file);
    ASSERT_EQ(out.rate, 44100);
    ASSERT_EQ(out.channels, 2);
    for (int c = 0; c < 2; ++c) {
        std::vector<float> x = out.Channel(c, kSettle);
        ASSERT_GT(x.size(), 44100u);
        x.resize(x.size() - kSettle);  // past the end of the tone
        EXPECT_NEAR(ZeroCrossingFrequency(x, out.rate), 1000.0, 1.0) << "channel " << c;
        EXPECT_NEAR(Db(Rms(x) / kHalfScaleRms), 0.0, GetParam().level_tolerance_db) << "channel " << c;
        EXPECT_NEAR(Db(ToneAmplitude(x, 1000.0, out.rate) / 0.5), 0.0, GetParam().level_tolerance_db)
            << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ToneOutput, ::testing::Values(ToneCase{"tone.wav", 0.05}, ToneCase{"tone.mp3", 0.5}));

TEST(MonoOutput, ReachesBothChannelsAtFullLevel) {
    const Audio out = Capture("mono.wav");
    ASSERT_EQ(out.rate, 22050);
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(ToneAmplitude(out.Channel(c, kSettle), 1000.0, out.rate), 0.5, 0.01);
}

TEST(EqualizerOutput, SwitchedOffIsBitExactToTheDecodedSamples) {
    const Audio never = Capture("tone.wav");
    const Audio off = Capture("tone.wav", [](xa_player* p) {
        xa_equalizer eq{};
        for (int i = 0; i < 32; ++i) eq.left[i] = eq.right[i] = static_cast<int8_t>(i % 2 ? 100 : -100);
        xa_set_codec_equalizer(p, &eq);
        xa_set_codec_equalizer(p, nullptr);
    });
    ASSERT_GT(never.Frames(), 0u);
    EXPECT_EQ(never.samples, off.samples);

    // The source's own samples come out unchanged, behind a short delay.
    const Audio source = ReadWav(TestMedia::Path("tone.wav"));
    ASSERT_GT(source.Frames(), 0u);
    size_t delay = 0;
    while (delay < 8192 && never.samples[2 * delay] == 0.0f) ++delay;
    ASSERT_LT(delay, 8192u);
    // The source starts at sin(0) = 0: step back over its leading zeros.
    size_t lead = 0;
    while (source.samples[2 * lead] == 0.0f) ++lead;
    delay -= lead;
    ASSERT_GE(never.Frames(), source.Frames() + delay);
    for (size_t i = 0; i < source.samples.size(); ++i) ASSERT_EQ(never.samples[2 * delay + i], source.samples[i]) << i;
}

TEST(EqualizerOutput, BoostsAndCutsItsBandsAndLeavesTheRest) {
    const Audio flat = Capture("bands.wav");
    struct Expect {
        int band;
        double db;
        double tolerance;
    };
    const struct {
        const char* what;
        int boost;  // of band 8
        std::vector<Expect> expect;
    } cases[] = {
        {"boost and cut", 100, {{3, 0, 0.5}, {8, 12, 1}, {20, -12, 1}}},
        {"cut only", 0, {{3, 0, 0.5}, {8, 0, 0.5}, {20, -12, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Audio shaped = Capture("bands.wav", [&](xa_player* p) {
            xa_equalizer eq{};
            eq.left[8] = eq.right[8] = static_cast<int8_t>(c.boost);
            eq.left[20] = eq.right[20] = -100;
            xa_set_codec_equalizer(p, &eq);
        });
        for (const Expect& e : c.expect) {
            for (int ch = 0; ch < 2; ++ch) {
                const double before = ToneAmplitude(flat.Channel(ch, kSettle), kBandCentreHz(e.band), 44100);
                const double after = ToneAmplitude(shaped.Channel(ch, kSettle), kBandCentreHz(e.band), 44100);
                EXPECT_NEAR(Db(after / before), e.db, e.tolerance) << "band " << e.band << " channel " << ch;
            }
        }
    }
}

TEST(BalanceOutput, FullLeftSilencesRightAndLeavesLeftUntouched) {
    const Audio centre = Capture("tone.wav");
    const Audio left = Capture("tone.wav", [](xa_player* p) { xa_set_output_volume(p, 0, -1, -1); });
    ASSERT_EQ(left.Frames(), centre.Frames());
    EXPECT_EQ(MaxAbs(left.Channel(1)), 0.0);
    EXPECT_EQ(left.Channel(0), centre.Channel(0));
}

TEST(MuteOutput, SilencesThenUnmuteRestoresTheLevel) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    xa_output_mute(p.get());
    ASSERT_TRUE(p.PlayToEnd());
    xa_output_unmute(p.get());
    xa_input_seek(p.get(), 0, 1);
    ASSERT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    const size_t one_play = out.Frames() / 2;
    ASSERT_GT(one_play, 3 * 44100u - 10);
    EXPECT_EQ(MaxAbs(std::vector<float>(out.samples.begin(), out.samples.begin() + 2 * one_play)), 0.0);
    const std::vector<float> second = out.Channel(0, one_play + kSettle);
    EXPECT_NEAR(Db(Rms(std::vector<float>(second.begin(), second.end() - kSettle)) / kHalfScaleRms), 0.0, 0.05);
}

TEST(LevelOutput, LevelsScaleAndMultiply) {
    auto rms_db = [](const Audio& a) {
        const std::vector<float> x = a.Channel(0, kSettle);
        return Db(Rms(std::vector<float>(x.begin(), x.end() - kSettle)) / kHalfScaleRms);
    };
    const Audio full = Capture("tone.wav", [](xa_player* p) { xa_set_output_volume(p, -1, 100, 100); });
    const Audio pcm_half = Capture("tone.wav", [](xa_player* p) { xa_set_output_volume(p, -1, 50, -1); });
    const Audio both_half = Capture("tone.wav", [](xa_player* p) { xa_set_output_volume(p, -1, 50, 50); });
    const Audio silent = Capture("tone.wav", [](xa_player* p) { xa_set_output_volume(p, -1, -1, 0); });
    EXPECT_NEAR(rms_db(full), 0.0, 0.05);
    // Half way on the slider is well below half amplitude: a perceptual curve.
    EXPECT_LT(rms_db(pcm_half), -12.0);
    EXPECT_GT(rms_db(pcm_half), -24.0);
    EXPECT_NEAR(rms_db(both_half), 2 * rms_db(pcm_half), 0.05);
    EXPECT_EQ(MaxAbs(silent.samples), 0.0);
    EXPECT_EQ(silent.Frames(), full.Frames());
}

// Inputs of many channels: what has a known arrangement is mixed down to
// the two speakers and heard; what has none is refused at the open, as any
// input that cannot be played, and the player goes on.
TEST(ManyChannels, AreMixedDownOrRefusedAtTheOpen) {
    const struct {
        int channels;
        bool plays;
    } cases[] = {{6, true}, {8, true}, {10, false}, {16, true}, {64, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        const std::string file = "channels-" + std::to_string(c.channels) + ".wav";
        TestPlayer p;
        ASSERT_EQ(p.Open(TestMedia::Path(file)), c.plays);
        if (c.plays) {
            const Message parameters = p.recorder().OfType(XA_MSG_STREAM_PARAMETERS).back();
            EXPECT_EQ(parameters.channels, c.channels);
            ASSERT_TRUE(p.PlayToEnd());
            p.Delete();
            const Audio out = ReadWav(p.capture_path());
            ASSERT_EQ(out.channels, 2);
            ASSERT_GT(out.Frames(), 44100u - kSettle);
            for (int ch = 0; ch < 2; ++ch) {
                std::vector<float> x = out.Channel(ch, kSettle);
                x.resize(x.size() - kSettle);
                // Heard, and no louder than full scale.
                EXPECT_GT(ToneAmplitude(x, 1000.0, out.rate), 0.05) << "channel " << ch;
                EXPECT_LE(MaxAbs(x), 1.0) << "channel " << ch;
            }
        } else {
            EXPECT_TRUE(p.recorder().OfType(XA_MSG_STREAM_PARAMETERS).empty());
            EXPECT_TRUE(p.Open(TestMedia::Path("tone.wav")));
        }
    }
}

// Boosting keeps headroom: a tone at -8 dBFS in the boosted entry comes out
// with no sample at full scale and all that is not the tone at least 60 dB
// below it. Each entry alone at +100, and all of them.
TEST(EqualizerHeadroom, ATonePastAFullBoostStaysClean) {
    struct Case {
        std::string what;
        std::vector<int> boosted;  // entries at +100
        int tone;                  // the entry whose centre the tone is at
    };
    std::vector<Case> cases;
    for (int k = 0; k < 32; ++k) cases.push_back({"entry " + std::to_string(k), {k}, k});
    std::vector<int> all(32);
    for (int k = 0; k < 32; ++k) all[k] = k;
    cases.push_back({"all entries", all, 8});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Audio out = Capture("minus8-" + std::to_string(c.tone) + ".wav", [&](xa_player* p) {
            xa_equalizer eq{};
            for (int k : c.boosted) eq.left[k] = eq.right[k] = 100;
            xa_set_codec_equalizer(p, &eq);
        });
        ASSERT_GT(out.Frames(), 44100u);
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<float> x = out.Channel(ch, kSettle);
            x.resize(x.size() - 2 * kSettle);  // the tone's end rings
            const double peak = MaxAbs(x);
            // Full scale of a 16-bit device is 32767/32768.
            const auto at_full_scale =
                std::count_if(x.begin(), x.end(), [](float v) { return std::abs(v) >= 32767.0f / 32768; });
            const double residual = ResidualBelowTone(x, kBandCentreHz(c.tone), out.rate);
            ::testing::Test::RecordProperty(c.what + " channel " + std::to_string(ch),
                                            "peak " + std::to_string(Db(peak)) + " dBFS, residual " +
                                                std::to_string(residual) + " dB, " + std::to_string(at_full_scale) +
                                                " samples at full scale");
            EXPECT_EQ(at_full_scale, 0) << "channel " << ch;
            EXPECT_LE(residual, -60.0) << "channel " << ch;
        }
    }
}

}  // namespace
}  // namespace xa_test
