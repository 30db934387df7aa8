// Reading what a station's link may answer: station lists, HLS playlists,
// and the addresses in them.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "http/hls_playlist.h"
#include "http/link_address.h"
#include "http/station_links.h"

namespace {

using xa::LinkKind;

// The declared type is compared without regard to case or to parameters after a semicolon. A
// playlist type alone does not settle list or HLS: the same Apple type gives kHls when the text
// holds #EXT-X-TARGETDURATION, yet kStationList when it holds just #EXTINF and an address.
TEST(StationLinks, KindIsToldByContentTypeOrFirstBytes) {
    const struct {
        const char* type;
        const char* first_bytes;
        LinkKind kind;
    } cases[] = {
        {"audio/x-scpls", "[playlist]\nFile1=http://a/", LinkKind::kStationList},
        {"audio/x-scpls; charset=utf-8", "anything", LinkKind::kStationList},
        {"Audio/X-MpegURL", "http://a/\n", LinkKind::kStationList},
        {"audio/mpegurl", "http://a/\n", LinkKind::kStationList},
        {"application/pls+xml", "<?xml", LinkKind::kStationList},
        {"application/vnd.apple.mpegurl", "#EXTM3U\n#EXT-X-TARGETDURATION:4\n", LinkKind::kHls},
        {"application/vnd.apple.mpegurl", "#EXTM3U\n#EXTINF:-1,Radio\nhttp://a/\n", LinkKind::kStationList},
        {"application/x-mpegurl", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n", LinkKind::kHls},
        // By the first bytes, whatever the type says.
        {"text/plain", "[playlist]\r\nNumberOfEntries=1", LinkKind::kStationList},
        {"application/octet-stream", "\xEF\xBB\xBF#EXTM3U\nhttp://a/", LinkKind::kStationList},
        {"", "\n\n#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:3\n", LinkKind::kHls},
        {"text/xml", "<?xml version=\"1.0\"?><playlist version=\"1\">", LinkKind::kStationList},
        {"text/plain", "https://a/stream\n", LinkKind::kStationList},
        // Audio stays audio, also when its bytes happen to be text-like.
        {"audio/mpeg", "\xFF\xFB\x90\x64", LinkKind::kStream},
        {"audio/aacp", "http is not a first byte of audio, but the type says audio", LinkKind::kStream},
        {"text/html", "<html><body>", LinkKind::kStream},
        {"", "", LinkKind::kStream},
    };
    for (const auto& c : cases) {
        // The first operand has to be a std::string, since two char pointers cannot be added. The
        // trace names the failing row, which the two enum values alone would not.
        SCOPED_TRACE(std::string(c.type) + " / " + c.first_bytes);
        EXPECT_EQ(xa::LinkKindOf(c.type, c.first_bytes), c.kind);
    }
}

TEST(StationLinks, NonAudioTypesAreTold) {
    // Upper case and a charset parameter must not hide a type that rules audio out, so both
    // spellings of the text types stand here.
    for (const char* type : {"text/html", "text/html; charset=UTF-8", "TEXT/PLAIN", "application/json",
                             "application/xhtml+xml", "image/png"}) {
        EXPECT_TRUE(xa::IsNonAudioType(type)) << type;
    }
    // False means that the type does not rule audio out, not that it proves audio. Vague or absent
    // types, such as application/octet-stream and the empty string, belong here, as does
    // video/mp2t, the type of transport stream segments.
    for (const char* type :
         {"audio/mpeg", "audio/aac", "application/ogg", "application/octet-stream", "video/mp2t", ""}) {
        EXPECT_FALSE(xa::IsNonAudioType(type)) << type;
    }
}

TEST(StationLinks, EntriesOfEachListFormatInTheirOrder) {
    using Entries = std::vector<std::string>;
    // PLS entries are sorted by the number in their key, not by their place in the text: File2
    // written before File1 still yields a, then b. M3U and XSPF keep the order of the text.
    // Surrounding blanks are trimmed, XML references are decoded (&#115; is the letter s), and a
    // relative entry stays as written, because resolving it is ResolveLink's work.
    const struct {
        const char* name;
        const char* text;
        Entries entries;
    } cases[] = {
        {"PLS as SomaFM serves it",
         "[playlist]\r\nnumberofentries=2\r\nFile1=http://ice1.example/groovesalad-128-mp3\r\nTitle1=Groove Salad\r\n"
         "Length1=-1\r\nFile2=http://ice2.example/groovesalad-128-mp3\r\nVersion=2\r\n",
         {"http://ice1.example/groovesalad-128-mp3", "http://ice2.example/groovesalad-128-mp3"}},
        {"PLS numbered out of order, blank values left out",
         "[Playlist]\nFile3=http://c/\nfile1 = http://a/\nFile2=\nFileX=http://x/\n",
         {"http://c/"}},
        {"PLS numbered out of order", "[playlist]\nFile2=http://b/\nFile1=http://a/\n", {"http://a/", "http://b/"}},
        {"extended M3U",
         "#EXTM3U\n#EXTINF:-1,Station\nhttp://a/live\n\n#EXTINF:-1,Backup\n  http://b/live  \n",
         {"http://a/live", "http://b/live"}},
        {"bare M3U with a byte order mark and CR LF",
         "\xEF\xBB\xBFhttp://a/\r\nrelative/b.mp3\r\n",
         {"http://a/", "relative/b.mp3"}},
        {"XSPF",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
         "<trackList><track><location>http://a/s?x=1&amp;y=2</location></track>"
         "<track><title>B</title><location> http://b/&#115;tream </location></track></trackList></playlist>",
         {"http://a/s?x=1&y=2", "http://b/stream"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xa::StationListEntries(c.text), c.entries);
    }
}

TEST(HlsPlaylist, MediaPlaylistGivesItsSegmentsWithTheirNumbers) {
    // Segments are numbered by counting up from EXT-X-MEDIA-SEQUENCE, here 41, 42 and 43. A key
    // tag with METHOD=NONE must not mark the list as encrypted, and without EXT-X-ENDLIST the list
    // counts as still growing.
    const xa::HlsPlaylist list = xa::ParseHlsPlaylist(
        "#EXTM3U\r\n#EXT-X-VERSION:3\r\n#EXT-X-TARGETDURATION:6\r\n#EXT-X-MEDIA-SEQUENCE:41\r\n"
        "#EXTINF:5.9,\r\nseg41.ts\r\n#EXTINF:6.0,\r\nhttp://cdn/seg42.ts\r\n#EXT-X-KEY:METHOD=NONE\r\n"
        "#EXTINF:6.0,\r\nseg43.ts\r\n");
    EXPECT_FALSE(list.master);
    EXPECT_FALSE(list.ended);
    EXPECT_FALSE(list.encrypted);
    EXPECT_DOUBLE_EQ(list.target_duration, 6);
    // An ASSERT, not an EXPECT: the lines below index the vector, and a shorter one would be read
    // out of bounds if the test went on.
    ASSERT_EQ(list.segments.size(), 3u);
    // The URI comes out as the list wrote it, relative or absolute, with the carriage return of
    // the CR LF ending removed.
    EXPECT_EQ(list.segments[0].uri, "seg41.ts");
    EXPECT_EQ(list.segments[0].sequence, 41u);
    EXPECT_EQ(list.segments[1].uri, "http://cdn/seg42.ts");
    EXPECT_EQ(list.segments[2].sequence, 43u);

    // The counterpart of the list above: closed by EXT-X-ENDLIST, encrypted, with an
    // initialisation section, and without a media sequence tag, so that numbering starts at 0.
    const xa::HlsPlaylist finished = xa::ParseHlsPlaylist(
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n#EXT-X-MAP:URI=\"init.mp4\"\n"
        "#EXTINF:2,\na.m4s\n#EXT-X-ENDLIST\n");
    EXPECT_TRUE(finished.ended);
    EXPECT_TRUE(finished.encrypted);
    EXPECT_EQ(finished.map_uri, "init.mp4");
    // There is no size check before this line, so at() is used: it throws on an empty vector where
    // operator[] would be undefined.
    EXPECT_EQ(finished.segments.at(0).sequence, 0u);
}

// Reloads are paced by the target duration, so it is always a sane number
// of seconds, whatever the list says; a segment without a usable duration
// of its own lasts a target duration.
TEST(HlsPlaylist, TargetDurationIsAlwaysSane) {
    // Two kinds of odd value are told apart. What is no usable number of seconds (not finite,
    // zero, negative, text, empty, or as huge as 1e9) gives the default, while a plausible number
    // outside the range is brought to its nearer end: 0.001 to the minimum, 60 to the maximum. 4
    // and 10 pass unchanged.
    const struct {
        const char* written;  // nullptr: no EXT-X-TARGETDURATION at all
        double target;
    } cases[] = {
        {nullptr, xa::kHlsDefaultTarget},
        {"nan", xa::kHlsDefaultTarget},
        {"inf", xa::kHlsDefaultTarget},
        {"-inf", xa::kHlsDefaultTarget},
        {"0", xa::kHlsDefaultTarget},
        {"-5", xa::kHlsDefaultTarget},
        {"1e9", xa::kHlsDefaultTarget},
        {"abc", xa::kHlsDefaultTarget},
        {"", xa::kHlsDefaultTarget},
        {"0.001", xa::kHlsMinTarget},
        {"4", 4},
        {"10", 10},
        {"60", xa::kHlsMaxTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written ? c.written : "(none)");
        std::string text = "#EXTM3U\n";
        // A null pointer leaves the tag out altogether, whereas an empty string writes the tag
        // with nothing after the colon. The parser has to cope with both.
        if (c.written) text += std::string("#EXT-X-TARGETDURATION:") + c.written + "\n";
        // Three segments for three cases: an unusable duration, a good one, and no EXTINF at all.
        // With a written target of 4 they last 4, 2.5 and 4 seconds.
        text += "#EXTINF:nan,\na.ts\n#EXTINF:2.5,\nb.ts\nc.ts\n";
        const xa::HlsPlaylist list = xa::ParseHlsPlaylist(text);
        EXPECT_DOUBLE_EQ(list.target_duration, c.target);
        ASSERT_EQ(list.segments.size(), 3u);
        EXPECT_DOUBLE_EQ(list.segments[0].duration, c.target);
        EXPECT_DOUBLE_EQ(list.segments[1].duration, 2.5);
        EXPECT_DOUBLE_EQ(list.segments[2].duration, c.target);
    }
}

// Each segment is decrypted with the key tag before it, up to the next;
// what cannot be decrypted here says why.
TEST(HlsPlaylist, EachSegmentHasTheKeyInForceBeforeIt) {
    using Method = xa::HlsKey::Method;
    // The first key covers a.ts and b.ts, the second replaces it for c.ts, and METHOD=NONE ends
    // encryption before d.ts. The list as a whole still counts as encrypted, although its first
    // and last segments are plain.
    const xa::HlsPlaylist list = xa::ParseHlsPlaylist(
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nplain.ts\n"
        "#EXT-X-KEY:METHOD=AES-128,URI=\"keys/one.key\"\n#EXTINF:2,\na.ts\n#EXTINF:2,\nb.ts\n"
        "#EXT-X-KEY:METHOD=AES-128,URI=\"two.key\",IV=0x000102030405060708090A0B0C0D0E0f\n#EXTINF:2,\nc.ts\n"
        "#EXT-X-KEY:METHOD=NONE\n#EXTINF:2,\nd.ts\n");
    ASSERT_EQ(list.segments.size(), 5u);
    EXPECT_TRUE(list.encrypted);
    const struct {
        Method method;
        const char* uri;
        bool iv;
    } expected[] = {{Method::kNone, "", false},
                    {Method::kAes128, "keys/one.key", false},
                    {Method::kAes128, "keys/one.key", false},
                    {Method::kAes128, "two.key", true},
                    {Method::kNone, "", false}};
    // The size assertion above keeps i within the five expected rows.
    for (size_t i = 0; i < list.segments.size(); ++i) {
        SCOPED_TRACE(list.segments[i].uri);
        const xa::HlsKey& key = list.segments[i].key;
        EXPECT_EQ(key.method, expected[i].method);
        EXPECT_EQ(key.uri, expected[i].uri);
        // A key tag without an IV leaves the optional empty instead of filling in a value, so a
        // reader can tell that the IV has to come from the segment's sequence number.
        EXPECT_EQ(key.iv.has_value(), expected[i].iv);
        EXPECT_EQ(key.fault, "");
    }
    // The hex digits are read in pairs from the left, in either letter case: 00 becomes byte 0 and
    // the closing 0f becomes byte 15.
    const std::array<uint8_t, 16> iv = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Comparing the optional itself makes a missing IV a plain failure, with no dereference of an
    // empty value.
    EXPECT_EQ(list.segments[3].key.iv, iv);

    // An empty fault means that the key can be used. An IV needs the prefix 0x or 0X and exactly
    // 32 hex digits, so 4 digits, 34 digits, a missing prefix and the letters XY are each refused.
    // An unsupported method or key format is named in its message.
    const struct {
        const char* tag;
        const char* fault;
    } cases[] = {
        {"METHOD=AES-128,URI=\"k\",IV=0X0000000000000000000000000000002a", ""},
        {"METHOD=AES-128,URI=\"k\",KEYFORMAT=\"identity\"", ""},
        {"METHOD=SAMPLE-AES,URI=\"k\"", "Encrypted HLS streams are not supported (SAMPLE-AES)"},
        {"METHOD=SAMPLE-AES-CTR,URI=\"k\"", "Encrypted HLS streams are not supported (SAMPLE-AES-CTR)"},
        {"METHOD=AES-128,URI=\"k\",KEYFORMAT=\"com.apple.streamingkeydelivery\"",
         "Encrypted HLS streams are not supported (com.apple.streamingkeydelivery)"},
        {"URI=\"k\"", "The playlist's key names no method"},
        {"METHOD=AES-128", "The playlist names no key"},
        {"METHOD=AES-128,URI=\"k\",IV=0x0102", "The playlist's IV is malformed"},
        {"METHOD=AES-128,URI=\"k\",IV=000102030405060708090a0b0c0d0e0f", "The playlist's IV is malformed"},
        {"METHOD=AES-128,URI=\"k\",IV=0x000102030405060708090a0b0c0d0e0f00", "The playlist's IV is malformed"},
        {"METHOD=AES-128,URI=\"k\",IV=0x000102030405060708090a0b0c0d0eXY", "The playlist's IV is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The key tag stands before EXT-X-MAP as well as before the segment, because a key applies
        // to what follows it. Placed after the map tag, it would not reach map_key.
        const xa::HlsPlaylist one = xa::ParseHlsPlaylist(std::string("#EXTM3U\n#EXT-X-KEY:") + c.tag +
                                                         "\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:2,\na.ts\n");
        // A faulty key does not drop the segment; the segment stays in the list and carries the
        // reason.
        ASSERT_EQ(one.segments.size(), 1u);
        EXPECT_EQ(one.segments[0].key.fault, c.fault);
        EXPECT_EQ(one.map_key.fault, c.fault) << "the key applies to the initialisation section too";
        // This holds for the faulty rows too, even the one without a METHOD: a key that cannot be
        // used must not make the list look plain.
        EXPECT_TRUE(one.encrypted);
    }
}

TEST(HlsPlaylist, MasterPlaylistGivesTheBestVariantThatFits) {
    const xa::HlsPlaylist master = xa::ParseHlsPlaylist(
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.5\"\nlow/index.m3u8\n"
        "#EXT-X-STREAM-INF:CODECS=\"avc1.4d401f,mp4a.40.2\",BANDWIDTH=2500000,RESOLUTION=1280x720\nvideo/index.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=320000\nhigh/index.m3u8\n");
    ASSERT_TRUE(master.master);
    ASSERT_EQ(master.variants.size(), 3u);
    // This variant's CODECS value has a comma inside its quotes and stands before BANDWIDTH.
    // Splitting attributes at each comma without heeding quotes would break the value apart.
    EXPECT_EQ(master.variants[1].bandwidth, 2500000u);
    // The highest bandwidth within the limit wins: 1000000 admits 64000 and 320000, so high is
    // chosen, and 5000000 admits the video variant too. Under 10000 nothing fits, and low, the
    // smallest, is returned rather than null.
    const struct {
        uint64_t limit;
        const char* uri;
    } cases[] = {{1000000, "high/index.m3u8"},
                 {100000, "low/index.m3u8"},
                 {10000, "low/index.m3u8"},
                 {5000000, "video/index.m3u8"}};
    for (const auto& c : cases) {
        const xa::HlsVariant* chosen = xa::ChooseHlsVariant(master, c.limit);
        ASSERT_TRUE(chosen) << c.limit;
        EXPECT_EQ(chosen->uri, c.uri) << c.limit;
    }
    // Neither variant states a bandwidth, so nothing ranks one above the other and the first
    // listed is taken.
    const xa::HlsPlaylist unsaid = xa::ParseHlsPlaylist(
        "#EXTM3U\n#EXT-X-STREAM-INF:CODECS=\"a\"\nfirst.m3u8\n"
        "#EXT-X-STREAM-INF:CODECS=\"b\"\nsecond.m3u8\n");
    ASSERT_TRUE(xa::ChooseHlsVariant(unsaid, 1000000));
    EXPECT_EQ(xa::ChooseHlsVariant(unsaid, 1000000)->uri, "first.m3u8");
    // Null is the answer just for a list without variants, so callers must check for it before
    // using the result.
    EXPECT_EQ(xa::ChooseHlsVariant(xa::HlsPlaylist{}, 1000000), nullptr);
}

TEST(LinkAddress, OnlyHttpAddressesComeOutResolvedAgainstTheList) {
    // The port, folder and query each matter to the cases below: the port must survive, relative
    // links start from /lists/, and the query must not leak into the result.
    const std::string base = "http://radio.example:8000/lists/station.pls?x=1";
    // A bare name replaces station.pls?x=1, a leading slash replaces the whole path, ../ climbs
    // from /lists/ to the root, and a leading // keeps just the scheme. Schemes are matched in any
    // letter case and come out in lower case; one other than http or https gives nullopt, also
    // when no slashes follow it, as in FILE:/etc/passwd.
    const struct {
        const char* link;
        std::optional<std::string> address;
    } cases[] = {
        {"http://other.example/live", "http://other.example/live"},
        {"HTTPS://secure.example/live", "https://secure.example/live"},
        {"stream.mp3", "http://radio.example:8000/lists/stream.mp3"},
        {"/root.mp3", "http://radio.example:8000/root.mp3"},
        {"../up/seg1.ts", "http://radio.example:8000/up/seg1.ts"},
        {"//cdn.example/a.ts", "http://cdn.example/a.ts"},
        {"file:///etc/passwd", std::nullopt},
        {"FILE:/etc/passwd", std::nullopt},
        {"ftp://radio.example/a.mp3", std::nullopt},
        {"rtsp://radio.example/live", std::nullopt},
        {"data:audio/mpeg;base64,AAAA", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(xa::ResolveLink(base, c.link), c.address);
    }
    // A list read from a local name never makes a relative entry local.
    EXPECT_EQ(xa::ResolveLink("file:///srv/list.m3u", "a.mp3"), std::nullopt);
}

}  // namespace
