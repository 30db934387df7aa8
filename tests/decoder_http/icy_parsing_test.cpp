// The ICY pieces on their own: metadata text, the metaint header, station
// text encodings, splitting a body into audio and metadata, and the ring.
#include <gtest/gtest.h>

#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "http/http_ring_buffer.h"
#include "http/icy_metadata.h"
#include "http/icy_stream.h"
#include "http/icy_text.h"

namespace {

using std::string_literals::operator""s;

// In a row, nullopt means the key must be absent from the result, while an empty string means it
// was present with nothing between its quotes.
struct MetadataCase {
    const char* name;
    std::string block;
    std::optional<std::string> title;
    std::optional<std::string> url;
};

TEST(IcyMetadata, ParsesTitleAndUrlRobustly) {
    // Rows with NUL bytes need the s suffix, because a std::string made from a plain literal stops
    // at the first NUL. The quote rows fix where a value ends: in 'a';b - c';StreamUrl='u'; the
    // first "';" is followed by plain text and belongs to the title, and the second is followed by
    // another key and closes it.
    const std::vector<MetadataCase> cases = {
        {"plain", "StreamTitle='Artist - Title';", "Artist - Title", std::nullopt},
        {"zero padded", "StreamTitle='A - B';\0\0\0\0\0\0"s, "A - B", std::nullopt},
        {"with url", "StreamTitle='A - B';StreamUrl='http://x.org/a?b=1';", "A - B", "http://x.org/a?b=1"},
        {"url first", "StreamUrl='u';StreamTitle='t';", "t", "u"},
        {"apostrophes", "StreamTitle='Guns N' Roses - Sweet Child O' Mine';", "Guns N' Roses - Sweet Child O' Mine",
         std::nullopt},
        {"quote and semicolon inside", "StreamTitle='a';b - c';StreamUrl='u';", "a';b - c", "u"},
        {"quote semicolon at end inside", "StreamTitle='x';';", "x';", std::nullopt},
        {"empty title", "StreamTitle='';", "", std::nullopt},
        {"no terminator", "StreamTitle='Cut short", "Cut short", std::nullopt},
        {"closing quote only", "StreamTitle='Almost'\0\0"s, "Almost", std::nullopt},
        {"unknown keys skipped", "Foo='1';StreamTitle='T';Bar='2';", "T", std::nullopt},
        {"only padding", "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s, std::nullopt, std::nullopt},
        {"garbage", "not metadata at all", std::nullopt, std::nullopt},
        {"latin-1 bytes kept raw", "StreamTitle='Caf\xe9';", "Caf\xe9", std::nullopt},
    };
    for (const auto& c : cases) {
        const xa::IcyMetadata parsed = xa::ParseIcyMetadata(c.block);
        // Comparing the optionals themselves keeps a missing title distinct from an empty one.
        EXPECT_EQ(parsed.title, c.title) << c.name;
        EXPECT_EQ(parsed.url, c.url) << c.name;
    }
}

TEST(IcyMetadata, MetaintAcceptsOnlySensiblePositiveNumbers) {
    // Spaces around the number are accepted, but any other stray character refuses the whole
    // value, so "12abc" does not become 12. Of the two oversized rows, the long one overflows even
    // 64 bits, while 4294967296 is 2^32 and must be refused even where size_t could hold it.
    const std::vector<std::pair<std::string, std::optional<size_t>>> cases = {
        {"8192", 8192},
        {" 16000 ", 16000},
        {"1", 1},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"4294967296", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(xa::ParseIcyMetaint(value), expected) << value;
}

TEST(IcyText, KeepsUtf8AndConvertsEverythingElse) {
    // The choice of encoding covers the whole text: in the cut sequence row the valid pair c3 a9
    // is also read as two single-byte characters, because the lone c3 after it makes the text
    // invalid as UTF-8. Controls are dropped in either encoding, and so are bytes that have no
    // character in Windows-1252.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain ascii", "plain ascii"},
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"Caf\xe9 Fran\xe7oise", "Caf\xc3\xa9 Fran\xc3\xa7oise"},  // Latin-1
        {"Don\x92t \x80 5", "Don\xe2\x80\x99t \xe2\x82\xac 5"},    // Windows-1252
        {"tab\there\r\n", "tabhere"},                              // controls dropped
        {"nul\0inside"s, "nulinside"},
        {"\xc3\xa9\xc3", "\xc3\x83\xc2\xa9\xc3\x83"},      // cut sequence: not UTF-8
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                  // overlong: not UTF-8
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},  // surrogate: not UTF-8
        {"x\xc2\x85y", "xy"},                              // C1 control in UTF-8
        {"\x81\x8d", ""},                                  // no character in 1252
    };
    for (const auto& [raw, expected] : cases) EXPECT_EQ(xa::IcyTextToUtf8(raw), expected) << raw;
}

// Whether text is UTF-8 free of control characters, checked here
// independently of the converter.
bool IsCleanUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Zero marks a byte that cannot start a character: 80 to BF are continuation bytes, C0 and
        // C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF.
        const size_t length = lead < 0x80                   ? 1
                              : lead >= 0xC2 && lead < 0xE0 ? 2
                              : lead >= 0xE0 && lead < 0xF0 ? 3
                              : lead >= 0xF0 && lead < 0xF5 ? 4
                                                            : 0;
        // The length is checked against the text before the inner loop reads ahead, so a sequence
        // cut off at the end is refused without an access past it.
        if (length == 0 || i + length > text.size()) return false;
        // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths
        // 2, 3 and 4. For e2 82 ac the code goes from 0x2 to 0x82 to 0x20AC, the euro sign.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, so the first entry is filler. A code below its entry had a
        // shorter encoding: e0 80 80 decodes to 0, under the 0x800 that three bytes require.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
        // Tested on the decoded code rather than on bytes, so c2 85 is caught as the control
        // U+0085, while a continuation byte 85 inside another character is not.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
        i += length;
    }
    return true;
}

TEST(IcyText, AnyBytesGiveCleanUtf8) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(random() % 24, '\0');
        // Mostly high bytes, so that valid and broken sequences both occur.
        for (char& c : bytes) c = static_cast<char>(random() % 4 ? 0x80 + random() % 0x80 : random() % 0x80);
        const std::string text = xa::IcyTextToUtf8(bytes);
        // PrintToString escapes the bytes, which keeps a failing input readable even when it is
        // not valid text.
        ASSERT_TRUE(IsCleanUtf8(text)) << ::testing::PrintToString(bytes);
        // Text already clean comes back unchanged.
        if (IsCleanUtf8(bytes)) {
            ASSERT_EQ(text, bytes);
        }
    }
}

TEST(IcyMetadata, AnyBlockParsesToAPartOfIt) {
    std::mt19937 random(54321);
    const std::string pieces[] = {"StreamTitle='", "StreamUrl='", "';", "'", ";", "=", "x", "\0", " "};
    for (int round = 0; round < 20000; ++round) {
        std::string block;
        for (int k = random() % 12; k > 0; --k) block += pieces[random() % std::size(pieces)];
        const xa::IcyMetadata parsed = xa::ParseIcyMetadata(block);
        if (parsed.title) {
            // Holds only if the value was copied out as one unbroken stretch, with nothing
            // unescaped or joined. A block without a title passes too, as does an empty title,
            // which is found at position 0.
            ASSERT_NE(block.find(*parsed.title), std::string::npos) << block;
        }
        if (parsed.url) {
            ASSERT_NE(block.find(*parsed.url), std::string::npos) << block;
        }
    }
}

// A body of `runs` audio runs of `metaint` bytes, each followed by a
// metadata block; block k is empty when k is odd.
struct IcyBody {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> audio;
    // Holds only the blocks that have content, complete with their zero padding, because that is
    // what the splitter is expected to hand over.
    std::vector<std::string> blocks;
};

IcyBody MakeBody(size_t metaint, int runs) {
    IcyBody body;
    uint8_t next = 0;
    for (int run = 0; run < runs; ++run) {
        // The value carries on from one run to the next instead of restarting, so runs that are
        // lost or swapped show up in the comparison.
        for (size_t i = 0; i < metaint; ++i, next = static_cast<uint8_t>(next * 7 + 13)) {
            body.bytes.push_back(next);
            body.audio.push_back(next);
        }
        if (run % 2 == 1) {
            // A zero length byte is the entire block. It is not added to the expected blocks, so a
            // splitter that reports empty blocks fails.
            body.bytes.push_back(0);
            continue;
        }
        // Lengths up to the protocol's maximum of 255 * 16 bytes.
        const size_t units = run == 0 ? 255 : static_cast<size_t>(run % 7 + 1);
        std::string block(units * 16, '\0');
        const std::string text = "StreamTitle='run " + std::to_string(run) + "';";
        // The text must fit in the units * 16 bytes, since replace would otherwise lengthen the
        // block beyond what its length byte says. Up to 14 runs this holds: run 8 has the least
        // room, 32 bytes for 20 characters.
        block.replace(0, text.size(), text);
        body.bytes.push_back(static_cast<uint8_t>(units));
        body.bytes.insert(body.bytes.end(), block.begin(), block.end());
        body.blocks.push_back(block);
    }
    return body;
}

TEST(IcyStream, SplitsTheSameWayForEveryChunking) {
    const IcyBody body = MakeBody(100, 12);
    // The sizes around 100 cut the first run one byte short, exactly before its length byte, and
    // just after it. With 4097 the first cut falls inside the 4080-byte block, and the last size
    // feeds the body in one call.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{7}, size_t{16}, size_t{99}, size_t{100}, size_t{101},
                         size_t{4097}, body.bytes.size()}) {
        // Each chunking starts with a new stream, because the position within a run or block is
        // kept between calls to Feed.
        xa::IcyStream stream(100);
        std::vector<uint8_t> audio;
        std::vector<std::string> blocks;
        for (size_t at = 0; at < body.bytes.size(); at += chunk) {
            stream.Feed(
                body.bytes.data() + at, std::min(chunk, body.bytes.size() - at),
                [&](const uint8_t* data, size_t size) { audio.insert(audio.end(), data, data + size); },
                [&](const std::string& block) { blocks.push_back(block); });
        }
        // Audio pieces are joined before comparing, so a run may arrive in several calls. Blocks
        // are compared one by one, so each must arrive whole and once, even when it was fed in
        // parts.
        EXPECT_EQ(audio, body.audio) << "chunk " << chunk;
        EXPECT_EQ(blocks, body.blocks) << "chunk " << chunk;
    }
}

TEST(IcyStream, WithoutMetaintEverythingIsAudio) {
    const IcyBody body = MakeBody(50, 4);
    xa::IcyStream stream(0);
    std::vector<uint8_t> audio;
    int blocks = 0;
    stream.Feed(
        body.bytes.data(), body.bytes.size(),
        [&](const uint8_t* data, size_t size) { audio.insert(audio.end(), data, data + size); },
        [&](const std::string&) { ++blocks; });
    // Compared with the whole body, not its audio: with an interval of 0 the length bytes and
    // blocks pass through as sound.
    EXPECT_EQ(audio, body.bytes);
    EXPECT_EQ(blocks, 0);
}

TEST(HttpRingBuffer, KeepsOrderAcrossTheWrapAndRefusesOverflow) {
    xa::HttpRingBuffer ring(10);
    std::vector<uint8_t> input(25);
    std::iota(input.begin(), input.end(), uint8_t{1});
    std::vector<uint8_t> output;
    uint8_t scratch[10];
    size_t written = 0;
    // Uneven writes and reads walk the head around the end several times.
    const std::pair<int, int> steps[] = {{7, 4}, {6, 5}, {9, 9}, {3, 2}, {10, 10}};
    for (const auto& [write, read] : steps) {
        // Advances by what the ring accepted, so refused bytes are offered again in the next step.
        // In the third step 4 bytes are still held, so only 6 of the 9 go in.
        written += ring.Write(input.data() + written, std::min<size_t>(write, input.size() - written));
        EXPECT_LE(ring.Size(), ring.Capacity());
        const size_t got = ring.Read(scratch, static_cast<size_t>(read));
        output.insert(output.end(), scratch, scratch + got);
    }
    // The steps have moved all 25 bytes and left the ring empty, so exactly 10 of these 11 fit.
    EXPECT_EQ(ring.Write(input.data(), 11), 10u);
    EXPECT_EQ(ring.Free(), 0u);
    EXPECT_EQ(ring.Write(input.data(), 1), 0u);
    // Must stop the test on a mismatch, because std::equal below takes its length from the output
    // and could run past the input.
    ASSERT_EQ(output.size(), written);
    EXPECT_TRUE(std::equal(output.begin(), output.end(), input.begin()));
}

// An empty vector's data() is null: a reset drains an empty ring into one,
// and a write of nothing may come from one.
TEST(HttpRingBuffer, MovesNothingToOrFromAnEmptyBuffer) {
    xa::HttpRingBuffer ring(4);
    std::vector<uint8_t> none;
    EXPECT_EQ(ring.Read(none.data(), none.size()), 0u);
    EXPECT_EQ(ring.Write(none.data(), none.size()), 0u);
    const uint8_t bytes[] = {1, 2, 3, 4};
    ASSERT_EQ(ring.Write(bytes, sizeof bytes), 4u);
    // Repeated with the ring full, where the size check at the end shows that neither empty call
    // disturbed the stored bytes' count.
    EXPECT_EQ(ring.Write(none.data(), none.size()), 0u);
    EXPECT_EQ(ring.Read(none.data(), none.size()), 0u);
    EXPECT_EQ(ring.Size(), 4u);
}

}  // namespace
