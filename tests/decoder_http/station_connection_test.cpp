// The network source holding on to a station and following its links,
// against the test radio server on 127.0.0.1: why a station cannot be had,
// reconnecting after a drop, station lists and HLS playlists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "generated_mp3.h"
#include "http/hls_playlist.h"
#include "http/http_source.h"
#include "radio_server.h"
#include "source_recorder.h"
#include "test_ports.h"
#include "xaudio.h"

namespace {

using namespace std::chrono_literals;
using namespace source_test;
using Clock = std::chrono::steady_clock;
using radio_test::RadioRoute;
using Notices = std::vector<std::pair<int, std::string>>;

// Short enough that the stall cases take a second, long enough that a
// healthy loopback transfer never hits it.
constexpr xa::HttpTimeouts kQuickStall{5s, 1s};

class StationConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GeneratedMp3().empty()) << "ffmpeg could not make the test MP3";
        server_.SetAudio(GeneratedMp3());
        server_.Start();
    }

    std::unique_ptr<xa::ByteSource> Open(const std::string& url, const xa::HttpTimeouts& timeouts = kLongTimeouts) {
        // An earlier source of the test still reports into its own
        // listener until the test ends: each listener outlives its source.
        recorders_.push_back(std::make_unique<Recorder>());
        recorder_ = recorders_.back().get();
        return xa::OpenHttpSource(url, recorder_, timeouts);
    }

    // A body served as a document at path.
    void Serve(const std::string& path, const std::string& body, const std::string& type) {
        server_.SetRoute(path, {.body = body, .content_type = type});
    }

    radio_test::RadioServer server_;
    std::vector<std::unique_ptr<Recorder>> recorders_;
    Recorder* recorder_ = nullptr;  // the last opened source's
};

// Why a station cannot be had reaches the listener, before the source's
// end, and none of these is connected to again.
TEST_F(StationConnectionTest, StationsThatCannotBeHadSayWhy) {
    server_.SetRoute("/missing", {.status = 404});
    server_.SetRoute("/gone", {.status = 410});
    server_.SetRoute("/busy", {.status = 503});
    server_.SetRoute("/page",
                     {.body = "<html><body>Listen live!</body></html>", .content_type = "text/html; charset=utf-8"});
    server_.SetRoute("/json",
                     {.body = "{\"error\": \"no such mount point here\"}", .content_type = "application/json"});
    server_.SetRoute("/loop", {.status = 302, .location = "/loop"});
    Serve("/local.pls", "[playlist]\nFile1=file:///etc/passwd\nFile2=ftp://127.0.0.1/a.mp3\nFile3=/dev/zero\n",
          "audio/x-scpls");
    // A relative entry of a list read over http stays on http: /dev/zero
    // above is fetched from the server, which has no such stream.
    server_.SetRoute("/dev/zero", {.status = 404});
    Serve("/empty.m3u", "#EXTM3U\n# nothing here\n", "audio/x-mpegurl");
    for (int level = 0; level < 4; ++level) {
        Serve("/deep" + std::to_string(level) + ".m3u",
              server_.Url("/deep" + std::to_string(level + 1) + ".m3u") + "\n", "audio/x-mpegurl");
    }
    Serve("/deep4.m3u", server_.Url("/stream") + "\n", "audio/x-mpegurl");
    const std::string refused = "http://127.0.0.1:" + std::to_string(radio_test::RefusingPort()) + "/stream";

    const struct {
        std::string url;
        std::string reason;
    } cases[] = {
        {refused, "Connection refused"},
        {server_.Url("/missing"), "Server answered 404"},
        {server_.Url("/gone"), "Server answered 410"},
        {server_.Url("/busy"), "Server answered 503"},
        {server_.Url("/page"), "Not an audio stream (text/html)"},
        {server_.Url("/json"), "Not an audio stream (application/json)"},
        {server_.Url("/loop"), "Too many redirects"},
        {server_.Url("/local.pls"), "Server answered 404"},
        {server_.Url("/empty.m3u"), "No stream address in the playlist"},
        {server_.Url("/deep0.m3u"), "Playlists nested too deeply"},
        {"ftp://127.0.0.1/stream", "Not an http or https address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto source = Open(c.url);
        const ReadResult read = ReadUpTo(*source, 1 << 20);
        EXPECT_FALSE(read.timed_out);
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_LE(read.last, 0);
        EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_FAILED, c.reason}}));
        EXPECT_FALSE(source->Continue());
    }
    const std::vector<std::string> requests = server_.Requests();
    for (const std::string& request : requests) {
        EXPECT_EQ(request.find("/etc/passwd"), std::string::npos) << request;
    }
}

// A station that delivers far less than its bit rate (here, under a
// twentieth of it: not even the start is buffered in 10 s) keeps nobody
// "connecting" for long: it ends as a stall does, with its own reason.
TEST_F(StationConnectionTest, StationFarBelowItsPaceCountsAsStalled) {
    server_.SetRoute("/trickle", {.headers = {{"icy-br", "128"}}, .metaint = 0, .bytes_per_second = 300});
    auto source = Open(server_.Url("/trickle"));
    const Clock::time_point start = Clock::now();
    const ReadResult read = ReadUpTo(*source, 1 << 20);
    EXPECT_FALSE(read.timed_out);
    EXPECT_EQ(read.last, -1);
    EXPECT_GE(Clock::now() - start, 9s) << "judged over the whole window";
    EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_FAILED, "The stream comes too slowly"}}));
}

// A stream that played and then ended unasked is connected to again: the
// next connection's bytes follow from its start, with the progress of a
// new connection, the loss and the return said.
TEST_F(StationConnectionTest, StreamThatEndsUnaskedIsConnectedToAgain) {
    const RadioRoute healthy{.metaint = 0};
    const struct {
        const char* name;
        RadioRoute drop;
        std::string reason;
    } cases[] = {
        {"clean close", {.metaint = 0, .close_after = 50000}, "The server ended the stream"},
        {"reset", {.metaint = 0, .close_after = 50000, .reset = true}, "Connection lost"},
        {"stall", {.metaint = 0, .stall_after = 50000}, "No data for 1 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetRoutes("/drops", {c.drop, healthy});
        auto source = Open(server_.Url("/drops"), kQuickStall);
        const ReadResult first = ReadUpTo(*source, 1 << 20);
        ASSERT_FALSE(first.timed_out);
        EXPECT_LE(first.last, 0);
        EXPECT_EQ(first.bytes, server_.ExpectedAudio(c.drop, 50000));
        const size_t codes_before = recorder_->Codes().size();

        EXPECT_TRUE(source->Continue());
        const ReadResult second = ReadUpTo(*source, 30000);
        EXPECT_EQ(second.bytes, server_.ExpectedAudio(healthy, 30000));
        EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_LOST, c.reason}, {XA_CONNECTION_RESTORED, ""}}));
        const std::vector<int> codes = recorder_->Codes();
        EXPECT_EQ(
            std::vector<int>(codes.begin() + static_cast<std::ptrdiff_t>(codes_before),
                             codes.begin() + static_cast<std::ptrdiff_t>(std::min(codes.size(), codes_before + 4))),
            (std::vector<int>{XA_PROGRESS_CONNECTING, XA_PROGRESS_CONNECTED, XA_PROGRESS_REQUEST_SENT,
                              XA_PROGRESS_PREBUFFERED}));
    }
}

// Failing reconnects are tried again after a pause; one that says the
// stream is gone ends them.
TEST_F(StationConnectionTest, ReconnectsGoOnUntilTheStationPlaysOrIsGone) {
    const RadioRoute drop{.metaint = 0, .close_after = 20000};
    const RadioRoute busy{.status = 503};
    server_.SetRoutes("/flaky", {drop, busy, busy, {.metaint = 0}});
    auto source = Open(server_.Url("/flaky"));
    ReadUpTo(*source, 1 << 20);
    const Clock::time_point asked = Clock::now();
    EXPECT_TRUE(source->Continue());
    // At once, then twice after a second's pause.
    EXPECT_GE(Clock::now() - asked, 1900ms);
    EXPECT_LT(Clock::now() - asked, 10s);
    EXPECT_EQ(server_.AcceptedConnections(), 4u);
    EXPECT_EQ(ReadUpTo(*source, 10000).bytes.size(), 10000u);

    server_.SetRoutes("/ends", {drop, busy, {.status = 410}});
    auto ending = Open(server_.Url("/ends"));
    ReadUpTo(*ending, 1 << 20);
    EXPECT_FALSE(ending->Continue());
    EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_LOST, "The server ended the stream"},
                                                 {XA_CONNECTION_FAILED, "Server answered 410"}}));
}

TEST_F(StationConnectionTest, CancelEndsTheReconnectPausesAtOnce) {
    server_.SetRoutes("/down", {{.metaint = 0, .close_after = 20000}, {.status = 503}});
    auto source = Open(server_.Url("/down"));
    ReadUpTo(*source, 1 << 20);
    std::thread canceller([&] {
        std::this_thread::sleep_for(1500ms);
        source->Cancel();
    });
    const Clock::time_point asked = Clock::now();
    EXPECT_FALSE(source->Continue());
    EXPECT_LT(Clock::now() - asked, 3s);
    canceller.join();
}

// What station websites hand out leads to the stream itself.
TEST_F(StationConnectionTest, StationListsLeadToTheirFirstStreamThatPlays) {
    const std::string stream = server_.Url("/stream");
    server_.SetRoute("/missing", {.status = 404});
    const struct {
        const char* name;
        std::string body;
        std::string type;
    } cases[] = {
        {"PLS", "[playlist]\nNumberOfEntries=1\nFile1=" + stream + "\nTitle1=Test\nLength1=-1\n", "audio/x-scpls"},
        {"PLS served as text", "[playlist]\r\nFile1=" + stream + "\r\n", "text/plain"},
        {"M3U", "#EXTM3U\n#EXTINF:-1,Test\n" + stream + "\n", "audio/x-mpegurl"},
        {"bare M3U", stream + "\n", "audio/mpegurl"},
        {"relative entry", "stream\n", "audio/x-mpegurl"},
        {"XSPF",
         "<?xml version=\"1.0\"?><playlist version=\"1\"><trackList><track><location>" + stream +
             "</location></track></trackList></playlist>",
         "application/xspf+xml"},
        {"first entry missing", "[playlist]\nFile1=" + server_.Url("/missing") + "\nFile2=" + stream + "\n",
         "audio/x-scpls"},
        {"local entry passed over", "file:///dev/zero\n" + stream + "\n", "audio/x-mpegurl"},
        {"nested", server_.Url("/inner.pls") + "\n", "audio/x-mpegurl"},
    };
    Serve("/inner.pls", "[playlist]\nFile1=" + stream + "\n", "audio/x-scpls");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve("/station", c.body, c.type);
        auto source = Open(server_.Url("/station"));
        const ReadResult read = ReadUpTo(*source, 40000);
        EXPECT_EQ(read.bytes, server_.ExpectedAudio(RadioRoute{}, 40000));
        EXPECT_TRUE(recorder_->Connections().empty());
    }
}

// A list found behind a redirect: its relative entries are relative to
// where it was found, not to the address asked for.
TEST_F(StationConnectionTest, RelativeEntriesFollowTheListsRedirect) {
    server_.SetRoute("/moved.pls", {.status = 302, .location = "/lists/real.pls"});
    Serve("/lists/real.pls", "[playlist]\nFile1=tone\n", "audio/x-scpls");
    server_.SetRoute("/tone", {.status = 404});
    auto source = Open(server_.Url("/moved.pls"));
    EXPECT_EQ(ReadUpTo(*source, 20000).bytes, server_.ExpectedAudio(RadioRoute{}, 20000));
    const std::vector<std::string> requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().rfind("GET /lists/tone ", 0), 0u) << requests.back();
}

// An HLS playlist plays its segments in order; a live one is reloaded for
// the segments it adds, and a finished one ends like a file.
TEST_F(StationConnectionTest, HlsPlaylistsPlayTheirSegmentsInOrder) {
    std::string all;
    for (int i = 0; i < 6; ++i) {
        const std::string segment(9000, static_cast<char>('a' + i));
        Serve("/hls/seg" + std::to_string(i) + ".ts", segment, "video/mp2t");
        all += segment;
    }
    const auto media = [&](int first, int last, bool ended) {
        std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
        for (int i = first; i <= last; ++i) text += "#EXTINF:1.0,\nseg" + std::to_string(i) + ".ts\n";
        return text + (ended ? "#EXT-X-ENDLIST\n" : "");
    };
    Serve("/hls/vod.m3u8", media(0, 5, true), "application/vnd.apple.mpegurl");
    Serve("/hls/master.m3u8",
          "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000\nmissing.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=128000\nvod.m3u8\n"
          "#EXT-X-STREAM-INF:BANDWIDTH=5000000\nvideo.m3u8\n",
          "application/x-mpegURL");
    // Live: joined three segments from the end, then what each reload adds.
    server_.SetRoutes("/hls/live.m3u8", {{.body = media(0, 3, false), .content_type = "application/vnd.apple.mpegurl"},
                                         {.body = media(1, 4, false), .content_type = "application/vnd.apple.mpegurl"},
                                         {.body = media(2, 5, true), .content_type = "application/vnd.apple.mpegurl"}});
    const struct {
        const char* path;
        std::string bytes;
    } cases[] = {
        {"/hls/vod.m3u8", all},
        {"/hls/master.m3u8", all},
        {"/hls/live.m3u8", all.substr(9000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto source = Open(server_.Url(c.path));
        const ReadResult read = ReadUpTo(*source, 1 << 20);
        EXPECT_EQ(read.last, 0);
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), c.bytes);
        EXPECT_FALSE(source->Continue()) << "a finished list is not connected to again";
        EXPECT_TRUE(recorder_->Connections().empty());
    }
    Serve("/hls/locked.m3u8",
          "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"\n#EXTINF:1,\nseg0.ts\n",
          "application/vnd.apple.mpegurl");
    auto locked = Open(server_.Url("/hls/locked.m3u8"));
    EXPECT_TRUE(ReadUpTo(*locked, 1 << 20).bytes.empty());
    EXPECT_EQ(recorder_->Connections(),
              (Notices{{XA_CONNECTION_FAILED, "Encrypted HLS streams are not supported (SAMPLE-AES)"}}));
    Serve("/hls/local.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n",
          "application/vnd.apple.mpegurl");
    auto local = Open(server_.Url("/hls/local.m3u8"));
    EXPECT_TRUE(ReadUpTo(*local, 1 << 20).bytes.empty()) << "a local segment is never read";
}

// A segment that fails is tried again a few times within its duration, then
// left out, and said so; the list plays on with the next one.
TEST_F(StationConnectionTest, HlsSegmentThatFailsIsTriedAgainThenLeftOut) {
    std::string expected;
    for (int i = 0; i < 4; ++i) {
        const std::string segment(9000, static_cast<char>('a' + i));
        Serve("/hls/seg" + std::to_string(i) + ".ts", segment, "video/mp2t");
        if (i != 1) expected += segment;
    }
    server_.SetRoute("/hls/seg1.ts", {.status = 404});
    server_.SetRoutes("/hls/seg2.ts",
                      {{.status = 503}, {.body = std::string(9000, 'c'), .content_type = "video/mp2t"}});
    std::string list = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n";
    for (int i = 0; i < 4; ++i) list += "#EXTINF:1.0,\nseg" + std::to_string(i) + ".ts\n";
    Serve("/hls/holes.m3u8", list + "#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl");

    auto source = Open(server_.Url("/hls/holes.m3u8"));
    const ReadResult read = ReadUpTo(*source, 1 << 20);
    EXPECT_EQ(read.last, 0) << "the list ends as a finished one does";
    EXPECT_TRUE(std::string(read.bytes.begin(), read.bytes.end()) == expected)
        << read.bytes.size() << " bytes, " << expected.size() << " expected";
    EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_SKIPPED, "Server answered 404"}}));
    const std::vector<std::string> requests = server_.Requests();
    const auto count = [&](const std::string& path) {
        return std::count_if(requests.begin(), requests.end(),
                             [&](const std::string& r) { return r.rfind("GET " + path + " ", 0) == 0; });
    };
    EXPECT_EQ(count("/hls/seg1.ts"), 3) << "a bounded number of tries";
    EXPECT_EQ(count("/hls/seg2.ts"), 2) << "a passing fault costs no sound";
}

// Lists that would be followed without end, and a live list that stops
// moving, end the stream with a reason.
TEST_F(StationConnectionTest, HlsListsThatGoNowhereEndWithAReason) {
    Serve("/hls/seg0.ts", std::string(9000, 'a'), "video/mp2t");
    Serve("/hls/self.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nself.m3u8\n",
          "application/vnd.apple.mpegurl");
    Serve("/hls/selfmaster.m3u8", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000\nselfmaster.m3u8\n",
          "application/vnd.apple.mpegurl");
    Serve("/hls/stuck.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nseg0.ts\n",
          "application/vnd.apple.mpegurl");
    const struct {
        const char* path;
        std::string reason;
        size_t bytes;
    } cases[] = {
        {"/hls/self.m3u8", "The playlist lists itself", 0},
        {"/hls/selfmaster.m3u8", "Playlists nested too deeply", 0},
        // Three target durations, longer than the stall timeout here.
        {"/hls/stuck.m3u8", "No new segment for 3 s", 9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto source = Open(server_.Url(c.path), kQuickStall);
        const ReadResult read = ReadUpTo(*source, 1 << 20);
        EXPECT_FALSE(read.timed_out);
        EXPECT_EQ(read.last, -1);
        EXPECT_EQ(read.bytes.size(), c.bytes);
        EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_FAILED, c.reason}}));
        EXPECT_FALSE(source->Continue());
    }
}

// Whatever a live list says its target duration is, its reloads come at a
// sane pace: an empty live list is reloaded every half of the default.
TEST_F(StationConnectionTest, HlsReloadsArePacedWhateverTheTargetDuration) {
    const std::vector<std::string> written = {"nan", "inf", "0", "-1", "1e9", ""};
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<xa::ByteSource>> sources;
    for (size_t i = 0; i < written.size(); ++i) {
        paths.push_back("/hls/bad" + std::to_string(i) + ".m3u8");
        Serve(paths.back(), "#EXTM3U\n#EXT-X-TARGETDURATION:" + written[i] + "\n#EXT-X-MEDIA-SEQUENCE:1\n",
              "application/vnd.apple.mpegurl");
        sources.push_back(Open(server_.Url(paths.back())));
    }
    // When each list was asked for the first and the second time.
    std::vector<std::vector<Clock::time_point>> asked(paths.size());
    const Clock::time_point deadline = Clock::now() + kPatience;
    const auto done = [&] {
        return std::all_of(asked.begin(), asked.end(), [](const auto& times) { return times.size() >= 2; });
    };
    while (!done() && Clock::now() < deadline) {
        const std::vector<std::string> requests = server_.Requests();
        for (size_t i = 0; i < paths.size(); ++i) {
            const auto count = size_t(std::count_if(requests.begin(), requests.end(), [&](const std::string& r) {
                return r.rfind("GET " + paths[i] + " ", 0) == 0;
            }));
            while (asked[i].size() < count) asked[i].push_back(Clock::now());
        }
        std::this_thread::sleep_for(10ms);
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE("EXT-X-TARGETDURATION:" + written[i]);
        ASSERT_GE(asked[i].size(), 2u) << "a live list is reloaded";
        const auto gap = asked[i][1] - asked[i][0];
        EXPECT_GE(gap, std::chrono::duration<double>(xa::kHlsDefaultTarget / 2) - 100ms);
        EXPECT_LT(gap, std::chrono::duration<double>(xa::kHlsDefaultTarget));
    }
}

// Station lists that point back at themselves cost a bounded number of
// fetches, then say why nothing plays.
TEST_F(StationConnectionTest, StationListsThatPointAtThemselvesCostABoundedNumberOfFetches) {
    std::string list = "[playlist]\nNumberOfEntries=100\n";
    for (int i = 1; i <= 100; ++i) list += "File" + std::to_string(i) + "=" + server_.Url("/fan.pls") + "\n";
    Serve("/fan.pls", list, "audio/x-scpls");
    auto source = Open(server_.Url("/fan.pls"));
    const ReadResult read = ReadUpTo(*source, 1 << 20);
    EXPECT_FALSE(read.timed_out);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_FAILED, "Too many addresses in the playlists"}}));
    EXPECT_LE(server_.Requests().size(), 64u);
}

}  // namespace
