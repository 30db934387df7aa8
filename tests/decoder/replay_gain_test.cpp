// ReplayGain through the C interface: the sound of files tagged by real
// encoders against their untagged copies; with continuous play the gain
// changes at the join's sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "test_player.h"

namespace xa_test {
namespace {

TEST(ReplayGainSettings, OutOfRangeAreRefused) {
    TestPlayer p;
    EXPECT_EQ(xa_set_replay_gain(p.get(), XA_REPLAY_GAIN_ALBUM, 0, 0), XA_OK);
    EXPECT_EQ(xa_set_replay_gain(p.get(), 3, 0, 0), XA_ERR_INVALID);
    EXPECT_EQ(xa_set_replay_gain(p.get(), XA_REPLAY_GAIN_TRACK, 65, 0), XA_ERR_INVALID);
    EXPECT_EQ(xa_set_replay_gain(p.get(), XA_REPLAY_GAIN_TRACK, 0, NAN), XA_ERR_INVALID);
    EXPECT_EQ(xa_set_replay_gain(nullptr, XA_REPLAY_GAIN_TRACK, 0, 0), XA_ERR_INVALID);
}

// A 1 kHz tone at 1/8 of full scale, 2 s, 44.1 kHz.
const std::string kTone = test_media::Sine(1000, 44100, 2);

double PlayedRms(const std::string& file, int mode) {
    TestPlayer p;
    EXPECT_EQ(xa_set_replay_gain(p.get(), mode, 0, 0), XA_OK);
    EXPECT_TRUE(p.Open(file));
    EXPECT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    std::vector<float> x = out.Channel(0, 4096);
    if (x.size() > 8192) x.resize(x.size() - 8192);
    return Rms(x);
}

struct TaggedCase {
    const char* name;
    const char* extension;
    std::vector<std::string> codec;
    std::vector<std::string> tags;
    double expected_db;  // against the untagged copy
};

class TaggedFiles : public ::testing::TestWithParam<TaggedCase> {};

// Album mode, as the window uses while it plays in list order: files with a
// track gain only play by it.
TEST_P(TaggedFiles, PlayAtTheirGainAgainstTheUntaggedCopy) {
    const TaggedCase& c = GetParam();
    const std::string plain = TestMedia::Folder() + "/rg-" + c.name + "-plain." + c.extension;
    const std::string tagged = TestMedia::Folder() + "/rg-" + c.name + "-tagged." + c.extension;
    ASSERT_TRUE(test_media::Generate(kTone, c.codec, plain));
    std::vector<std::string> options = c.codec;
    for (const std::string& tag : c.tags) options.insert(options.end(), {"-metadata", tag});
    ASSERT_TRUE(test_media::Generate(kTone, options, tagged));
    const double untagged_rms = PlayedRms(plain, XA_REPLAY_GAIN_ALBUM);
    ASSERT_GT(untagged_rms, 0.05);
    const double gain_db = Db(PlayedRms(tagged, XA_REPLAY_GAIN_ALBUM) / untagged_rms);
    RecordProperty("gain_db", std::to_string(gain_db));
    EXPECT_NEAR(gain_db, c.expected_db, 0.5);
    EXPECT_NEAR(Db(PlayedRms(tagged, XA_REPLAY_GAIN_OFF) / untagged_rms), 0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Encoders, TaggedFiles,
    ::testing::Values(TaggedCase{"flac", "flac", {"-c:a", "flac"}, {"REPLAYGAIN_TRACK_GAIN=-6.00 dB"}, -6},
                      TaggedCase{"vorbis", "ogg", {"-c:a", "libvorbis"}, {"REPLAYGAIN_TRACK_GAIN=-6.00 dB"}, -6},
                      // ID3v2 TXXX frames, read by libmpg123.
                      TaggedCase{"mp3", "mp3", {"-c:a", "libmp3lame"}, {"REPLAYGAIN_TRACK_GAIN=-6.00 dB"}, -6},
                      // APEv2.
                      TaggedCase{"wavpack", "wv", {"-c:a", "wavpack"}, {"REPLAYGAIN_TRACK_GAIN=-6.00 dB"}, -6},
                      TaggedCase{"album",
                                 "flac",
                                 {"-c:a", "flac"},
                                 {"REPLAYGAIN_TRACK_GAIN=-6.00 dB", "REPLAYGAIN_ALBUM_GAIN=-3.00 dB"},
                                 -3},
                      // -11 dB against -23 LUFS is -6 dB against ReplayGain's reference.
                      TaggedCase{"opus", "opus", {"-c:a", "libopus"}, {"R128_TRACK_GAIN=-2816"}, -6}),
    [](const auto& info) { return std::string(info.param.name); });

// Continuous play from an untagged FLAC into one tagged -6 dB: the capture
// is the first file's samples, then the second's at half the amplitude,
// the change at the first sample of the second.
TEST(ReplayGainJoin, ChangesAtTheFirstSampleOfTheNextFile) {
    const std::string dir = TestMedia::Folder() + "/rg-join-";
    const std::string whole = dir + "whole.wav", a = dir + "a.flac", b = dir + "b.flac";
    constexpr int kHalf = 44100;
    ASSERT_TRUE(test_media::Generate(test_media::Expressions({test_media::SineOf(0.5, 440)}, 44100, 2),
                                     {"-c:a", "pcm_s16le"}, whole));
    ASSERT_TRUE(
        test_media::Ffmpeg({"-i", whole, "-af", "atrim=end_sample=" + std::to_string(kHalf), "-c:a", "flac"}, a));
    ASSERT_TRUE(test_media::Ffmpeg({"-i", whole, "-af", "atrim=start_sample=" + std::to_string(kHalf), "-c:a", "flac",
                                    "-metadata", "REPLAYGAIN_TRACK_GAIN=-6.00 dB"},
                                   b));
    TestPlayer p(XA_OUTPUT_DEVICE, true);
    ASSERT_EQ(xa_set_continuous_play(p.get(), 1), XA_OK);
    ASSERT_EQ(xa_set_replay_gain(p.get(), XA_REPLAY_GAIN_ALBUM, 0, 0), XA_OK);
    ASSERT_TRUE(p.Open(a));
    ASSERT_TRUE(p.PlayOnIntoNextToTheEnd(b));

    Audio captured = ReadWav(p.capture_path());
    ASSERT_EQ(captured.channels, 2);
    const Audio first = ReadWav(whole);
    // The chain's silent lead before the sine's first sample (itself 0).
    size_t lead = 0;
    while (lead < captured.Frames() && std::abs(captured.samples[lead * 2]) < 1e-3f) ++lead;
    ASSERT_GT(lead, 0u);
    ASSERT_LT(lead, 1024u);
    const size_t skip = lead - 1;
    ASSERT_GE(captured.Frames(), skip + 2 * kHalf);
    const float half = static_cast<float>(std::pow(10.0, -6.0 / 20));
    size_t differing = 0, first_difference = 0;
    for (size_t f = 0; f < 2 * kHalf; ++f) {
        const float want = first.samples[f] * (f < kHalf ? 1.0f : half);
        if (std::abs(captured.samples[(skip + f) * 2] - want) > 1e-4f && differing++ == 0) first_difference = f;
    }
    EXPECT_EQ(differing, 0u) << "first at frame " << first_difference << " (the join is at " << kHalf << ")";
}

}  // namespace
}  // namespace xa_test
