// Seeking over HTTP through the whole decoder library: a file on a server
// that serves ranges of it, and a finished HLS list, have their length and
// are sought to the right tone; what has no end stays unseekable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "generated_mp3.h"
#include "radio_server.h"
#include "test_media.h"
#include "test_player.h"

namespace {

using namespace std::chrono_literals;
using radio_test::RadioRoute;
using xa_test::Audio;
using xa_test::Message;
using xa_test::MessageRecorder;

constexpr auto kNetworkWait = 30s;
constexpr int kRate = 44100;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// 440 Hz until `change` seconds, 880 Hz after, on both channels.
std::string TwoTones(double change, double seconds) {
    // The filter graph takes an escaped comma as part of the expression.
    const std::string e = "if(lt(t\\," + test_media::Number(change) + ")\\," + test_media::SineOf(0.4, 440) + "\\," +
                          test_media::SineOf(0.4, 880) + ")";
    return test_media::Expressions({e, e}, kRate, seconds);
}

// Which of the two tones sounds in [from, to) seconds of the capture.
double ToneIn(const Audio& out, double from, double to) {
    std::vector<float> part = out.Channel(0, size_t(from * out.rate));
    part.resize(std::min(part.size(), size_t((to - from) * out.rate)));
    return xa_test::ToneAmplitude(part, 880, out.rate) > xa_test::ToneAmplitude(part, 440, out.rate) ? 880 : 440;
}

// Where the 880 Hz tone first sounds, in seconds of the capture, to 10 ms.
double FirstHighTone(const Audio& out) {
    for (double at = 0; at + 0.02 < out.Frames() / double(out.rate); at += 0.01)
        if (ToneIn(out, at, at + 0.02) == 880) return at;
    return -1;
}

class HttpSeekTest : public ::testing::Test {
protected:
    void SetUp() override { server_.Start(); }

    std::optional<Message> WaitFor(xa_test::TestPlayer& p, const MessageRecorder::Predicate& match, size_t from = 0) {
        return p.recorder().WaitForAfter(from, match, kNetworkWait);
    }
    // Opens, checks the length told, seeks to `to` of it and plays to the end.
    Audio SeekAndPlay(const std::string& url, double length, double to) {
        xa_test::TestPlayer p;
        EXPECT_TRUE(p.Open(url));
        const auto told = WaitFor(p, [](const Message& m) { return m.type == XA_MSG_STREAM_DURATION; });
        EXPECT_TRUE(told);
        if (told) {
            EXPECT_NEAR(told->duration, length, 1.0);
        }
        const size_t from = p.recorder().Count();
        xa_input_seek(p.get(), uint32_t(to * 100), uint32_t(length * 100));
        const auto at = WaitFor(
            p, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE; }, from);
        EXPECT_TRUE(at);
        if (at) {
            EXPECT_NEAR(at->TimecodeSeconds(), to, 0.2) << "the place within the length told in seconds";
        }
        EXPECT_TRUE(p.PlayToEnd());
        p.Delete();
        return xa_test::ReadWav(p.capture_path());
    }

    radio_test::RadioServer server_;
};

// The length as a local file has it (the info frame, or the estimate from
// the size and the bit rate), and the tone of after 0:40 from the first
// sample after the seek.
TEST_F(HttpSeekTest, Mp3OnARangeServerIsSoughtToTheRightTone) {
    struct Case {
        const char* what;
        std::vector<std::string> encoding;
        bool ignored;
    };
    const Case cases[] = {
        {"with an info frame", {"-c:a", "libmp3lame", "-b:a", "128k"}, false},
        {"without one", {"-c:a", "libmp3lame", "-b:a", "128k", "-write_xing", "0"}, false},
        {"on a server that ignores ranges", {"-c:a", "libmp3lame", "-b:a", "128k"}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = xa_test::TestMedia::Folder() + "/two_tones" + std::to_string(++n) + ".mp3";
        ASSERT_TRUE(test_media::Generate(TwoTones(40, 60), c.encoding, file));
        const std::string path = "/song" + std::to_string(n) + ".mp3";
        server_.SetRoute(path, {.body = ReadFile(file), .ranges = true, .ranges_ignored = c.ignored});
        const Audio out = SeekAndPlay(server_.Url(path), 60, 40);
        EXPECT_NEAR(out.Frames() / double(kRate), 20.0, 0.1);
        EXPECT_EQ(ToneIn(out, 0.0, 0.2), 880) << "nothing of before the place is heard";
        EXPECT_EQ(ToneIn(out, 10.0, 19.0), 880);
    }
}

// Parts of 2 s, the tone changing at 11 s: the seek to 10.5 s opens the
// part from 10 s and leaves its first half second out, so the change is
// heard half a second after the seek (a seek to the part alone would take
// a second).
TEST_F(HttpSeekTest, FinishedHlsListIsSoughtWithinThePartHoldingTheTime) {
    // The HLS muxer is given the parts' names and writes the list; the
    // segment muxer is given the list and writes the parts.
    struct Case {
        const char* what;
        bool hls;
        std::vector<std::string> muxing;
        const char* part;
        const char* type;
    };
    const Case cases[] = {
        {"AAC in MPEG-TS",
         true,
         {"-c:a", "aac", "-b:a", "128k", "-f", "hls", "-hls_time", "2", "-hls_list_size", "0", "-hls_segment_filename"},
         "part%d.ts",
         "video/mp2t"},
        {"packed MP3",
         false,
         {"-c:a", "libmp3lame", "-b:a", "128k", "-f", "segment", "-segment_time", "2", "-segment_format", "mp3",
          "-segment_list_type", "m3u8", "-segment_list"},
         "part%d.mp3",
         "audio/mpeg"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "vod" + std::to_string(++n);
        const std::string folder = xa_test::TestMedia::Folder() + "/" + name;
        std::filesystem::create_directories(folder);
        std::vector<std::string> options = c.muxing;
        options.push_back(folder + "/" + (c.hls ? c.part : "index.m3u8"));
        test_media::Generate(TwoTones(11, 20), options, folder + "/" + (c.hls ? "index.m3u8" : c.part));
        const std::string list = ReadFile(folder + "/index.m3u8");
        ASSERT_NE(list.find("#EXT-X-ENDLIST"), std::string::npos);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            server_.SetRoute("/" + name + "/" + file,
                             {.body = ReadFile(entry.path().string()),
                              .content_type = file.ends_with(".m3u8") ? "application/vnd.apple.mpegurl" : c.type});
        }
        const Audio out = SeekAndPlay(server_.Url("/" + name + "/index.m3u8"), 20, 10.5);
        EXPECT_NEAR(out.Frames() / double(kRate), 9.5, 0.15);
        EXPECT_EQ(ToneIn(out, 0.05, 0.4), 440);
        EXPECT_NEAR(FirstHighTone(out), 0.5, 0.05) << "the part's first half second is left out";
        EXPECT_EQ(ToneIn(out, 4.0, 9.0), 880);
    }
}

// A station, a live list and a file whose server offers no ranges have no
// length and no position; a seek changes nothing.
TEST_F(HttpSeekTest, StreamsWithoutRangesOrAnEndCannotBeSought) {
    const std::string folder = xa_test::TestMedia::Folder() + "/live";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(test_media::Generate(test_media::Sine(660, kRate, 12),
                                     {"-ac", "2", "-c:a", "aac", "-b:a", "128k", "-f", "hls", "-hls_time", "2",
                                      "-hls_list_size", "0", "-hls_segment_filename", folder + "/part%d.ts"},
                                     folder + "/index.m3u8"));
    std::string live = ReadFile(folder + "/index.m3u8");
    live.erase(live.find("#EXT-X-ENDLIST"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        server_.SetRoute("/live/" + entry.path().filename().string(),
                         {.body = ReadFile(entry.path().string()), .content_type = "video/mp2t"});
    server_.SetRoute("/live/live.m3u8", {.body = live, .content_type = "application/vnd.apple.mpegurl"});
    server_.SetAudio(GeneratedMp3());
    std::string mp3(GeneratedMp3().begin(), GeneratedMp3().end());
    server_.SetRoute("/plain.mp3", {.body = mp3 + mp3});
    for (const char* path : {"/station", "/live/live.m3u8", "/plain.mp3"}) {
        SCOPED_TRACE(path);
        xa_test::TestPlayer p;
        ASSERT_TRUE(p.Open(server_.Url(path)));
        xa_play(p.get());
        const auto played =
            WaitFor(p, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.seconds >= 1; });
        ASSERT_TRUE(played);
        xa_input_seek(p.get(), 9, 10);
        // Still playing on from where it was.
        const auto later =
            WaitFor(p, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.seconds >= 2; });
        ASSERT_TRUE(later);
        EXPECT_LT(later->TimecodeSeconds(), 3.0) << "no jump to the place asked";
        for (const Message& m : p.recorder().All()) {
            EXPECT_NE(m.type, XA_MSG_STREAM_DURATION);
            EXPECT_NE(m.type, XA_MSG_INPUT_POSITION);
        }
    }
}

}  // namespace
