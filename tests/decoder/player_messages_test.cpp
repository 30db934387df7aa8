// What the player reports, driven through the C interface with real media.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <algorithm>
#include <cmath>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "test_player.h"

namespace xa_test {
namespace {

using std::chrono::seconds;

// Takes the first property with that name. An absent one comes back as a marker text, not an empty
// string, so a failed comparison shows whether the tag was missing or merely empty.
std::string PropertyValue(const Message& m, const std::string& name) {
    for (const auto& [key, value] : m.properties)
        if (key == name) return value;
    return "<missing>";
}

TEST(PlayerOpen, ReportsParametersDurationAndTagsOfAnMp3) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.mp3")));
    // WaitFor also looks through what has already been received, so it doesn't matter whether
    // these messages came during Open or come later.
    const auto params = p.recorder().WaitFor(XA_MSG_STREAM_PARAMETERS);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->frequency, 44100u);
    EXPECT_EQ(params->channels, 2);
    EXPECT_EQ(params->bitrate, 128);
    const auto duration = p.recorder().WaitFor(XA_MSG_STREAM_DURATION);
    ASSERT_TRUE(duration);
    EXPECT_EQ(duration->duration, 5u);
    const auto props = p.recorder().WaitFor(XA_MSG_STREAM_PROPERTIES);
    ASSERT_TRUE(props);
    EXPECT_EQ(PropertyValue(*props, "title"), "Test Title");
    EXPECT_EQ(PropertyValue(*props, "artist"), "Test Artist");
    EXPECT_EQ(PropertyValue(*props, "album"), "Test Album");
    // Opening never starts playback by itself.
    EXPECT_TRUE(p.recorder().OfType(XA_MSG_PLAYER_STATE).empty());
}

// What a file must report. The duration is in whole seconds and the bitrate in thousands of bits a
// second.
struct ParameterCase {
    const char* file;
    uint32_t rate;
    uint8_t channels;
    uint32_t duration;
    int16_t bitrate;
};

class PlayerParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(PlayerParameters, MatchTheFile) {
    const ParameterCase c = GetParam();
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path(c.file)));
    const auto params = p.recorder().WaitFor(XA_MSG_STREAM_PARAMETERS);
    const auto duration = p.recorder().WaitFor(XA_MSG_STREAM_DURATION);
    // Both are optionals that stay empty on a timeout, so this check has to come before they are
    // dereferenced below.
    ASSERT_TRUE(params && duration);
    EXPECT_EQ(params->frequency, c.rate);
    EXPECT_EQ(params->channels, c.channels);
    EXPECT_EQ(params->bitrate, c.bitrate);
    EXPECT_EQ(duration->duration, c.duration);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayerParameters,
                         ::testing::Values(ParameterCase{"tone.wav", 44100, 2, 3, 1411},
                                           ParameterCase{"mono.wav", 22050, 1, 1, 353}));

TEST(PlayerPlay, RunsToEndWithRisingPositionsAndTimecodes) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.mp3")));
    ASSERT_TRUE(p.PlayToEnd());
    const auto states = p.recorder().OfType(XA_MSG_PLAYER_STATE);
    // Exactly two, so a repeated PLAYING or a stray pause or stop on the way fails here, and the
    // two indexes below are valid.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].state, XA_PLAYER_PLAYING);
    EXPECT_EQ(states[1].state, XA_PLAYER_EOS);

    const auto positions = p.recorder().OfType(XA_MSG_INPUT_POSITION);
    // The floor is well below the 25 or so expected, and it also makes front() and back() below
    // valid.
    ASSERT_GE(positions.size(), 10u);  // five a second of a five-second file
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GT(positions[i].offset, positions[i - 1].offset) << i;
        // Offsets can be compared with each other only while the range they are counted in stays
        // the same.
        EXPECT_EQ(positions[i].range, positions[0].range);
    }
    EXPECT_EQ(positions.front().offset, 0u);
    // Multiplies before dividing, so that the integer division loses as little as possible.
    EXPECT_GT(positions.back().offset, positions.back().range * 9 / 10);
    EXPECT_LE(positions.back().offset, positions.back().range);

    const auto timecodes = p.recorder().OfType(XA_MSG_INPUT_TIMECODE);
    // The loop below pairs the two lists by index, which needs them to be equally long.
    ASSERT_EQ(timecodes.size(), positions.size());  // one with each position
    for (size_t i = 0; i < timecodes.size(); ++i) {
        // The position is a fraction of the file, so offset / range times its 5 s is the expected
        // time: half the range is 2.5 s. Starting with 5.0 keeps the whole expression in floating
        // point.
        const double from_position = 5.0 * positions[i].offset / positions[i].range;
        EXPECT_NEAR(timecodes[i].TimecodeSeconds(), from_position, 0.1) << i;
        // Fractions are hundredths of a second, as TimecodeSeconds() divides them; 100 would have
        // to be carried into the seconds.
        EXPECT_LT(timecodes[i].fractions, 100);
    }
    // The whole file came out, once.
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    // A second pass would give about 10 s, and a lost part less than 4.85 s.
    EXPECT_NEAR(out.Frames() / 44100.0, 5.0, 0.15);
}

// The length goes out in whole seconds and, right after, to the
// millisecond: 39.425 s of 48 kHz is 1,892,400 samples, exact in every
// format that states its sample count.
TEST(PlayerLength, IsToldToTheMillisecond) {
    struct Case {
        const char* file;
        std::vector<std::string> options;
    };
    // The same sine in four formats, each with the encoder options that ffmpeg gets for it.
    const Case cases[] = {
        {"exact.flac", {"-c:a", "flac"}},
        {"exact.wav", {"-c:a", "pcm_s16le"}},
        {"exact.ogg", {"-c:a", "libvorbis"}},
        {"exact.mp3", {"-c:a", "libmp3lame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = TestMedia::Folder() + "/" + c.file;
        ASSERT_TRUE(test_media::Generate(test_media::Sine(440, 48000, 39.425), c.options, path));
        TestPlayer p;
        ASSERT_TRUE(p.Open(path));
        // A snapshot without a wait: the test relies on both length messages having been recorded
        // by the time Open returns.
        const auto all = p.recorder().All();
        const auto duration =
            std::find_if(all.begin(), all.end(), [](const Message& m) { return m.type == XA_MSG_STREAM_DURATION; });
        ASSERT_NE(duration, all.end());
        EXPECT_EQ(duration->duration, 39u);
        // Guards duration[1] below, which would otherwise read past the end if the whole seconds
        // were the last message received.
        ASSERT_NE(duration + 1, all.end());
        EXPECT_EQ(duration[1].type, XA_MSG_STREAM_LENGTH);
        EXPECT_EQ(duration[1].length_ms, 39425u);
    }
}

// A file that does not state its length is told with a guess at its open
// and with its measured length soon after, which positions and seeks then
// follow.
TEST(PlayerLength, AnMp3WithoutAnInfoFrameIsMeasuredAfterItsOpen) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("vbr-unstated.mp3")));
    const auto guess = p.recorder().WaitFor(XA_MSG_STREAM_DURATION);
    ASSERT_TRUE(guess);
    // Guards the test's own premise. If the first guess were already near 23 s, the checks below
    // could not tell the measured length from the guessed one.
    EXPECT_LT(guess->duration, 20u) << "the file's first frame no longer misleads the guess";
    const auto all = p.recorder().All();
    // Finds the index of the guess, because WaitFor returns only a copy of the message. Searching
    // from just behind that index finds the measured length even if it has already arrived;
    // starting from Count() could miss it.
    const auto first =
        std::find_if(all.begin(), all.end(), [](const Message& m) { return m.type == XA_MSG_STREAM_DURATION; });
    const auto measured = p.recorder().WaitForAfter(size_t(first - all.begin()) + 1,
                                                    [](const Message& m) { return m.type == XA_MSG_STREAM_DURATION; });
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->duration, 23u);

    // 20 s of the measured 23.4.
    const size_t from = p.recorder().Count();
    // The target is a fraction of the length: 200 / 234 of 23.4 s is 20 s. Taken from a guess
    // below 20 s, the same fraction would land before 17.1 s and fail the check below.
    xa_input_seek(p.get(), 200, 234);
    const auto tc = p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE; });
    ASSERT_TRUE(tc);
    EXPECT_NEAR(tc->TimecodeSeconds(), 20.0, 0.05);
    ASSERT_TRUE(p.PlayToEnd());
    // Covers the timecodes from before the seek too; 0.05 s is the slack over the measured 23.4 s.
    for (const Message& m : p.recorder().OfType(XA_MSG_INPUT_TIMECODE)) EXPECT_LE(m.TimecodeSeconds(), 23.45);
    const auto positions = p.recorder().OfType(XA_MSG_INPUT_POSITION);
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(positions.back().offset, positions.back().range * 98 / 100);
    // One guess and one measurement: neither the seek nor the playback may announce the duration
    // again.
    EXPECT_EQ(p.recorder().OfType(XA_MSG_STREAM_DURATION).size(), 2u);
    const auto lengths = p.recorder().OfType(XA_MSG_STREAM_LENGTH);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(double(lengths.back().length_ms), 23400, 60);
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    // What remains after the seek: 23.4 - 20 = 3.4 s.
    EXPECT_NEAR(out.Frames() / 44100.0, 3.4, 0.1);
}

TEST(PlayerSeek, BeforePlayReportsTheTargetAndPlaysTheRest) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    // Counted before the seek, so that nothing reported by the open can pass for its answer. Both
    // waits below start from this same index, so either message may come first.
    const size_t from = p.recorder().Count();
    xa_input_seek(p.get(), 1, 2);
    const auto pos = p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_POSITION; });
    ASSERT_TRUE(pos);
    EXPECT_NEAR(double(pos->offset) / pos->range, 0.5, 0.01);
    const auto tc = p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE; });
    ASSERT_TRUE(tc);
    // Half of the file's 3 s.
    EXPECT_NEAR(tc->TimecodeSeconds(), 1.5, 0.02);
    ASSERT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    EXPECT_NEAR(out.Frames() / 44100.0, 1.5, 0.05);
}

TEST(PlayerSeek, AfterTheEndRewindsForAnotherPlay) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    ASSERT_TRUE(p.PlayToEnd());
    const size_t from = p.recorder().Count();
    // Offset 0 of any range is the start, so a range of 1 is enough for a rewind.
    xa_input_seek(p.get(), 0, 1);
    const auto pos = p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_POSITION; });
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->offset, 0u);
    ASSERT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    // The capture goes on across the rewind and holds both plays: 3 s + 3 s.
    EXPECT_NEAR(out.Frames() / 44100.0, 6.0, 0.1);
}

TEST(PlayerSeek, MidwayWhilePlayingOnTheDevice) {
    TestPlayer p(XA_OUTPUT_DEVICE, false);
    ASSERT_TRUE(p.Open(TestMedia::Path("short.wav")));
    xa_play(p.get());
    // Waits until playback is under way, so that the seek really falls into the middle of it.
    ASSERT_TRUE(p.recorder().WaitFor(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
    const size_t from = p.recorder().Count();
    xa_input_seek(p.get(), 3, 4);
    // Reports of the old place may still come first; the seek's own follows.
    const auto pos = p.recorder().WaitForAfter(from, [](const Message& m) {
        // Three quarters, give or take a hundredth of the file; the cast keeps the division from
        // being an integer one, which would give 0.
        return m.type == XA_MSG_INPUT_POSITION && std::abs(double(m.offset) / m.range - 0.75) < 0.01;
    });
    ASSERT_TRUE(pos);
    // Playback goes on from there: later positions only rise from the target.
    ASSERT_TRUE(p.recorder().WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)));
    const auto all = p.recorder().All();
    // WaitForAfter returns the message but not its index, so the target's report is looked up
    // again by its offset. Reports of the old place in front of it are skipped and not held to the
    // rising rule.
    size_t i = from;
    while (i < all.size() && !(all[i].type == XA_MSG_INPUT_POSITION && all[i].offset == pos->offset)) ++i;
    for (; i < all.size(); ++i) {
        if (all[i].type != XA_MSG_INPUT_POSITION) continue;
        EXPECT_GE(all[i].offset, pos->offset) << i;
    }
}

// On the (dummy) device, playback takes real time, so the transport can be
// worked in the middle of it.
TEST(PlayerTransport, PauseResumeAndStopKeepThePlace) {
    TestPlayer p(XA_OUTPUT_DEVICE, false);
    MessageRecorder& r = p.recorder();
    ASSERT_TRUE(p.Open(TestMedia::Path("short.wav")));
    xa_play(p.get());
    ASSERT_TRUE(r.WaitFor(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
    // A place beyond 0 is needed first; otherwise a restart from the beginning would pass for a
    // resume below.
    ASSERT_TRUE(r.WaitFor([](const Message& m) { return m.type == XA_MSG_INPUT_POSITION && m.offset > 0; }));

    // The offset of the latest position report so far, or 0 if there was none.
    auto last_offset = [&] {
        uint32_t last = 0;
        for (const Message& m : r.All())
            if (m.type == XA_MSG_INPUT_POSITION) last = m.offset;
        return last;
    };
    // Only notes a failure and lets the test go on, since an ASSERT in a lambda would leave just
    // the lambda.
    auto expect_state_after = [&](size_t from, int state) {
        EXPECT_TRUE(r.WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, state))) << "state " << state;
    };

    size_t from = r.Count();
    xa_pause(p.get());
    expect_state_after(from, XA_PLAYER_PAUSED);
    // Read only once PAUSED has been recorded, so that reports sent ahead of the pause count as
    // well.
    const uint32_t paused_at = last_offset();
    // The index is taken anew before each command. With an old one, the PLAYING of an earlier
    // start would satisfy the wait at once.
    from = r.Count();
    xa_play(p.get());
    expect_state_after(from, XA_PLAYER_PLAYING);
    auto next = r.WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_POSITION; });
    ASSERT_TRUE(next);
    EXPECT_GE(next->offset, paused_at);  // resumed, not restarted

    from = r.Count();
    xa_stop(p.get());
    expect_state_after(from, XA_PLAYER_STOPPED);
    const uint32_t stopped_at = last_offset();
    from = r.Count();
    xa_play(p.get());
    expect_state_after(from, XA_PLAYER_PLAYING);
    next = r.WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_POSITION; });
    ASSERT_TRUE(next);
    EXPECT_GE(next->offset, stopped_at);  // a stop alone does not rewind
    // Uses the index from before the last play, so the end must come from the playback that
    // followed the stop.
    expect_state_after(from, XA_PLAYER_EOS);
}

TEST(PlayerVolume, ReportsAllThreeLevelsAfterEverySet) {
    TestPlayer p;
    // -1 leaves a level as it is, while 0 is a real level. The steps build on each other: the
    // second still expects the balance of 30 set by the first. Note that the wanted levels are
    // listed in the opposite order to the arguments.
    struct Step {
        int balance, pcm, master;
        uint8_t want_master, want_pcm, want_balance;
    };
    const Step steps[] = {
        {30, -1, -1, 100, 100, 30},
        {-1, 40, -1, 100, 40, 30},
        {-1, -1, 70, 70, 40, 30},
        {0, 100, 0, 0, 100, 0},
    };
    for (const Step& s : steps) {
        const size_t from = p.recorder().Count();
        ASSERT_EQ(xa_set_output_volume(p.get(), s.balance, s.pcm, s.master), XA_OK);
        const auto m = p.recorder().WaitForAfter(from, [](const Message& x) { return x.type == XA_MSG_OUTPUT_VOLUME; });
        ASSERT_TRUE(m);
        EXPECT_EQ(m->master, s.want_master);
        EXPECT_EQ(m->pcm, s.want_pcm);
        EXPECT_EQ(m->balance, s.want_balance);
    }
    // Each argument may run from -1 to 100; these two lie just outside either end.
    EXPECT_EQ(xa_set_output_volume(p.get(), 101, -1, -1), XA_ERR_INVALID);
    EXPECT_EQ(xa_set_output_volume(p.get(), -1, -2, -1), XA_ERR_INVALID);
}

TEST(PlayerVolume, EachNamedLevelIsReportedAfterTheWholeSet) {
    TestPlayer p;
    struct Case {
        const char* name;
        int balance, pcm, master;
        // Type and the level it carries: the master level for the whole set.
        std::vector<std::pair<xa_message_type, int>> want;
    };
    // The order of the cases matters, as levels carry over on the one player: the last case sets
    // nothing and expects the master level of 90 left by the one before.
    const Case cases[] = {
        {"balance only", 30, -1, -1, {{XA_MSG_OUTPUT_VOLUME, 100}, {XA_MSG_OUTPUT_BALANCE, 30}}},
        {"wave only", -1, 40, -1, {{XA_MSG_OUTPUT_VOLUME, 100}, {XA_MSG_OUTPUT_PCM_LEVEL, 40}}},
        {"master only", -1, -1, 70, {{XA_MSG_OUTPUT_VOLUME, 70}, {XA_MSG_OUTPUT_MASTER_LEVEL, 70}}},
        {"all three",
         10,
         20,
         90,
         {{XA_MSG_OUTPUT_VOLUME, 90},
          {XA_MSG_OUTPUT_BALANCE, 10},
          {XA_MSG_OUTPUT_PCM_LEVEL, 20},
          {XA_MSG_OUTPUT_MASTER_LEVEL, 90}}},
        {"none", -1, -1, -1, {{XA_MSG_OUTPUT_VOLUME, 90}}},
    };
    // The default serves both the whole set and the master level message, which are compared by
    // the same field. A message of an unexpected type lands there too and then fails on its type.
    const auto level = [](const Message& m) -> int {
        switch (m.type) {
        case XA_MSG_OUTPUT_BALANCE: return m.balance;
        case XA_MSG_OUTPUT_PCM_LEVEL: return m.pcm;
        default: return m.master;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = p.recorder().Count();
        ASSERT_EQ(xa_set_output_volume(p.get(), c.balance, c.pcm, c.master), XA_OK);
        // A marker behind the answers: everything before it has come.
        ASSERT_EQ(xa_get_codec_equalizer(p.get()), XA_OK);
        ASSERT_TRUE(p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_CODEC_EQUALIZER; }));
        std::vector<std::pair<xa_message_type, int>> got;
        const std::vector<Message> all = p.recorder().All();
        // Collects whatever came up to the marker, not just volume messages, so an extra, missing
        // or reordered message makes the comparison fail.
        for (size_t i = from; i < all.size() && all[i].type != XA_MSG_CODEC_EQUALIZER; ++i)
            got.emplace_back(all[i].type, level(all[i]));
        EXPECT_EQ(got, c.want);
    }
}

TEST(PlayerEqualizer, AnswersWithTheRecordInForce) {
    TestPlayer p;
    MessageRecorder& r = p.recorder();
    // Asks and waits only for an answer newer than the question. The result is empty if no answer
    // came; an answer whose own equalizer is empty means that it is off.
    auto ask = [&] {
        const size_t from = r.Count();
        EXPECT_EQ(xa_get_codec_equalizer(p.get()), XA_OK);
        return r.WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_CODEC_EQUALIZER; });
    };
    auto answer = ask();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->equalizer);  // off from the start

    xa_equalizer eq{};
    // Left rises from -50 to 43 and right falls from 100 to 69, so swapped channels or shifted
    // bands would show, as would negative values losing their sign.
    for (int i = 0; i < 32; ++i) {
        eq.left[i] = static_cast<int8_t>(i * 3 - 50);
        eq.right[i] = static_cast<int8_t>(100 - i);
    }
    ASSERT_EQ(xa_set_codec_equalizer(p.get(), &eq), XA_OK);
    eq.left[0] = 99;  // the library took its own copy
    answer = ask();
    ASSERT_TRUE(answer && answer->equalizer);
    // Still -50, not the 99 written after the call.
    EXPECT_EQ(answer->equalizer->left[0], -50);
    EXPECT_EQ(answer->equalizer->left[31], 43);
    EXPECT_EQ(answer->equalizer->right[5], 95);

    // A null record turns the equalizer off again.
    ASSERT_EQ(xa_set_codec_equalizer(p.get(), nullptr), XA_OK);
    answer = ask();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->equalizer);
}

TEST(PlayerInputs, ANewOpenClosesTheCurrentInput) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    ASSERT_TRUE(p.PlayToEnd());
    // Leaves out the first file's messages, among them its own OPEN.
    const size_t from = p.recorder().Count();
    ASSERT_TRUE(p.Open(TestMedia::Path("mono.wav")));
    const auto all = p.recorder().All();
    std::vector<int> input_states;
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].type == XA_MSG_INPUT_STATE) input_states.push_back(all[i].state);
    // Compares the whole list: the old input closes once, before the new one opens, and nothing
    // else is reported in between.
    EXPECT_EQ(input_states, (std::vector<int>{XA_INPUT_CLOSED, XA_INPUT_OPEN}));
    const auto params =
        p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_STREAM_PARAMETERS; });
    ASSERT_TRUE(params);
    EXPECT_EQ(params->frequency, 22050u);
    ASSERT_TRUE(p.PlayToEnd());
}

}  // namespace
}  // namespace xa_test
