// Parts of a file played as inputs of their own, through the C interface,
// from files made in the test run: what comes out of the sound chain is
// the file's own samples from the range's first to its last, times and
// seeks are the range's, and the next range of the file follows from the
// same decoding without a sample lost or repeated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "test_player.h"

namespace xa_test {
namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 6;  // three parts of 2 s

// Sweeps, so that no shift of the samples matches them again.
const std::string kSource =
    test_media::Expressions({"0.4*sin(2*PI*(300+40*t)*t)", "0.3*sin(2*PI*(700-30*t)*t)"}, kRate, kSeconds);

void Make(const std::vector<std::string>& args, const std::string& out) {
    if (!test_media::Ffmpeg(args, out)) throw std::runtime_error("ffmpeg could not make " + out);
}

// The file in each form, and its samples as ffmpeg decodes them.
struct Album {
    std::string wav, ffmpeg_flac, flac_tool_flac;
    Audio samples;
};

const Album& TheAlbum() {
    static const Album album = [] {
        Album a;
        const std::string dir = TestMedia::Folder() + "/album";
        a.wav = dir + ".wav";
        Make({"-f", "lavfi", "-i", kSource, "-c:a", "pcm_s16le"}, a.wav);
        a.ffmpeg_flac = dir + "-ffmpeg.flac";
        Make({"-i", a.wav, "-c:a", "flac"}, a.ffmpeg_flac);
        // The reference encoder, which writes a seek table as rippers' files have.
        a.flac_tool_flac = dir + "-flac.flac";
        const std::string command = "flac --silent --force -o '" + a.flac_tool_flac + "' '" + a.wav + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("flac could not encode " + a.wav);
        a.samples = ReadWav(a.wav);
        return a;
    }();
    return album;
}

// Where the file's frames [first, first + count) begin in the capture,
// after the chain's silent lead; -1 when they are not there exactly.
long FindExact(const Audio& captured, size_t first, size_t count) {
    const std::vector<float>& want = TheAlbum().samples.samples;
    for (size_t lead = 0; lead < 4096 && lead + count <= captured.Frames(); ++lead) {
        bool same = true;
        for (size_t f = 0; f < count && same; ++f)
            for (int c = 0; c < 2 && same; ++c)
                same = std::abs(captured.samples[(lead + f) * 2 + c] - want[(first + f) * 2 + c]) <= 1e-6f;
        if (same) return long(lead);
    }
    return -1;
}

// The capture holds nothing but silence and then exactly these frames.
void ExpectExactly(const Audio& captured, size_t first, size_t count) {
    if (count == 0) {
        for (float sample : captured.samples) ASSERT_EQ(sample, 0.0f);
        return;
    }
    ASSERT_EQ(captured.rate, kRate);
    const long lead = FindExact(captured, first, std::min<size_t>(count, 256));
    ASSERT_GE(lead, 0) << "the range's first frames are not in the capture";
    for (long f = 0; f < lead; ++f) ASSERT_EQ(captured.samples[size_t(f) * 2], 0.0f) << "before the first, at " << f;
    EXPECT_EQ(captured.Frames() - size_t(lead), count);
    EXPECT_EQ(FindExact(captured, first, std::min(count, captured.Frames() - size_t(lead))), lead)
        << "the range's frames differ from the file's";
}

struct RangeCase {
    const char* what;
    int64_t start, end;
    uint32_t per_second;
    size_t first_frame, frames;
};

class PlayRangeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TheAlbum(); }
};

TEST_F(PlayRangeTest, StartsAtItsSampleAndEndsBeforeItsEnd) {
    // Starts inside a FLAC block (4096 frames) and CD frames of 588 samples.
    const RangeCase cases[] = {
        {"the first part", 0, 150, 75, 0, 88200},
        {"the middle part", 150, 300, 75, 88200, 88200},
        {"the last part to the file's end", 300, -1, 75, 176400, 88200},
        {"an end past the file's end", 300, 9000, 75, 176400, 88200},
        {"a CD frame inside a block", 151, 227, 75, 88788, 44688},
        {"milliseconds", 1234, 2345, 1000, 54419, 48996},
        {"samples", 100001, 100002, 44100, 100001, 1},
    };
    const Album& album = TheAlbum();
    for (const std::string& file : {album.wav, album.ffmpeg_flac, album.flac_tool_flac}) {
        for (const RangeCase& c : cases) {
            SCOPED_TRACE(file + ": " + c.what);
            TestPlayer p;
            ASSERT_EQ(xa_input_open_range(p.get(), file.c_str(), c.start, c.end, c.per_second), XA_OK);
            const auto length = p.recorder().WaitFor(XA_MSG_STREAM_LENGTH);
            ASSERT_TRUE(length);
            EXPECT_EQ(length->length_ms, uint64_t(std::llround(double(c.frames) * 1000 / kRate)));
            ASSERT_TRUE(p.PlayToEnd());
            for (const Message& m : p.recorder().OfType(XA_MSG_INPUT_TIMECODE))
                EXPECT_LE(m.TimecodeSeconds(), double(c.frames) / kRate + 0.01);
            p.Delete();
            ExpectExactly(ReadWav(p.capture_path()), c.first_frame, c.frames);
        }
    }
}

TEST_F(PlayRangeTest, SeeksAreOfTheRangeAndStayInsideIt) {
    struct Seek {
        uint32_t offset, range;
        double seconds;  // of the range
    };
    for (const Seek& s : {Seek{1, 2, 1.0}, Seek{0, 1, 0.0}, Seek{3, 2, 2.0}}) {
        SCOPED_TRACE(s.seconds);
        TestPlayer p;
        ASSERT_EQ(xa_input_open_range(p.get(), TheAlbum().ffmpeg_flac.c_str(), 150, 300, 75), XA_OK);
        ASSERT_TRUE(p.recorder().WaitFor(XA_MSG_INPUT_TIMECODE));
        const size_t from = p.recorder().Count();
        ASSERT_EQ(xa_input_seek(p.get(), s.offset, s.range), XA_OK);
        const auto time =
            p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE; });
        ASSERT_TRUE(time);
        EXPECT_DOUBLE_EQ(time->TimecodeSeconds(), s.seconds);
        ASSERT_TRUE(p.PlayToEnd());
        p.Delete();
        const auto into = size_t(s.seconds * kRate);
        ExpectExactly(ReadWav(p.capture_path()), 88200 + into, 88200 - into);
    }
}

// The host's part as the window plays it: at the told end it opens the
// next range of the same file. The file is gone by then, so only the
// decoder that is already open can play it.
TEST_F(PlayRangeTest, TheNextRangeOfTheFileFollowsFromTheSameDecoding) {
    const std::string file = TestMedia::Folder() + "/going.flac";
    std::filesystem::copy_file(TheAlbum().flac_tool_flac, file, std::filesystem::copy_options::overwrite_existing);
    TestPlayer p(XA_OUTPUT_DEVICE, true);
    ASSERT_EQ(xa_set_continuous_play(p.get(), 1), XA_OK);
    const size_t from = p.recorder().Count();
    ASSERT_EQ(xa_input_open_range(p.get(), file.c_str(), 0, 150, 75), XA_OK);
    ASSERT_TRUE(p.recorder().WaitFor(XA_MSG_INPUT_TIMECODE));
    ASSERT_EQ(::unlink(file.c_str()), 0);
    // The last 0.8 s of the first part, then the whole second one.
    xa_input_seek(p.get(), 3, 5);
    xa_play(p.get());
    ASSERT_TRUE(p.recorder().WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)));
    const size_t at_end = p.recorder().Count();
    ASSERT_EQ(xa_input_open_range(p.get(), file.c_str(), 150, 300, 75), XA_OK);
    xa_input_seek(p.get(), 0, 1);
    ASSERT_TRUE(p.recorder().WaitForAfter(at_end, MessageRecorder::State(XA_MSG_NEXT_INPUT, XA_INPUT_OPEN)));
    xa_play(p.get());
    ASSERT_TRUE(p.recorder().WaitForAfter(at_end, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS),
                                          std::chrono::seconds(10)));
    // Everything played: the rewind waits for the last audio.
    const size_t done = p.recorder().Count();
    xa_input_seek(p.get(), 0, 1);
    ASSERT_TRUE(p.recorder().WaitForAfter(
        done, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.TimecodeSeconds() == 0; }));
    p.Delete();

    const std::vector<Message> all = p.recorder().All();
    bool next_told = false;
    for (size_t i = at_end; i < all.size(); ++i) {
        EXPECT_FALSE(all[i].type == XA_MSG_INPUT_STATE && all[i].state == XA_INPUT_CLOSED);
        EXPECT_FALSE(all[i].type == XA_MSG_INPUT_ERROR) << all[i].text;
        next_told = next_told || all[i].type == XA_MSG_NEXT_INPUT;
        if (!next_told) continue;
        if (all[i].type == XA_MSG_STREAM_LENGTH) {
            EXPECT_EQ(all[i].length_ms, 2000u);
        }
        if (all[i].type == XA_MSG_INPUT_TIMECODE) {
            EXPECT_LE(all[i].TimecodeSeconds(), 2.0);
        }
    }
    // Two runs of the sound from the rewind: the one before it is the join.
    Audio captured = ReadWav(p.capture_path());
    const long lead = FindExact(captured, 52920, 256);
    ASSERT_GE(lead, 0);
    captured.samples.resize(std::min(captured.samples.size(), (size_t(lead) + 88200 - 52920 + 88200) * 2));
    ExpectExactly(captured, 52920, 88200 - 52920 + 88200);
}

TEST_F(PlayRangeTest, ARangeOutsideTheFileFailsWithTheReason) {
    TestPlayer p;
    ASSERT_EQ(xa_input_open_range(p.get(), TheAlbum().ffmpeg_flac.c_str(), 600, 750, 75), XA_OK);
    const auto state = p.recorder().WaitFor(XA_MSG_INPUT_STATE);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->state, XA_INPUT_FAILED);
    const auto why = p.recorder().WaitFor(XA_MSG_INPUT_ERROR);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->text, "The track starts at 0:08, after the end of its file (0:06)");

    struct Refused {
        const char* what;
        int64_t start, end;
        uint32_t per_second;
    };
    for (const Refused& r :
         {Refused{"no unit", 0, 10, 0}, Refused{"a negative start", -1, 10, 75}, Refused{"an empty range", 10, 10, 75},
          Refused{"an end before", 10, 5, 75}, Refused{"a negative end", 10, -2, 75}}) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(xa_input_open_range(p.get(), "x.flac", r.start, r.end, r.per_second), XA_ERR_INVALID);
    }
    EXPECT_EQ(xa_input_open_range(nullptr, "x.flac", 0, -1, 75), XA_ERR_INVALID);
    EXPECT_EQ(xa_input_open_range(p.get(), nullptr, 0, -1, 75), XA_ERR_INVALID);
}

}  // namespace
}  // namespace xa_test
