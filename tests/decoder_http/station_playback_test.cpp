// A station held on to through the whole decoder library: a dropped
// connection is bridged without a click, Stop then Play connects anew,
// and an HLS playlist of segments made by the ffmpeg tool plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "audio_analysis.h"
#include "ffmpeg_media.h"
#include "generated_mp3.h"
#include "hls_media.h"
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

// The largest step between two neighbouring samples of the left channel.
// A sine of amplitude a at f Hz never steps more than 2 pi f a / rate; a
// click (a waveform broken off, or two meeting out of phase) steps far more.
double LargestStep(const Audio& audio) {
    const std::vector<float> left = audio.Channel(0);
    double largest = 0;
    for (size_t i = 1; i < left.size(); ++i) largest = std::max(largest, std::fabs(double(left[i]) - left[i - 1]));
    return largest;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An HLS list of 2 s segments made by the ffmpeg tool from a 660 Hz tone,
// served under /<name>/ with its key when it is encrypted; returns the
// segments' file names in order.
std::vector<std::string> ServeHls(radio_test::RadioServer& server, const std::string& name, int seconds,
                                  const std::optional<hls_test::HlsEncryption>& encryption = std::nullopt) {
    const std::optional<hls_test::HlsMedia> media =
        hls_test::MakeHls(xa_test::TestMedia::Folder() + "/" + name, seconds, encryption);
    if (!media) return {};
    server.SetRoute("/" + name + "/index.m3u8", {.body = media->list, .content_type = "application/vnd.apple.mpegurl"});
    if (encryption) server.SetRoute("/" + name + "/" + encryption->key_uri, {.body = encryption->key});
    std::vector<std::string> segments;
    for (const auto& [file, bytes] : media->segments) {
        segments.push_back(file);
        server.SetRoute("/" + name + "/" + file, {.body = bytes, .content_type = "video/mp2t"});
    }
    return segments;
}

class StationPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GeneratedMp3().empty()) << "ffmpeg could not make the test MP3";
        server_.SetAudio(GeneratedMp3());
        server_.Start();
    }

    std::optional<Message> WaitFor(xa_test::TestPlayer& p, const MessageRecorder::Predicate& match, size_t from = 0) {
        return p.recorder().WaitForAfter(from, match, kNetworkWait);
    }

    radio_test::RadioServer server_;
};

// The 440 Hz tone (amplitude 1/8) cut off mid-frame after 3 s and taken up
// again from a new connection's start, at another phase, and at the same
// rate or another.
TEST_F(StationPlaybackTest, DroppedConnectionIsBridgedWithoutAClickAndTheTitleComesBack) {
    const struct {
        const char* path;
        int rate;  // of the second connection
    } cases[] = {{"/drops", 44100}, {"/drops-48k", 48000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t three_seconds = 3 * 16000 + 777;  // 128 kbps: 16000 bytes a second; not on a frame
        RadioRoute back{.metaint = 4096, .close_after = 160000};
        if (c.rate != 44100) back.audio = GeneratedMp3At48k();
        server_.SetRoutes(c.path, {{.metaint = 4096, .close_after = three_seconds}, back, {.status = 410}});
        server_.SetTitle(std::string("Back - Again ") + c.path);
        xa_test::TestPlayer p;
        ASSERT_TRUE(p.Open(server_.Url(c.path)));
        ASSERT_TRUE(p.PlayToEnd() || WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)));
        const std::vector<Message> all = p.recorder().All();
        const auto index = [&](const MessageRecorder::Predicate& match, size_t from = 0) {
            return size_t(std::find_if(all.begin() + std::ptrdiff_t(from), all.end(), match) - all.begin());
        };
        const size_t lost = index(MessageRecorder::State(XA_MSG_CONNECTION, XA_CONNECTION_LOST));
        const size_t restored = index(MessageRecorder::State(XA_MSG_CONNECTION, XA_CONNECTION_RESTORED));
        const size_t ended = index(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS));
        ASSERT_LT(lost, restored);
        ASSERT_LT(restored, ended) << "the player played on across the drop";
        EXPECT_EQ(all[lost].text, "The server ended the stream");
        const size_t title = index(
            [&](const Message& m) {
                return m.type == XA_MSG_STREAM_PROPERTIES &&
                       std::find(m.properties.begin(), m.properties.end(),
                                 std::pair<std::string, std::string>("Title", std::string("Back - Again ") + c.path)) !=
                           m.properties.end();
            },
            restored);
        EXPECT_LT(title, ended) << "the title comes back with the new connection";
        const size_t parameters = index(
            [&](const Message& m) { return m.type == XA_MSG_STREAM_PARAMETERS && m.frequency == uint32_t(c.rate); },
            restored);
        EXPECT_LT(parameters, ended) << "the new connection's rate is told";

        p.Delete();
        const Audio out = xa_test::ReadWav(p.capture_path());
        // Both connections' sound, one after the other, at the rate the
        // output opened with: 3 s and 10 s.
        EXPECT_EQ(out.rate, 44100);
        EXPECT_NEAR(out.Frames() / 44100.0, 13.0, 0.3);
        const double natural = 2 * M_PI * 440 * 0.125 / 44100;
        EXPECT_LT(LargestStep(out), 2.5 * natural) << "a click where the connections meet";
        // The tone goes on after the joint (the new connection's 8 s of tone
        // loop at 11 s).
        std::vector<float> after = out.Channel(0, 44100 * 4);
        after.resize(44100 * 6);
        EXPECT_NEAR(xa_test::ZeroCrossingFrequency(after, out.rate), 440.0, 2.0);
    }
}

TEST_F(StationPlaybackTest, PlayAfterStopConnectsToTheStationAnew) {
    xa_test::TestPlayer p(XA_OUTPUT_DEVICE, false);
    ASSERT_TRUE(p.Open(server_.Url("/live")));
    xa_play(p.get());
    ASSERT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
    xa_stop(p.get());
    ASSERT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_STOPPED)));
    // The station's connection ends with the Stop.
    for (int i = 0; i < 100 && server_.ActiveConnections() > 0; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server_.ActiveConnections(), 0u);

    const size_t from = p.recorder().Count();
    xa_play(p.get());
    ASSERT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_INPUT_STATE, XA_INPUT_OPEN), from));
    ASSERT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING), from));
    EXPECT_TRUE(WaitFor(
        p, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.seconds >= 1; }, from));
    EXPECT_EQ(server_.AcceptedConnections(), 2u);
}

// Paused for longer than a station may fall behind (5 s), the player plays
// on from a new connection, at live, with no word of a lost connection.
TEST_F(StationPlaybackTest, StationPausedForLongIsJoinedAgainAtLive) {
    server_.SetRoute("/paced", {.metaint = 0, .bytes_per_second = 16000});
    xa_test::TestPlayer p(XA_OUTPUT_DEVICE, false);
    ASSERT_TRUE(p.Open(server_.Url("/paced")));
    xa_play(p.get());
    ASSERT_TRUE(WaitFor(p, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.seconds >= 1; }));
    xa_pause(p.get());
    ASSERT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PAUSED)));
    std::this_thread::sleep_for(6s);
    const size_t from = p.recorder().Count();
    const auto resumed = std::chrono::steady_clock::now();
    xa_play(p.get());
    ASSERT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING), from));
    // Still playing two seconds on.
    EXPECT_TRUE(WaitFor(
        p, [&](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.at > resumed + 2s; }, from));
    EXPECT_EQ(server_.AcceptedConnections(), 2u);
    const std::vector<Message> all = p.recorder().All();
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Message& m) {
        return m.type == XA_MSG_CONNECTION || m.type == XA_MSG_INPUT_ERROR ||
               (m.type == XA_MSG_PLAYER_STATE && m.state == XA_PLAYER_EOS);
    }));
}

// Segments as a broadcaster's packager makes them: AAC in MPEG-TS, plain
// or encrypted with AES-128, the key beside them and each segment's IV its
// sequence number.
TEST_F(StationPlaybackTest, HlsPlaylistOfTransportStreamSegmentsPlays) {
    const hls_test::HlsEncryption aes{std::string("\x01\x23\x45\x67\x89\xab\xcd\xef\xfe\xdc\xba\x98\x76\x54\x32\x10"),
                                      "stream.key", ""};
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "AES-128" : "plain");
        const std::string name = encrypted ? "aes" : "hls";
        ASSERT_GE(ServeHls(server_, name, 6, encrypted ? std::optional(aes) : std::nullopt).size(), 3u);
        xa_test::TestPlayer p;
        ASSERT_TRUE(p.Open(server_.Url("/" + name + "/index.m3u8")));
        ASSERT_TRUE(p.PlayToEnd());
        p.Delete();
        const Audio out = xa_test::ReadWav(p.capture_path());
        EXPECT_NEAR(out.Frames() / 44100.0, 6.0, 0.3);
        std::vector<float> left = out.Channel(0, 4096);
        left.resize(left.size() > 8192 ? left.size() - 8192 : 0);
        EXPECT_NEAR(xa_test::ZeroCrossingFrequency(left, out.rate), 660.0, 2.0);
        const double rms = xa_test::Rms(left);
        EXPECT_GT(xa_test::ToneAmplitude(left, 660.0, out.rate), rms) << "the tone is what sounds";
        // No gap where one segment ends and the next begins: every tenth of a
        // second sounds.
        for (size_t at = 0; at + 4410 <= left.size(); at += 4410) {
            const std::vector<float> part(left.begin() + std::ptrdiff_t(at), left.begin() + std::ptrdiff_t(at + 4410));
            EXPECT_GT(xa_test::Rms(part), rms / 2) << "at " << at / 44100.0 << " s";
        }
    }
}

// One segment of a 30 s list answers 404: the player plays on past it, the
// tone heard before and after, with at most that segment's 2 s missing and
// the hole said.
TEST_F(StationPlaybackTest, HlsPlaysOnPastAMissingSegment) {
    const std::vector<std::string> segments = ServeHls(server_, "holed", 30);
    ASSERT_GE(segments.size(), 15u);
    server_.SetRoute("/holed/" + segments[5], {.status = 404});
    xa_test::TestPlayer p;
    ASSERT_TRUE(p.Open(server_.Url("/holed/index.m3u8")));
    ASSERT_TRUE(p.PlayToEnd());
    const std::vector<Message> all = p.recorder().All();
    const auto said = std::find_if(all.begin(), all.end(), [](const Message& m) {
        return m.type == XA_MSG_CONNECTION && m.state == XA_CONNECTION_SKIPPED;
    });
    ASSERT_NE(said, all.end()) << "the hole is said";
    EXPECT_EQ(said->text, "Server answered 404");
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Message& m) {
        return m.type == XA_MSG_CONNECTION && m.state == XA_CONNECTION_FAILED;
    }));
    p.Delete();
    const Audio out = xa_test::ReadWav(p.capture_path());
    EXPECT_GE(out.Frames() / 44100.0, 30.0 - 2.0 - 0.3) << "at most the segment is missing";
    EXPECT_LE(out.Frames() / 44100.0, 30.3);
    // The tone before the hole (0-10 s) and after it (10-28 s in the output).
    for (const auto& [from, to] : {std::pair{0.5, 9.5}, std::pair{11.0, 27.0}}) {
        SCOPED_TRACE(from);
        std::vector<float> part = out.Channel(0, size_t(from * 44100));
        part.resize(size_t((to - from) * 44100));
        EXPECT_NEAR(xa_test::ZeroCrossingFrequency(part, out.rate), 660.0, 2.0);
        EXPECT_GT(xa_test::ToneAmplitude(part, 660.0, out.rate), xa_test::Rms(part));
    }
}

// A live list that cannot be read again ends the stream with its reason,
// and the player says it ended.
TEST_F(StationPlaybackTest, HlsWhoseListIsGoneEndsThePlayer) {
    const std::vector<std::string> segments = ServeHls(server_, "gone", 4);
    ASSERT_GE(segments.size(), 2u);
    std::string live = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n";
    for (const std::string& segment : segments) live += "#EXTINF:2.0,\n" + segment + "\n";
    server_.SetRoutes("/gone/live.m3u8",
                      {{.body = live, .content_type = "application/vnd.apple.mpegurl"}, {.status = 404}});
    xa_test::TestPlayer p;
    ASSERT_TRUE(p.Open(server_.Url("/gone/live.m3u8")));
    xa_play(p.get());
    const auto failed = WaitFor(p, MessageRecorder::State(XA_MSG_CONNECTION, XA_CONNECTION_FAILED));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, "Server answered 404");
    EXPECT_TRUE(WaitFor(p, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)));
}

// Packed MP3 segments as ffmpeg's segment muxer writes them, each with an
// ID3 tag and an info frame of its own: the tone goes on across every join.
TEST_F(StationPlaybackTest, HlsPlaylistOfPackedMp3SegmentsJoinsWithoutAHole) {
    const std::string folder = xa_test::TestMedia::Folder() + "/packed";
    std::filesystem::create_directories(folder);
    // 441 Hz at 44.1 kHz: the wave repeats every 100 samples exactly.
    // The output named is a pattern, so only the list tells that it worked.
    test_media::Generate(
        test_media::Expressions({test_media::SineOf(0.5, 441), test_media::SineOf(0.5, 441)}, 44100, 6),
        {"-c:a", "libmp3lame", "-b:a", "128k", "-f", "segment", "-segment_time", "2", "-segment_format", "mp3",
         "-segment_list", folder + "/index.m3u8", "-segment_list_type", "m3u8"},
        folder + "/part%d.mp3");
    ASSERT_TRUE(std::filesystem::exists(folder + "/index.m3u8"));
    size_t segments = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = ReadFile(entry.path().string());
        if (name.ends_with(".mp3")) {
            ++segments;
            ASSERT_TRUE(bytes.starts_with("ID3") && bytes.find("Info") < 1024) << name << " is not as the muxer writes";
        }
        server_.SetRoute(
            "/packed/" + name,
            {.body = bytes, .content_type = name.ends_with(".mp3") ? "audio/mpeg" : "application/vnd.apple.mpegurl"});
    }
    ASSERT_GE(segments, 3u);
    xa_test::TestPlayer p;
    ASSERT_TRUE(p.Open(server_.Url("/packed/index.m3u8")));
    ASSERT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = xa_test::ReadWav(p.capture_path());
    // Everything once, nothing lost or added at a join: the encoder's delay
    // trimmed at the start, its padding (under a frame, 26 ms) played at
    // the end.
    EXPECT_NEAR(out.Frames() / 44100.0, 6.0, 0.03);
    const std::vector<float> left = out.Channel(0);
    // A hole or an inserted frame of any length but whole periods breaks
    // the repetition at the join; the codec's own error stays far below.
    constexpr size_t kPeriod = 100;
    double worst = 0;
    size_t worst_at = 0;
    for (size_t i = 4096; i + kPeriod + 4096 < left.size(); ++i) {
        const double step = std::fabs(double(left[i + kPeriod]) - left[i]);
        if (step > worst) {
            worst = step;
            worst_at = i;
        }
    }
    EXPECT_LT(worst, 0.05) << "at " << worst_at / 44100.0 << " s";
}

}  // namespace
