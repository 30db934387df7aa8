// The HTTP/ICY source against a real server on 127.0.0.1.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "generated_mp3.h"
#include "http/http_source.h"
#include "radio_server.h"
#include "source_recorder.h"
#include "test_ports.h"
#include "xaudio.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using radio_test::RadioRoute;
using namespace source_test;

// Skips names that begin with a dot, which covers "." and "..". For /proc/self/fd the count
// includes the handle opened here; it does so every time, so two counts can still be compared. A
// folder that cannot be opened counts as 0.
size_t CountEntries(const char* folder) {
    size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// Gives each test its own server and recorder. Sources hold a pointer to the recorder; as locals
// of the test body they are gone before these members are destroyed.
class HttpSourceTest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes gtest skip the test body, so no test runs against a server
    // without audio.
    void SetUp() override {
        ASSERT_FALSE(GeneratedMp3().empty()) << "ffmpeg could not make the test MP3";
        server_.SetAudio(GeneratedMp3());
        server_.Start();
    }

    std::unique_ptr<xa::ByteSource> Open(const std::string& path,
                                         const xa::HttpTimeouts& timeouts = xa::HttpTimeouts{}) {
        return xa::OpenHttpSource(server_.Url(path), &recorder_, timeouts);
    }

    radio_test::RadioServer server_;
    Recorder recorder_;
};

// The simplest stream, with no metadata in it: what the reader gets must be byte for byte what the
// server sent, and the end must be a proper end and not a failure.
TEST_F(HttpSourceTest, PlainStreamGivesExactlyTheServedBytesThenEnds) {
    const RadioRoute route{.metaint = 0, .close_after = 400000};
    server_.SetRoute("/plain", route);
    auto source = Open("/plain");
    // A live stream has no known length and no way back, not even to its start.
    EXPECT_FALSE(source->Seek(0));
    EXPECT_EQ(source->Size(), -1);
    EXPECT_TRUE(source->IsLive());

    // With no limit on the bytes, reading goes on until the source says stop: last is then 0 for a
    // proper end and -1 for a failure.
    const ReadResult result = ReadUpTo(*source, SIZE_MAX);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.last, 0);
    EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, 400000)) << result.bytes.size() << " bytes";
    uint8_t byte;
    EXPECT_EQ(source->Read(&byte, 1), 0) << "the end stays the end";
    ASSERT_FALSE(recorder_.Codes().empty());
    EXPECT_EQ(recorder_.Codes().back(), XA_PROGRESS_END_OF_STREAM);
    EXPECT_TRUE(recorder_.Sets().empty()) << "a stream without ICY headers has no properties";

    // One request is enough, and it must ask for metadata by itself, since a station sends titles
    // only to clients that do.
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("GET /plain HTTP/1.1\r\n"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nIcy-MetaData: 1\r\n"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Corvanel/1.0\r\n"), std::string::npos) << requests[0];
}

// Follows two title changes while reading, then checks that the metadata blocks left no gap and no
// stray byte in the audio.
TEST_F(HttpSourceTest, MetadataIsTakenOutAndEveryTitleChangeIsReported) {
    const RadioRoute route{.headers = {{"icy-name", "Caf\xe9 FM"},
                                       {"icy-genre", "Jazz"},
                                       {"icy-url", "http://example.org/"},
                                       {"icy-br", "128"},
                                       {"icy-description", "Only tests"},
                                       {"icy-notice1", "not shown"}},
                           .metaint = 1000,
                           .bytes_per_second = 1000000,
                           .close_after = 8 << 20};
    // At a million bytes a second the 8 MiB last over eight seconds, which leaves time to change
    // the title before the stream ends.
    server_.SetRoute("/icy", route);
    // The apostrophe inside the title must not be taken for the closing quote of the metadata
    // field, and the single byte E9 (Latin-1) must come out as the UTF-8 pair C3 A9.
    server_.SetTitle("Guns N' Roses - Caf\xe9");
    auto source = Open("/icy");

    // The names and the order are the source's own and not those in which the server sends the
    // headers; icy-notice1 is left out.
    const xa::Properties headers = {{"Station", "Caf\xc3\xa9 FM"},
                                    {"Description", "Only tests"},
                                    {"Genre", "Jazz"},
                                    {"Bitrate", "128"},
                                    {"URL", "http://example.org/"}};
    xa::Properties first = headers;
    first.emplace_back("Title", "Guns N' Roses - Caf\xc3\xa9");
    xa::Properties second = headers;
    second.emplace_back("Title", "Second - Song");

    std::vector<uint8_t> bytes;
    // Keep reading until the title reaches us, then change it.
    const std::pair<std::string, xa::Properties> steps[] = {{"Second - Song", first}, {"", second}};
    for (const auto& [title, wanted] : steps) {
        while (!recorder_.HasSet(wanted)) {
            const ReadResult chunk = ReadUpTo(*source, 20000);
            ASSERT_FALSE(chunk.timed_out);
            ASSERT_EQ(chunk.last, 1) << "stream ended before the title came";
            bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
        }
        if (!title.empty()) server_.SetTitle(title);
    }
    // Compared over the whole of what was read, from the first byte on, so a block cut one byte
    // too long or too short would shift all that follows.
    EXPECT_TRUE(bytes == server_.ExpectedAudio(route, bytes.size())) << "audio differs in " << bytes.size();
    const auto sets = recorder_.Sets();
    ASSERT_GE(sets.size(), 3u);
    EXPECT_EQ(sets[0], headers) << "the headers are reported before any title";
    EXPECT_EQ(sets[1], first);
    EXPECT_EQ(sets[2], second);
}

// The order of the codes is fixed up to the first buffer-full mark; after that it depends on how
// reader and network race, so only the rules between the codes are checked.
TEST_F(HttpSourceTest, ProgressRunsFromConnectingToBufferFullToEndOfStream) {
    const RadioRoute route{.metaint = 0, .close_after = 3 << 20};
    server_.SetRoute("/full", route);
    auto source = Open("/full");
    // Nothing is read yet: the buffer is full once enough has come in.
    ASSERT_TRUE(recorder_.WaitForCode(XA_PROGRESS_BUFFER_FULL));
    // Written as numbers and not by name, so a renumbered constant would fail here too.
    EXPECT_EQ(recorder_.Codes(), (std::vector<int>{16, 17, 18, 21, 22}));

    const ReadResult result = ReadUpTo(*source, SIZE_MAX);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.last, 0);
    EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, 3 << 20)) << result.bytes.size() << " bytes";
    const std::vector<int> codes = recorder_.Codes();
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(codes.back(), XA_PROGRESS_END_OF_STREAM);
    // Between, only underflows, each followed by a recovery, and buffer-full marks.
    bool underflow = false;
    // The first five codes were checked above and the last one is the end of the stream, so the
    // loop covers only what lies between.
    for (size_t i = 5; i + 1 < codes.size(); ++i) {
        EXPECT_TRUE(codes[i] == 19 || codes[i] == 20 || codes[i] == 22) << "code " << codes[i] << " at " << i;
        if (codes[i] == 19) {
            EXPECT_FALSE(underflow) << "two underflows without a recovery";
        }
        if (codes[i] == 20) {
            EXPECT_TRUE(underflow) << "a recovery without an underflow";
        }
        // A buffer-full code leaves the state alone; only 19 opens an underflow and only 20 closes
        // it.
        if (codes[i] == 19 || codes[i] == 20) underflow = codes[i] == 19;
    }
}

// A live station sends at playback speed and never fills the ring: "full"
// means that steady delivery went on for a while after the prebuffer.
TEST_F(HttpSourceTest, BufferIsFullOnceDeliveryWentOnAfterThePrebufferWithoutTheRingFilling) {
    struct Case {
        size_t sent;  // audio bytes before the station falls silent
        bool full;
    };
    // Playback starts at 8 KiB and the steady part is 16 KiB, with chunks of
    // up to 16 KiB: 20000 bytes can never be enough, 100000 always are, and
    // both are far below the ring's 160 KiB.
    for (const Case c : {Case{20000, false}, Case{100000, true}}) {
        SCOPED_TRACE(c.sent);
        const std::string path = "/silent/" + std::to_string(c.sent);
        // The station sends this much and then keeps the connection open in silence, so no end of
        // stream can come to the aid of either case.
        const RadioRoute route{.metaint = 0, .stall_after = c.sent};
        server_.SetRoute(path, route);
        Recorder recorder;
        // The stall limit of 1 s is what ends the stream; the 60 s for connecting play no part.
        auto source = xa::OpenHttpSource(server_.Url(path), &recorder, {60s, 1s});
        // Waits before reading anything, so the mark has to come from delivery alone and not from
        // what a reader does.
        if (c.full) {
            ASSERT_TRUE(recorder.WaitForCode(XA_PROGRESS_BUFFER_FULL));
        }
        const ReadResult result = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.last, -1) << "the silence ends the stream";
        EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, c.sent)) << result.bytes.size() << " bytes";
        const std::vector<int> codes = recorder.Codes();
        std::vector<int> start{16, 17, 18, 21};
        if (c.full) start.push_back(22);
        ASSERT_GE(codes.size(), start.size()) << ::testing::PrintToString(codes);
        // Only the beginning is compared, since the silence may add further codes, such as an
        // underflow, while the reader empties the ring.
        EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + start.size()), start);
        // Playback start and steady part together need 8 + 16 KiB, that is 24576 bytes. 20000 fall
        // short of that, so the mark must not appear anywhere in the list.
        if (!c.full) {
            EXPECT_EQ(std::count(codes.begin(), codes.end(), XA_PROGRESS_BUFFER_FULL), 0)
                << ::testing::PrintToString(codes);
        }
    }
}

// Covers three situations in turn: an empty ring without a complaint from the sound, a dry sound
// over an empty ring, and a dry sound over a full one. Only the second may be reported as an
// underflow.
TEST_F(HttpSourceTest, SoundRunningDryHoldsTheBytesBackUntilTheBufferRefilled) {
    const RadioRoute route{.metaint = 0, .bytes_per_second = 200000};
    server_.SetRoute("/slow", route);
    auto source = Open("/slow");
    ASSERT_TRUE(recorder_.WaitForCode(XA_PROGRESS_BUFFER_FULL));
    const auto count = [&](int code) {
        const std::vector<int> codes = recorder_.Codes();
        return std::count(codes.begin(), codes.end(), code);
    };
    // Reading faster than the station empties the ring: what was taken may
    // still be playing, so that alone is no underflow.
    ReadResult read = ReadUpTo(*source, 300000);
    ASSERT_FALSE(read.timed_out);
    std::vector<uint8_t> bytes = read.bytes;
    EXPECT_EQ(count(XA_PROGRESS_UNDERFLOW), 0) << ::testing::PrintToString(recorder_.Codes());

    // The sound ran dry: the underflow is reported at once, and the next
    // bytes come only after the recovery.
    source->Rebuffer();
    ASSERT_TRUE(recorder_.WaitForCode(XA_PROGRESS_UNDERFLOW));
    // A single byte is enough: Read has to block until the buffer has refilled, so by the time it
    // returns the recovery must already be recorded.
    read = ReadUpTo(*source, 1);
    ASSERT_FALSE(read.timed_out);
    EXPECT_EQ(count(XA_PROGRESS_RECOVERED), 1) << "a byte was handed out before the recovery";
    bytes.insert(bytes.end(), read.bytes.begin(), read.bytes.end());
    // Left alone, the buffer fills up again and says so again.
    ASSERT_TRUE(recorder_.WaitForCodes([](const std::vector<int>& codes) {
        return std::count(codes.begin(), codes.end(), XA_PROGRESS_BUFFER_FULL) == 2;
    })) << ::testing::PrintToString(recorder_.Codes());

    // With that cushion in the ring the network did not fall behind: a dry
    // sound (a busy machine) does not hold the bytes back.
    source->Rebuffer();
    read = ReadUpTo(*source, 300000);
    ASSERT_FALSE(read.timed_out);
    bytes.insert(bytes.end(), read.bytes.begin(), read.bytes.end());
    // The three reads joined together must be the stream without a gap, so holding bytes back
    // neither loses nor repeats any.
    EXPECT_TRUE(bytes == server_.ExpectedAudio(route, bytes.size()));
    const std::vector<int> codes = recorder_.Codes();
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 8), (std::vector<int>{16, 17, 18, 21, 22, 19, 20, 22}));
    // The second Rebuffer must have added no code at all: the three after the start belong to the
    // first one.
    EXPECT_EQ(codes.size(), 8u) << ::testing::PrintToString(codes);
}

// An error answer ends the source after the request: no byte of the reply's body reaches the
// reader, no properties are reported and no prebuffering begins.
TEST_F(HttpSourceTest, AnswersOtherThanSuccessFail) {
    for (const int status : {304, 400, 403, 404, 500, 503}) {
        SCOPED_TRACE(status);
        const std::string path = "/status/" + std::to_string(status);
        server_.SetRoute(path, {.status = status});
        Recorder recorder;
        auto source = xa::OpenHttpSource(server_.Url(path), &recorder);
        const ReadResult result = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.last, -1);
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_EQ(recorder.Codes(), (std::vector<int>{16, 17, 18}));
        EXPECT_TRUE(recorder.Sets().empty());
    }
}

TEST_F(HttpSourceTest, RefusedConnectionFailsWithoutWaitingForTheTimeout) {
    auto source = xa::OpenHttpSource("http://127.0.0.1:" + std::to_string(radio_test::RefusingPort()) + "/", &recorder_,
                                     kLongTimeouts);
    const ReadResult result = ReadUpTo(*source, SIZE_MAX, 30s);
    // The 30 s allowed for reading are shorter than the connect timeout, so a source that sat the
    // timeout out would show up as timed_out.
    EXPECT_FALSE(result.timed_out) << "a refusal must not wait for the 60 s connect timeout";
    EXPECT_EQ(result.last, -1);
    EXPECT_EQ(recorder_.Codes(), (std::vector<int>{XA_PROGRESS_CONNECTING}));
}

// Of the two limits only the connect one is short, so an end within the reader's patience can only
// come from it. The lower bound on the time rules out a connect that was simply refused.
TEST_F(HttpSourceTest, UnansweredConnectFailsAfterTheConnectTimeout) {
    radio_test::UnansweredPort port;
    const auto start = Clock::now();
    auto source = xa::OpenHttpSource("http://127.0.0.1:" + std::to_string(port.Port()) + "/", &recorder_,
                                     {.connect = 1s, .stall = 60s});
    const ReadResult result = ReadUpTo(*source, SIZE_MAX);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.last, -1);
    EXPECT_GE(Clock::now() - start, 1s) << "failed before the connect timeout: not a hanging connect";
    EXPECT_EQ(recorder_.Codes(), (std::vector<int>{XA_PROGRESS_CONNECTING}));
}

TEST_F(HttpSourceTest, RedirectsAreFollowedUpToFive) {
    const RadioRoute final_route{.headers = {{"icy-name", "Final"}}, .metaint = 0, .close_after = 100000};
    server_.SetRoute("/hop0", final_route);
    // Each hop points to the one below it, so /hop5 needs five redirects and /hop6 six. Odd hops
    // answer 302 and even ones 301, which covers both codes along one chain.
    for (int hop = 1; hop <= 6; ++hop) {
        server_.SetRoute("/hop" + std::to_string(hop),
                         {.status = hop % 2 ? 302 : 301, .location = "/hop" + std::to_string(hop - 1)});
    }
    // Points to itself, so only the limit on redirects can end it.
    server_.SetRoute("/loop", {.status = 302, .location = "/loop"});
    // Has a full address in its Location, where the hops give only a path.
    server_.SetRoute("/absolute", {.status = 307, .location = server_.Url("/hop0")});

    struct Case {
        std::string path;
        bool plays;
    };
    for (const auto& [path, plays] :
         std::vector<Case>{{"/hop1", true}, {"/hop5", true}, {"/absolute", true}, {"/hop6", false}, {"/loop", false}}) {
        SCOPED_TRACE(path);
        Recorder recorder;
        auto source = xa::OpenHttpSource(server_.Url(path), &recorder);
        const ReadResult result = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(result.timed_out);
        if (plays) {
            EXPECT_EQ(result.last, 0);
            EXPECT_TRUE(result.bytes == server_.ExpectedAudio(final_route, 100000));
            // Exactly one set of properties: the redirect answers on the way must not produce any.
            EXPECT_EQ(recorder.Sets(), (std::vector<xa::Properties>{{{"Station", "Final"}}}));
        } else {
            EXPECT_EQ(result.last, -1);
            EXPECT_TRUE(result.bytes.empty());
            EXPECT_TRUE(recorder.Sets().empty());
        }
    }
}

TEST_F(HttpSourceTest, OnlyHttpAddressesAreFetchedAlsoAfterRedirects) {
    // The address names the test server's own port, so an attempt to speak FTP would be seen as
    // one more accepted connection.
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/";
    server_.SetRoute("/to-ftp", {.status = 302, .location = ftp});
    server_.SetRoute("/to-file", {.status = 302, .location = "file:///etc/hostname"});
    struct Case {
        std::string url;
        size_t connections;  // what the server accepts: none for the address itself, one for a redirect
    };
    for (const auto& [url, connections] : std::vector<Case>{{"file:///etc/hostname", 0},
                                                            {ftp, 0},
                                                            {"127.0.0.1:" + std::to_string(server_.Port()), 0},
                                                            {"", 0},
                                                            {server_.Url("/to-ftp"), 1},
                                                            {server_.Url("/to-file"), 1}}) {
        SCOPED_TRACE(url);
        // The server's count runs on through all cases, so each one compares against the value
        // before it.
        const size_t before = server_.AcceptedConnections();
        Recorder recorder;
        auto source = xa::OpenHttpSource(url, &recorder);
        const ReadResult result = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.last, -1);
        EXPECT_TRUE(result.bytes.empty());
        // A redirect costs the one connection that delivered it; a second would mean that the
        // forbidden target had been tried. For file addresses the empty result above shows that
        // nothing was read from disk.
        EXPECT_EQ(server_.AcceptedConnections() - before, connections);
    }
}

// Each value must count as no interval at all. If "12abc" were read as 12, bytes of audio would be
// taken for metadata and the comparison would fail.
TEST_F(HttpSourceTest, BogusMetaintMeansNoMetadata) {
    server_.SetTitle("never parsed");
    for (const std::string value : {"0", "-5", "abc", "12abc", "", "99999999999999999999999", "2000000"}) {
        SCOPED_TRACE("icy-metaint: " + value);
        // Longer than 2000000, the largest plain number in the list, so accepting that value would
        // also damage the audio within the test.
        const RadioRoute route{.metaint_header = value, .close_after = 2500000};
        server_.SetRoute("/bogus", route);
        Recorder recorder;
        auto source = xa::OpenHttpSource(server_.Url("/bogus"), &recorder);
        const ReadResult result = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.last, 0);
        EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, 2500000)) << "every byte is audio";
        EXPECT_TRUE(recorder.Sets().empty());
    }
}

TEST_F(HttpSourceTest, LargestMetadataBlocksAreTakenOutWhole) {
    // Title and frame fill the 4080-byte block exactly: no padding, no room.
    const std::string title(255 * 16 - std::string("StreamTitle='';").size(), 'x');
    server_.SetTitle(title);
    const RadioRoute route{.metaint = 700, .max_size_metadata = true, .close_after = 500000};
    server_.SetRoute("/big", route);
    auto source = Open("/big");
    const ReadResult result = ReadUpTo(*source, SIZE_MAX);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.last, 0);
    EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, 500000));
    // The 500000 bytes span 714 intervals of 700, yet an unchanged title is reported just once.
    EXPECT_EQ(recorder_.Sets(), (std::vector<xa::Properties>{{{"Title", title}}}));
}

// Old servers answer with "ICY" where HTTP has its version, and the source must take that as a
// success, headers included.
TEST_F(HttpSourceTest, OldIcyStatusLineIsAccepted) {
    const RadioRoute route{
        .status_line = "ICY 200 OK", .headers = {{"icy-name", "Old Server"}}, .metaint = 2000, .close_after = 200000};
    server_.SetRoute("/old", route);
    // Two fields in one block: both must end up in the same report, behind the headers that were
    // reported first.
    server_.SetMetadata("StreamTitle='Old - Times';StreamUrl='http://example.org/old';");
    auto source = Open("/old");
    const ReadResult result = ReadUpTo(*source, SIZE_MAX);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.last, 0);
    EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, 200000));
    EXPECT_EQ(recorder_.Sets(),
              (std::vector<xa::Properties>{
                  {{"Station", "Old Server"}},
                  {{"Station", "Old Server"}, {"Title", "Old - Times"}, {"Stream URL", "http://example.org/old"}}}));
}

TEST_F(HttpSourceTest, SlowFirstByteStillPlays) {
    // A delay of 2.5 s is within the default timeouts and must only postpone the start.
    const RadioRoute route{.metaint = 0, .first_byte_delay = 2500ms, .close_after = 100000};
    server_.SetRoute("/late", route);
    auto source = Open("/late");
    const ReadResult result = ReadUpTo(*source, SIZE_MAX);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.last, 0);
    EXPECT_TRUE(result.bytes == server_.ExpectedAudio(route, 100000));
}

// Silence in the middle of the audio and silence before the headers must end alike: as a failure
// after the stall limit, with no end-of-stream code.
TEST_F(HttpSourceTest, SilentServerFailsAfterTheStallTimeout) {
    server_.SetRoute("/stall", {.metaint = 0, .stall_after = 60000});
    server_.SetRoute("/mute", {.first_byte_delay = 120s});
    // The second value is how many bytes must still reach the reader: all 60000 that came before
    // the silence, or none if the server never answered.
    for (const auto& [path, served] : std::vector<std::pair<std::string, size_t>>{{"/stall", 60000}, {"/mute", 0}}) {
        SCOPED_TRACE(path);
        Recorder recorder;
        auto source = xa::OpenHttpSource(server_.Url(path), &recorder, {.connect = 5s, .stall = 2s});
        const auto start = Clock::now();
        const ReadResult result = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.last, -1);
        EXPECT_GE(Clock::now() - start, 2s);
        EXPECT_EQ(result.bytes.size(), served) << "what came before the stall is kept";
        const std::vector<int> codes = recorder.Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), XA_PROGRESS_END_OF_STREAM), 0);
    }
}

TEST_F(HttpSourceTest, StalledStreamEndsWithTheDefaultTimeouts) {
    server_.SetRoute("/stall", {.metaint = 0, .stall_after = 60000});
    auto source = Open("/stall");
    // Uses the source's own default limits, which therefore have to end the stream before these 60
    // s run out.
    const ReadResult result = ReadUpTo(*source, SIZE_MAX, 60s);
    EXPECT_FALSE(result.timed_out) << "a stalled stream must not hang the reader";
    EXPECT_EQ(result.last, -1);
    EXPECT_EQ(result.bytes.size(), 60000u);
}

// Cancels from another thread once `ready` holds, while this thread is
// blocked in Read; the read and the destruction must end at once.
void ExpectPromptCancel(std::unique_ptr<xa::ByteSource> source, const std::function<bool()>& ready) {
    // Starts at 1, a value the loop below cannot store since it ends only at 0 or less. The -1
    // expected later must therefore come from Read.
    std::atomic<int64_t> last{1};
    std::thread reader([&] {
        uint8_t buffer[4096];
        int64_t got;
        while ((got = source->Read(buffer, sizeof(buffer))) > 0) {
        }
        last = got;
    });
    // Kept for later and not asserted on the spot: returning now would destroy a thread that is
    // still running, which ends the whole program.
    const bool was_ready = ready();
    const auto start = Clock::now();
    source->Cancel();
    // Joined before the source is destroyed, because the reader is still using it. Both steps fall
    // within the measured time.
    reader.join();
    source.reset();
    const auto took = Clock::now() - start;
    EXPECT_TRUE(was_ready);
    // Cancel must look like a failure to the reader, not like the proper end of the stream, which
    // would be 0.
    EXPECT_EQ(last, -1);
    // The source's own timeouts are 60 s: anything near them means Cancel was not heard.
    EXPECT_LT(took, 5s);
}

TEST_F(HttpSourceTest, CancelEndsAConnectAtOnce) {
    radio_test::UnansweredPort port;
    ExpectPromptCancel(
        xa::OpenHttpSource("http://127.0.0.1:" + std::to_string(port.Port()) + "/", &recorder_, kLongTimeouts),
        [&] { return recorder_.WaitForCode(XA_PROGRESS_CONNECTING); });
    // Cancelled while still connecting, so no later code may follow.
    EXPECT_EQ(recorder_.Codes(), (std::vector<int>{XA_PROGRESS_CONNECTING}));
}

TEST_F(HttpSourceTest, CancelEndsTheWaitForHeadersAtOnce) {
    // The server takes the request and then says nothing for two minutes, far longer than the test
    // may last.
    server_.SetRoute("/mute", {.first_byte_delay = 120s});
    ExpectPromptCancel(Open("/mute", kLongTimeouts), [&] { return recorder_.WaitForCode(XA_PROGRESS_REQUEST_SENT); });
}

TEST_F(HttpSourceTest, CancelEndsABlockedReadAtOnce) {
    // 40000 bytes are enough to start playback; once the reader has taken them, its next Read
    // blocks on the silent connection.
    server_.SetRoute("/stall", {.metaint = 0, .stall_after = 40000});
    ExpectPromptCancel(Open("/stall", kLongTimeouts), [&] { return recorder_.WaitForCode(XA_PROGRESS_PREBUFFERED); });
}

// Nobody reads here, so the source has to hold the transfer back once its buffer is full. It is
// then destroyed without a call to Cancel: the destructor alone must stop the work.
TEST_F(HttpSourceTest, CancelEndsAPausedTransferAtOnce) {
    server_.SetRoute("/full", {.metaint = 0});
    auto source = Open("/full", kLongTimeouts);
    ASSERT_TRUE(recorder_.WaitForCode(XA_PROGRESS_BUFFER_FULL));
    const auto start = Clock::now();
    source.reset();
    EXPECT_LT(Clock::now() - start, 5s);
}

// Ends 50 sources in different stages of their life and then compares the process's threads and
// open files with the counts from before.
TEST_F(HttpSourceTest, ManySourcesLeaveNoThreadsOrSocketsBehind) {
    server_.SetRoute("/short", {.metaint = 0, .close_after = 50000});
    const auto counts = [] { return std::pair{CountEntries("/proc/self/task"), CountEntries("/proc/self/fd")}; };
    // The first source initialises libcurl once for the process.
    ASSERT_EQ(ReadUpTo(*Open("/short"), SIZE_MAX).last, 0);
    // Waits until the server has no connection left and, if given, the counts are as wanted.
    const auto settled = [&](std::optional<std::pair<size_t, size_t>> wanted) {
        // The wait has an end, so a leak shows as differing counts in the final check and not as a
        // test that hangs.
        const auto until = Clock::now() + kPatience;
        while (Clock::now() < until && (server_.ActiveConnections() > 0 || (wanted && counts() != *wanted))) {
            std::this_thread::sleep_for(20ms);
        }
        return counts();
    };
    // Taken only after one complete source, so that whatever is set up once per process is already
    // included.
    const auto baseline = settled(std::nullopt);

    for (int i = 0; i < 50; ++i) {
        Recorder recorder;
        // Odd runs use the stream of 50000 bytes and even ones the default route. With the five
        // stages below this makes ten combinations, each of them run five times.
        auto source = xa::OpenHttpSource(server_.Url(i % 2 ? "/short" : "/"), &recorder);
        switch (i % 5) {
        case 0: break;  // cancelled while starting
        case 1: ASSERT_TRUE(recorder.WaitForCode(XA_PROGRESS_REQUEST_SENT)); break;
        case 2: ASSERT_EQ(ReadUpTo(*source, 10000).bytes.size(), 10000u); break;
        // Nothing is read in this case. The short stream can still end, as its 50000 bytes fit
        // into the ring, while the other route gets as far as a full buffer.
        case 3: ASSERT_TRUE(recorder.WaitForCode(i % 2 ? XA_PROGRESS_END_OF_STREAM : XA_PROGRESS_BUFFER_FULL)); break;
        case 4: ASSERT_FALSE(ReadUpTo(*source, 200000).bytes.empty()); break;
        }
        // Called in every stage, even after the stream has ended by itself; the destruction
        // follows right after.
        source->Cancel();
    }
    EXPECT_EQ(settled(baseline), baseline) << "threads and open files before and after 50 sources";
}

}  // namespace
