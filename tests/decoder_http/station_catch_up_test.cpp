// A reader that takes no bytes for a while (the sound paused, the process
// stopped) and then plays on at the stream's pace: a station whose server
// sent on meanwhile is joined anew, at live, instead of being played that
// far behind for good; a short gap plays on from where it was, and a file
// over HTTP is read whole however long the gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "generated_mp3.h"
#include "http/http_source.h"
#include "radio_server.h"
#include "source_recorder.h"
#include "xaudio.h"

namespace {

using namespace std::chrono_literals;
using namespace source_test;
using Clock = std::chrono::steady_clock;
using radio_test::RadioRoute;

// 128 kbps.
constexpr size_t kBytesPerSecond = 16000;
// A gap this long counts as falling behind here, so that the stalls are short.
constexpr xa::HttpTimeouts kQuickCatchUp{5s, 60s, 1s};

// Reads for `span` at most the stream's pace, as a player takes it (with a
// fifo's worth ahead), going on with the next connection when one go ends,
// as the player does.
std::vector<uint8_t> ReadAtPace(xa::ByteSource& source, Clock::duration span) {
    std::vector<uint8_t> bytes;
    const Clock::time_point start = Clock::now();
    uint8_t buffer[4096];
    while (Clock::now() - start < span) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto allowed =
            static_cast<int64_t>(elapsed * kBytesPerSecond) + 8192 - static_cast<int64_t>(bytes.size());
        if (allowed <= 0) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        const int64_t got = source.Read(buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(allowed)));
        if (got <= 0) {
            if (!source.Continue()) break;
            continue;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

// How long ago the server was due to send the last whole clock record read.
std::optional<Clock::duration> Behind(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 16) return std::nullopt;
    // A marker here has its whole record after it.
    const auto last = bytes.end() - 8;
    const auto marker =
        std::find_end(bytes.begin(), last, std::begin(radio_test::kClockMarker), std::end(radio_test::kClockMarker));
    if (marker == last) return std::nullopt;
    uint64_t micros = 0;
    for (int i = 7; i >= 0; --i) micros = micros << 8 | marker[8 + i];
    return Clock::now() - Clock::time_point(std::chrono::microseconds(micros));
}

class StationCatchUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GeneratedMp3().empty());
        server_.SetAudio(GeneratedMp3());
        server_.SetRoute("/clock", {.metaint = 0, .bytes_per_second = kBytesPerSecond, .clock = true});
        server_.Start();
    }

    radio_test::RadioServer server_;
    Recorder recorder_;
};

TEST_F(StationCatchUpTest, StationThatFellBehindIsJoinedAgainAtLive) {
    const struct {
        Clock::duration gap;
        size_t connections;
        Clock::duration at_most_behind;
    } cases[] = {
        // Longer than the reader may fall behind: the new connection is
        // played half a second (the prebuffer) behind the send.
        {4s, 2, 1500ms},
        // Shorter: played on, as late as the gap made it.
        {500ms, 1, 2s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::chrono::duration<double>(c.gap).count());
        const size_t before = server_.AcceptedConnections();
        auto source = xa::OpenHttpSource(server_.Url("/clock"), &recorder_, kQuickCatchUp);
        const std::vector<uint8_t> start = ReadAtPace(*source, 2s);
        const std::optional<Clock::duration> at_start = Behind(start);
        ASSERT_TRUE(at_start);
        EXPECT_LT(*at_start, 1500ms);
        std::this_thread::sleep_for(c.gap);  // the reader takes nothing
        const std::optional<Clock::duration> after = Behind(ReadAtPace(*source, 3s));
        ASSERT_TRUE(after);
        EXPECT_LT(*after, c.at_most_behind) << std::chrono::duration<double>(*after).count() << " s behind";
        EXPECT_EQ(server_.AcceptedConnections() - before, c.connections);
        EXPECT_TRUE(recorder_.Connections().empty()) << "catching up is not a lost connection";
    }
}

// A live HLS list is joined anew as well, three segments from its end as
// it is now: what was buffered of its old segments is dropped.
TEST_F(StationCatchUpTest, LiveHlsThatFellBehindIsJoinedAgainAtItsEnd) {
    // More than the ring holds, so that the old segments are still coming.
    const auto segment = [](int i) { return std::string(80000, static_cast<char>('a' + i % 26)); };
    const auto list = [](int first) {
        std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
        for (int i = first; i < first + 4; ++i) text += "#EXTINF:1.0,\nseg" + std::to_string(i) + ".ts\n";
        return text;
    };
    for (int i = 0; i < 14; ++i)
        server_.SetRoute("/live/seg" + std::to_string(i) + ".ts", {.body = segment(i), .content_type = "video/mp2t"});
    server_.SetRoute("/live/index.m3u8", {.body = list(0), .content_type = "application/vnd.apple.mpegurl"});
    // The new list stops moving: it ends, after three target durations, as
    // a stuck one does.
    auto source =
        xa::OpenHttpSource(server_.Url("/live/index.m3u8"), &recorder_, xa::HttpTimeouts{5s, 2s, kQuickCatchUp.behind});
    const std::vector<uint8_t> start = ReadAtPace(*source, 1s);
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.front(), 'b') << "joined three segments from the end";
    // The list moves on while the reader takes nothing.
    server_.SetRoute("/live/index.m3u8", {.body = list(10), .content_type = "application/vnd.apple.mpegurl"});
    std::this_thread::sleep_for(3s);
    std::string after;
    for (int go = 0; go < 3; ++go) {
        const ReadResult read = ReadUpTo(*source, 1 << 20);
        after.append(read.bytes.begin(), read.bytes.end());
        if (read.last == 0 || !source->Continue()) break;
    }
    EXPECT_TRUE(after == segment(11) + segment(12) + segment(13))
        << after.size() << " bytes, from '" << after.substr(0, 1) << "'";
    EXPECT_EQ(recorder_.Connections(),
              (std::vector<std::pair<int, std::string>>{{XA_CONNECTION_FAILED, "No new segment for 3 s"}}));
}

TEST_F(StationCatchUpTest, FileOverHttpIsReadWholeAfterAGap) {
    std::string file(400 * 1024, '\0');
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7 % 251);
    server_.SetRoute("/file.mp3", {.body = file, .content_type = "audio/mpeg"});
    auto source = xa::OpenHttpSource(server_.Url("/file.mp3"), &recorder_, kQuickCatchUp);
    std::vector<uint8_t> bytes = ReadAtPace(*source, 1s);
    std::this_thread::sleep_for(3s);
    const ReadResult rest = ReadUpTo(*source, file.size());
    bytes.insert(bytes.end(), rest.bytes.begin(), rest.bytes.end());
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == file) << bytes.size() << " of " << file.size() << " bytes";
    EXPECT_EQ(server_.AcceptedConnections(), 1u);
}

}  // namespace
