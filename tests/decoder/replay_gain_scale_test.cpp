// The ReplayGain factor each file's tags give, by mode, with the peak.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio_analysis.h"
#include "engine/replay_gain.h"
#include "xaudio.h"

namespace xa_test {
namespace {

// Checks, without decoding any audio, how a file's tags and the listener's settings become one
// playback factor. Each row of a table holds tags, settings and the gain expected in decibels; one
// parameterized test body runs on every row, so a new rule needs only a new row. The rows cover
// the choice between track and album gain, the fallbacks, the limit set by the peak, and tags that
// can't be used.
struct ScaleCase {
    const char* name;
    xa::Properties tags;
    xa::ReplayGainSettings settings;
    double expected_db;
};

class ReplayGainScale : public ::testing::TestWithParam<ScaleCase> {};

// The function returns a linear factor, so it is turned into decibels before the comparison. The
// xa:: is needed because the fixture has the same name as the function.
TEST_P(ReplayGainScale, FollowsTheModeTheTagsAndThePeak) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Db(xa::ReplayGainScale(c.tags, c.settings)), c.expected_db, 1e-3);
}

// With both numbers zero, the expected value is the tag's gain alone, unless a peak holds it
// lower.
const xa::ReplayGainSettings kTrack{XA_REPLAY_GAIN_TRACK, 0, 0};
const xa::ReplayGainSettings kAlbum{XA_REPLAY_GAIN_ALBUM, 0, 0};
// The two gains differ so that the result shows which tag was used.
const xa::Properties kBoth{{"REPLAYGAIN_TRACK_GAIN", "-6.00 dB"}, {"REPLAYGAIN_ALBUM_GAIN", "-3.50 dB"}};

// The settings' second number is added to a tagged gain (-6 + 4 = -2), while the third stands
// alone for untagged files: "Untagged" expects -7, not -3. In "AlbumPeakInAlbumMode" the track
// peak of 0.1 would allow +20 dB and let the full +10 dB through, so +6.02 dB proves the album
// peak was taken. A peak of 1.3 allows at most -2.28 dB, which a -6 dB cut already meets. Row
// names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tags, ReplayGainScale,
    ::testing::Values(
        ScaleCase{"Off", kBoth, {XA_REPLAY_GAIN_OFF, 0, 0}, 0}, ScaleCase{"Track", kBoth, kTrack, -6},
        ScaleCase{"Album", kBoth, kAlbum, -3.5},
        ScaleCase{"AlbumWithoutAlbumGainTakesTheTrack", {{"REPLAYGAIN_TRACK_GAIN", "-6.00 dB"}}, kAlbum, -6},
        ScaleCase{"TrackWithoutTrackGainTakesTheAlbum", {{"REPLAYGAIN_ALBUM_GAIN", "+2.5 dB"}}, kTrack, 2.5},
        ScaleCase{"LowerCaseKeys", {{"replaygain_track_gain", "-6.00 dB"}}, kTrack, -6},
        ScaleCase{"Preamp", kBoth, {XA_REPLAY_GAIN_TRACK, 4, 0}, -2},
        ScaleCase{"Untagged", {{"title", "x"}}, {XA_REPLAY_GAIN_TRACK, 4, -7}, -7},
        // +10 dB would take a peak of 0.5 to 1.58: held at 1/peak, +6.02 dB.
        ScaleCase{"PeakHoldsTheScale",
                  {{"REPLAYGAIN_TRACK_GAIN", "+10 dB"}, {"REPLAYGAIN_TRACK_PEAK", "0.5"}},
                  kTrack,
                  20 * std::log10(2.0)},
        ScaleCase{
            "AlbumPeakInAlbumMode",
            {{"REPLAYGAIN_ALBUM_GAIN", "+10 dB"}, {"REPLAYGAIN_ALBUM_PEAK", "0.5"}, {"REPLAYGAIN_TRACK_PEAK", "0.1"}},
            kAlbum,
            20 * std::log10(2.0)},
        ScaleCase{"PeakAboveOneLetsACutStand",
                  {{"REPLAYGAIN_TRACK_GAIN", "-6 dB"}, {"REPLAYGAIN_TRACK_PEAK", "1.3"}},
                  kTrack,
                  -6},
        // Q7.8 relative to -23 LUFS: -1536/256 = -6 dB, +5 dB to ReplayGain's -18 LUFS.
        ScaleCase{"OpusR128Track", {{"R128_TRACK_GAIN", "-1536"}}, kTrack, -1},
        ScaleCase{"OpusR128Album", {{"R128_TRACK_GAIN", "0"}, {"R128_ALBUM_GAIN", "-2816"}}, kAlbum, -6},
        ScaleCase{"ReplayGainBeforeR128", {{"R128_TRACK_GAIN", "0"}, {"REPLAYGAIN_TRACK_GAIN", "-6"}}, kTrack, -6},
        ScaleCase{"GarbageIsUntagged", {{"REPLAYGAIN_TRACK_GAIN", "loud"}}, {XA_REPLAY_GAIN_TRACK, 0, -1}, -1},
        ScaleCase{"AbsurdGainIsUntagged", {{"REPLAYGAIN_TRACK_GAIN", "1e300 dB"}}, {XA_REPLAY_GAIN_TRACK, 0, -1}, -1},
        ScaleCase{
            "NegativePeakIsNoPeak", {{"REPLAYGAIN_TRACK_GAIN", "+3 dB"}, {"REPLAYGAIN_TRACK_PEAK", "-1"}}, kTrack, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace xa_test
