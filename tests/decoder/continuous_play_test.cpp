// Continuous play through the C interface on the dummy device, in real
// time, with the host's part played by the test as the window plays it:
// at the end it opens the next track and rewinds. Two tracks cut from one
// 440 Hz sine must come out of the sound chain as that one sine, and what
// the host hears of the second track must come when it is played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "test_player.h"

namespace xa_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHz = 440;
constexpr double kAmplitude = 0.5;
constexpr int kRate = 44100;
constexpr size_t kHalf = 3 * kRate;  // frames of each track at 44.1 kHz

void Ffmpeg(const std::vector<std::string>& args, const std::string& out) {
    if (!test_media::Ffmpeg(args, out)) throw std::runtime_error("ffmpeg could not make " + out);
}

// A 16-bit WAV of the sine, OFFSET seconds on.
void Sine(double offset_seconds, int rate, int channels, double seconds, const std::string& out) {
    const std::string wave = test_media::SineOf(kAmplitude, kHz, offset_seconds);
    const std::string source = test_media::Expressions(std::vector<std::string>(size_t(channels), wave), rate, seconds);
    Ffmpeg({"-f", "lavfi", "-i", source, "-c:a", "pcm_s16le"}, out);
}

// The two halves of one 6 s sine at 44.1 kHz, cut sample-exact.
void CutHalves(const std::string& a, const std::string& b) {
    const std::string whole = TestMedia::Folder() + "/whole.wav";
    Sine(0, kRate, 2, 6, whole);
    Ffmpeg({"-i", whole, "-af", "atrim=end_sample=" + std::to_string(kHalf), "-c:a", "pcm_s16le"}, a);
    Ffmpeg({"-i", whole, "-af", "atrim=start_sample=" + std::to_string(kHalf), "-c:a", "pcm_s16le"}, b);
}

struct Pair {
    const char* name;
    std::string first, second;
    bool exact;        // the capture is the two files' samples, one by one
    double max_error;  // else: farthest from the ideal sine anywhere
    bool smooth;       // no step at the join larger than the sine's own
};

Pair MakePair(const std::string& name) {
    const std::string dir = TestMedia::Folder() + "/" + name + "-";
    const std::string a = dir + "a", b = dir + "b";
    if (name == "wav") {
        CutHalves(a + ".wav", b + ".wav");
        return {"wav", a + ".wav", b + ".wav", true, 0, true};
    }
    if (name == "mp3") {
        CutHalves(a + ".wav", b + ".wav");
        Ffmpeg({"-i", a + ".wav", "-c:a", "libmp3lame", "-b:a", "192k"}, a + ".mp3");
        Ffmpeg({"-i", b + ".wav", "-c:a", "libmp3lame", "-b:a", "192k"}, b + ".mp3");
        // The codec's own error at a track's edges may step a little more.
        return {"mp3", a + ".mp3", b + ".mp3", false, 0.02, false};
    }
    if (name == "rate") {
        Sine(0, kRate, 2, 3, a + ".wav");
        Sine(3, 48000, 2, 3, b + ".wav");
        return {"rate", a + ".wav", b + ".wav", false, 0.002, true};
    }
    // Mono, then stereo.
    Sine(0, kRate, 1, 3, a + ".wav");
    Sine(3, kRate, 2, 3, b + ".wav");
    return {"mono", a + ".wav", b + ".wav", true, 0, true};
}

double Ideal(size_t frame) { return kAmplitude * std::sin(2 * kPi * kHz * static_cast<double>(frame) / kRate); }

// The frames of a file as the player gives them: stereo, mono on both.
std::vector<float> AsStereo(const Audio& a) {
    if (a.channels == 2) return a.samples;
    std::vector<float> out;
    for (float s : a.samples) out.insert(out.end(), 2, s);
    return out;
}

class ContinuousPlay : public ::testing::TestWithParam<std::string> {};

TEST_P(ContinuousPlay, TheSecondTrackFollowsTheFirstSampleForSampleAndIsToldWhenHeard) {
    const Pair pair = MakePair(GetParam());
    TestPlayer p(XA_OUTPUT_DEVICE, true);
    ASSERT_EQ(xa_set_continuous_play(p.get(), 1), XA_OK);
    ASSERT_TRUE(p.Open(pair.first));
    const size_t from = p.recorder().Count();
    // The end of the first track is told early: the host opens the next and
    // rewinds, as the window does.
    ASSERT_TRUE(p.PlayOnIntoNextToTheEnd(pair.second));

    // What the host was told, in order: the first track's times up to its
    // end, then the second track's open, its start, and its own times.
    const std::vector<Message> all = p.recorder().All();
    std::optional<Message> last_first, next, opened;
    for (size_t i = from; i < all.size(); ++i) {
        const Message& m = all[i];
        if (!next && m.type == XA_MSG_INPUT_TIMECODE) last_first = m;
        if (!next && m.type == XA_MSG_NEXT_INPUT) next = m;
        if (next && !opened && m.type == XA_MSG_INPUT_STATE) opened = m;
        EXPECT_FALSE(m.type == XA_MSG_INPUT_STATE && m.state == XA_INPUT_CLOSED)
            << "the first track was closed before the second could follow it";
    }
    ASSERT_TRUE(next && opened && last_first);
    EXPECT_EQ(next->state, XA_INPUT_OPEN);
    EXPECT_EQ(opened->state, XA_INPUT_OPEN);
    EXPECT_GE(last_first->TimecodeSeconds(), 2.8);
    // Told with the sound: the second track's open comes when the first
    // track's last 0.2 s after its 2.8 s report have played, at the pace
    // its reports since 0.2 s show (a busy machine slows the device), give
    // or take a device buffer; not when it was decoded half a second
    // earlier.
    std::optional<Message> at_fifth;
    for (size_t i = from; i < all.size() && !at_fifth; ++i)
        if (all[i].type == XA_MSG_INPUT_TIMECODE && all[i].TimecodeSeconds() >= 0.2) at_fifth = all[i];
    ASSERT_TRUE(at_fifth);
    const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    const double pace =
        seconds(last_first->at - at_fifth->at) / (last_first->TimecodeSeconds() - at_fifth->TimecodeSeconds());
    EXPECT_NEAR(seconds(next->at - last_first->at), (3.0 - last_first->TimecodeSeconds()) * pace, 0.08);

    Audio captured = ReadWav(p.capture_path());
    ASSERT_EQ(captured.channels, 2);
    ASSERT_EQ(captured.rate, kRate);
    // The sound chain holds a few hundred frames back, as silence before
    // the first; the sine's own first sample is 0 too.
    size_t lead = 0;
    while (lead < captured.Frames() && std::abs(captured.samples[lead * 2]) < 1e-3f) ++lead;
    ASSERT_GT(lead, 0u);
    ASSERT_LT(lead, 1024u);
    captured.samples.erase(captured.samples.begin(), captured.samples.begin() + 2 * (lead - 1));
    if (pair.exact) {
        std::vector<float> want = AsStereo(ReadWav(pair.first));
        const std::vector<float> second = AsStereo(ReadWav(pair.second));
        want.insert(want.end(), second.begin(), second.end());
        ASSERT_EQ(captured.samples.size(), want.size());
        size_t differing = 0, first_difference = 0;
        for (size_t i = 0; i < want.size(); ++i)
            if (std::abs(captured.samples[i] - want[i]) > 1e-6f && differing++ == 0) first_difference = i / 2;
        EXPECT_EQ(differing, 0u) << "first at frame " << first_difference;
    } else {
        // Encoder delay and padding trimmed, the rate brought to the
        // output's to the last frame: exactly as many frames as the sine.
        EXPECT_EQ(captured.Frames(), 2 * kHalf);
        double worst = 0;
        size_t worst_at = 0;
        for (size_t f = 0; f + 8 < captured.Frames(); ++f) {
            for (int c = 0; c < 2; ++c) {
                const double e = std::abs(captured.samples[f * 2 + c] - Ideal(f));
                if (e > worst) worst = e, worst_at = f;
            }
        }
        EXPECT_LT(worst, pair.max_error) << "at frame " << worst_at << " (the join is at " << kHalf << ")";
    }
    if (!pair.smooth) return;
    const double sine_step = kAmplitude * 2 * kPi * kHz / kRate + 2.0 / 32768;
    for (size_t f = kHalf - 64; f < kHalf + 64 && f + 1 < captured.Frames(); ++f)
        EXPECT_LE(std::abs(captured.samples[(f + 1) * 2] - captured.samples[f * 2]), sine_step) << "at frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ContinuousPlay, ::testing::Values("wav", "mp3", "rate", "mono"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace xa_test
