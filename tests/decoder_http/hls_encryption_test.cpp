// HLS encrypted with AES-128 as the ffmpeg tool makes it, served on
// 127.0.0.1 with its key: the segments come out as the plain ones, and a
// key or list that cannot decrypt them says why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generated_mp3.h"
#include "hls_media.h"
#include "http/http_source.h"
#include "radio_server.h"
#include "source_recorder.h"
#include "xaudio.h"

namespace {

using namespace std::chrono_literals;
using namespace source_test;
using hls_test::HlsEncryption;
using hls_test::HlsMedia;
using radio_test::RadioRoute;
using Notices = std::vector<std::pair<int, std::string>>;

// A stall of a second ends a list whose first segment cannot be had,
// instead of leaving it out and trying the next.
constexpr xa::HttpTimeouts kQuickStall{5s, 1s};

const std::string kKey = std::string("\x8f\x01\x00\x7a\xff\x10\x42\x99\x03\xd4\x5e\x66\x00\xc1\x2b\x70", 16);

RadioRoute KeyRoute(const std::string& bytes) { return {.body = bytes, .content_type = "application/octet-stream"}; }

std::string Folder(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("corvanel-hls-" + std::to_string(getpid())) / name).string();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class HlsEncryptionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plain_ = hls_test::MakeHls(Folder("plain"), 6);
        by_sequence_ = hls_test::MakeHls(Folder("sequence"), 6, HlsEncryption{kKey, "key.bin", ""});
        by_tag_ = hls_test::MakeHls(Folder("tag"), 6,
                                    HlsEncryption{kKey, "keys/tag.bin", "00112233445566778899aabbccddeeff"});
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(std::filesystem::path(Folder("")).parent_path()); }

    void SetUp() override {
        ASSERT_TRUE(plain_ && by_sequence_ && by_tag_) << "ffmpeg or openssl could not make the HLS";
        ASSERT_GE(plain_->segments.size(), 3u);
        ASSERT_EQ(by_sequence_->segments.size(), plain_->segments.size());
        ASSERT_NE(by_sequence_->segments[1].second, plain_->segments[1].second) << "ffmpeg encrypted nothing";
        server_.SetAudio(GeneratedMp3());
        server_.Start();
    }

    // The list and its segments under /<name>/.
    void Serve(const std::string& name, const HlsMedia& media, const std::string& list) {
        server_.SetRoute("/" + name + "/index.m3u8", {.body = list, .content_type = "application/vnd.apple.mpegurl"});
        for (const auto& [file, bytes] : media.segments)
            server_.SetRoute("/" + name + "/" + file, {.body = bytes, .content_type = "video/mp2t"});
    }

    std::unique_ptr<xa::ByteSource> Open(const std::string& name, const xa::HttpTimeouts& timeouts) {
        recorders_.push_back(std::make_unique<Recorder>());
        recorder_ = recorders_.back().get();
        return xa::OpenHttpSource(server_.Url("/" + name + "/index.m3u8"), recorder_, timeouts);
    }

    size_t Requests(const std::string& path) const {
        const std::vector<std::string> requests = server_.Requests();
        return size_t(std::count_if(requests.begin(), requests.end(),
                                    [&](const std::string& r) { return r.rfind("GET " + path + " ", 0) == 0; }));
    }

    static inline std::optional<HlsMedia> plain_, by_sequence_, by_tag_;
    radio_test::RadioServer server_;
    std::vector<std::unique_ptr<Recorder>> recorders_;
    Recorder* recorder_ = nullptr;
};

// The decrypted segments are byte for byte what ffmpeg makes unencrypted,
// whether each segment's IV is its sequence number or the tag's, and in a
// live list joined after its first segment; the key is fetched once for
// all the segments.
TEST_F(HlsEncryptionTest, SegmentsComeOutAsThePlainOnes) {
    const auto plain_from = [&](size_t first) {
        std::string plain;
        for (size_t i = first; i < plain_->segments.size(); ++i) plain += plain_->segments[i].second;
        return plain;
    };
    const std::string& list = by_sequence_->list;
    const std::string live = Replaced(list, "#EXT-X-ENDLIST\n", "");
    ASSERT_NE(live, list);
    const struct {
        const char* name;
        const HlsMedia& media;
        std::vector<std::string> lists;  // as each load finds it
        const char* key_path;
        std::string plain;
    } cases[] = {
        {"sequence", *by_sequence_, {list}, "/sequence/key.bin", plain_from(0)},
        {"tag", *by_tag_, {by_tag_->list}, "/tag/keys/tag.bin", plain_from(0)},
        // Joined three segments from the end of four; it ends at the reload.
        {"live", *by_sequence_, {live, list}, "/live/key.bin", plain_from(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.name, c.media, c.lists.front());
        std::vector<RadioRoute> loads;
        for (const std::string& text : c.lists)
            loads.push_back({.body = text, .content_type = "application/vnd.apple.mpegurl"});
        server_.SetRoutes(std::string("/") + c.name + "/index.m3u8", loads);
        server_.SetRoute(c.key_path, KeyRoute(kKey));
        auto source = Open(c.name, kLongTimeouts);
        const ReadResult read = ReadUpTo(*source, 1 << 22);
        EXPECT_EQ(read.last, 0);
        EXPECT_TRUE(std::string(read.bytes.begin(), read.bytes.end()) == c.plain)
            << read.bytes.size() << " bytes, " << c.plain.size() << " expected";
        EXPECT_TRUE(recorder_->Connections().empty());
        EXPECT_EQ(Requests(c.key_path), 1u);
    }
}

// What cannot be decrypted ends the list (its first segment is as long as
// the stall here) with the reason, never with a hang.
TEST_F(HlsEncryptionTest, KeysAndListsThatCannotDecryptSayWhy) {
    const std::string list = by_sequence_->list;
    ASSERT_NE(list.find("URI=\"key.bin\"\n"), std::string::npos) << list;
    const struct {
        const char* name;
        std::string list;
        std::optional<RadioRoute> key;  // served at /<name>/key.bin
        std::string reason;
        bool segment_fetched;
    } cases[] = {
        {"missing", list, RadioRoute{.status = 404}, "The key could not be fetched: Server answered 404", false},
        {"short", list, KeyRoute(kKey.substr(1)), "The key is not 16 bytes", false},
        {"long", list, KeyRoute(kKey + "x"), "The key is not 16 bytes", false},
        {"wrong", list, KeyRoute(std::string(16, 'w')), "The segment could not be decrypted", true},
        {"badiv", Replaced(list, "URI=\"key.bin\"", "URI=\"key.bin\",IV=0x0102"), KeyRoute(kKey),
         "The playlist's IV is malformed", false},
        {"sample", Replaced(list, "METHOD=AES-128", "METHOD=SAMPLE-AES"), KeyRoute(kKey),
         "Encrypted HLS streams are not supported (SAMPLE-AES)", false},
        {"local", Replaced(list, "URI=\"key.bin\"", "URI=\"file:///etc/passwd\""), std::nullopt,
         "The key is not at an http or https address", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.name, *by_sequence_, c.list);
        if (c.key) server_.SetRoute(std::string("/") + c.name + "/key.bin", *c.key);
        auto source = Open(c.name, kQuickStall);
        const ReadResult read = ReadUpTo(*source, 1 << 22);
        EXPECT_FALSE(read.timed_out);
        EXPECT_EQ(read.last, -1);
        EXPECT_EQ(recorder_->Connections(), (Notices{{XA_CONNECTION_FAILED, c.reason}}));
        EXPECT_EQ(Requests(std::string("/") + c.name + "/" + by_sequence_->segments[0].first) > 0, c.segment_fetched);
        EXPECT_FALSE(source->Continue());
    }
}

}  // namespace
