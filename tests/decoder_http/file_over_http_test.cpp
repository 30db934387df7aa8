// A file on a server that serves ranges of it is read like a local file:
// its size is known, and a seek fetches it again from that byte, with no
// byte of before the seek read after it. A server that ignores ranges
// still gives the right bytes; one that does not offer them is a stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated_mp3.h"
#include "http/http_source.h"
#include "radio_server.h"
#include "source_recorder.h"
#include "xaudio.h"

namespace {

using radio_test::RadioRoute;
using namespace source_test;

class FileOverHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bytes that differ everywhere, so a byte from the wrong place shows.
        for (size_t i = 0; i < 600000; ++i) file_.push_back(static_cast<char>((i * 7919 + i / 251) & 0xFF));
        // A first frame header, so the sniffing takes it for audio.
        file_[0] = '\xFF';
        file_[1] = '\xFB';
        server_.Start();
    }
    std::vector<uint8_t> From(size_t offset, size_t count = SIZE_MAX) const {
        const size_t end = std::min(file_.size(), offset + std::min(count, file_.size()));
        return {file_.begin() + static_cast<std::ptrdiff_t>(offset), file_.begin() + static_cast<std::ptrdiff_t>(end)};
    }

    std::string file_;
    radio_test::RadioServer server_;
    Recorder recorder_;
};

TEST_F(FileOverHttpTest, SeeksFetchTheFileAgainFromTheirByte) {
    struct Case {
        const char* what;
        bool ignored;  // the server says it serves ranges but sends it all
    };
    for (const Case c : {Case{"ranges served", false}, Case{"ranges ignored", true}}) {
        SCOPED_TRACE(c.what);
        const std::string path = c.ignored ? "/ignored.mp3" : "/ranged.mp3";
        server_.SetRoute(path, {.body = file_, .ranges = true, .ranges_ignored = c.ignored});
        const size_t before = server_.Requests().size();
        auto source = xa::OpenHttpSource(server_.Url(path), &recorder_, kLongTimeouts);

        // A little of the start, then far ahead while the rest of the start
        // is still buffered and on its way.
        ReadResult start = ReadUpTo(*source, 1000);
        EXPECT_TRUE(start.bytes == From(0, 1000));
        EXPECT_FALSE(source->IsLive());
        EXPECT_EQ(source->Size(), static_cast<int64_t>(file_.size()));
        ASSERT_TRUE(source->Seek(400001));
        ReadResult far = ReadUpTo(*source, 5000);
        EXPECT_TRUE(far.bytes == From(400001, 5000)) << "no byte of the start after the seek";
        // Back, then to the end and past it.
        ASSERT_TRUE(source->Seek(10));
        ReadResult rest = ReadUpTo(*source, SIZE_MAX);
        ASSERT_FALSE(rest.timed_out);
        EXPECT_EQ(rest.last, 0);
        EXPECT_TRUE(rest.bytes == From(10)) << rest.bytes.size() << " bytes";
        // After the end a seek still reads, and the end itself is the end.
        ASSERT_TRUE(source->Seek(file_.size() - 3));
        EXPECT_TRUE(ReadUpTo(*source, SIZE_MAX).bytes == From(file_.size() - 3));
        ASSERT_TRUE(source->Seek(file_.size()));
        uint8_t byte = 0;
        EXPECT_EQ(source->Read(&byte, 1), 0);
        EXPECT_FALSE(source->Seek(file_.size() + 1));
        EXPECT_FALSE(source->Seek(-1));

        const std::vector<std::string> requests = server_.Requests();
        std::vector<std::string> ranges;
        for (size_t i = before; i < requests.size(); ++i) {
            const size_t at = requests[i].find("Range: ");
            ranges.push_back(at == std::string::npos ? "" : requests[i].substr(at, requests[i].find('\r', at) - at));
        }
        EXPECT_EQ(ranges,
                  (std::vector<std::string>{"", "Range: bytes=400001-", "Range: bytes=10-", "Range: bytes=599997-"}));
        EXPECT_TRUE(recorder_.Connections().empty()) << "no failure said";
    }
}

// A connection that breaks off within the file is taken up again from the
// byte reached; one that cannot be had again ends the file with the reason.
TEST_F(FileOverHttpTest, ALostConnectionIsTakenUpFromTheByteReached) {
    const RadioRoute cut{.close_after = 250000, .body = file_, .ranges = true};
    server_.SetRoutes("/cut.mp3", {cut, cut, {.body = file_, .ranges = true}});
    auto source = xa::OpenHttpSource(server_.Url("/cut.mp3"), &recorder_, kLongTimeouts);
    const ReadResult all = ReadUpTo(*source, SIZE_MAX);
    EXPECT_EQ(all.last, 0);
    EXPECT_TRUE(all.bytes == From(0)) << all.bytes.size() << " bytes";
    const std::vector<std::string> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[1].find("Range: bytes=250000-"), std::string::npos);
    EXPECT_NE(requests[2].find("Range: bytes=500000-"), std::string::npos);
    EXPECT_TRUE(recorder_.Connections().empty());

    server_.SetRoutes("/gone.mp3", {{.close_after = 100000, .body = file_, .ranges = true}, {.status = 503}});
    auto gone = xa::OpenHttpSource(server_.Url("/gone.mp3"), &recorder_, kLongTimeouts);
    const ReadResult part = ReadUpTo(*gone, SIZE_MAX);
    EXPECT_EQ(part.last, -1);
    EXPECT_TRUE(part.bytes == From(0, 100000));
    EXPECT_EQ(recorder_.Connections(),
              (std::vector<std::pair<int, std::string>>{{XA_CONNECTION_FAILED, "Server answered 503"}}));
    // The file is still there to seek in once the server is back.
    server_.SetRoute("/gone.mp3", {.body = file_, .ranges = true});
    ASSERT_TRUE(gone->Seek(300000));
    EXPECT_TRUE(ReadUpTo(*gone, 1000).bytes == From(300000, 1000));
}

// What is no file stays the stream it is today: no size, no seek.
TEST_F(FileOverHttpTest, AnswersThatAreNoFileCannotSeek) {
    struct Case {
        const char* what;
        RadioRoute route;
    };
    const Case cases[] = {
        {"a file without Accept-Ranges", {.body = file_}},
        {"a station", {.metaint = 8192}},
        {"a station without metadata", {.metaint = 0}},
    };
    server_.SetAudio(GeneratedMp3());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.SetRoute("/other", c.route);
        auto source = xa::OpenHttpSource(server_.Url("/other"), &recorder_, kLongTimeouts);
        const ReadResult start = ReadUpTo(*source, 20000);
        ASSERT_EQ(start.bytes.size(), 20000u);
        EXPECT_TRUE(source->IsLive());
        EXPECT_EQ(source->Size(), -1);
        EXPECT_LT(source->Duration(), 0);
        EXPECT_FALSE(source->Seek(0));
        // Reading goes on where it was.
        const ReadResult more = ReadUpTo(*source, 1000);
        EXPECT_EQ(more.bytes.size(), 1000u);
        if (c.route.body) {
            EXPECT_TRUE(more.bytes == From(20000, 1000));
        }
    }
}

}  // namespace
