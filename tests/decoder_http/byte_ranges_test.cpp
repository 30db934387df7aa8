// What an answer says about ranges: which audio answers are files that can
// be fetched again from any byte, and where a Range answer's body starts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "http/byte_ranges.h"

namespace {

// One server answer and what both functions must make of it. An empty optional means that the
// function must give no value, which is distinct from 0.
struct Answer {
    const char* what;
    int status;
    xa::HttpHeaders headers;
    std::optional<int64_t> size;   // RangedFileSize
    std::optional<int64_t> start;  // RangeStart
};

TEST(ByteRanges, AFileIsWhatAServerOfRangesSaysHasALength) {
    // A 200 starts at byte 0 whatever it says about ranges, but has a file size only with byte
    // ranges accepted, a positive length that fits int64_t and no icy-metaint. 9999999999999999999
    // is past the int64_t maximum, 9223372036854775807. For a 206 both values come from
    // Content-Range: 0-959999/960000 gives size 960000 and start 0, while 4000-959999/960000 gives
    // start 4000 but no size, as the body is not the whole file. A malformed range gives neither.
    const Answer answers[] = {
        {"200 with ranges and a length", 200, {{"accept-ranges", "bytes"}, {"content-length", "960000"}}, 960000, 0},
        {"letter case and blanks", 200, {{"accept-ranges", " Bytes "}, {"content-length", " 12 "}}, 12, 0},
        {"200 without Accept-Ranges", 200, {{"content-length", "960000"}}, std::nullopt, 0},
        {"ranges refused", 200, {{"accept-ranges", "none"}, {"content-length", "960000"}}, std::nullopt, 0},
        {"no length", 200, {{"accept-ranges", "bytes"}}, std::nullopt, 0},
        {"empty body", 200, {{"accept-ranges", "bytes"}, {"content-length", "0"}}, std::nullopt, 0},
        {"length not a number", 200, {{"accept-ranges", "bytes"}, {"content-length", "12x"}}, std::nullopt, 0},
        {"length beyond any file",
         200,
         {{"accept-ranges", "bytes"}, {"content-length", "9999999999999999999"}},
         std::nullopt,
         0},
        {"a station with metadata",
         200,
         {{"accept-ranges", "bytes"}, {"content-length", "960000"}, {"icy-metaint", "8192"}},
         std::nullopt,
         0},
        {"206 of the whole", 206, {{"content-range", "bytes 0-959999/960000"}}, 960000, 0},
        {"206 from a later byte", 206, {{"content-range", "bytes 4000-959999/960000"}}, std::nullopt, 4000},
        {"206 of unknown total", 206, {{"content-range", "bytes 0-99/*"}}, std::nullopt, 0},
        {"206 with a total inside the range", 206, {{"content-range", "bytes 0-99/50"}}, std::nullopt, std::nullopt},
        {"206 backwards", 206, {{"content-range", "bytes 90-10/100"}}, std::nullopt, std::nullopt},
        {"206 of another unit", 206, {{"content-range", "items 0-9/10"}}, std::nullopt, std::nullopt},
        {"206 without Content-Range", 206, {}, std::nullopt, std::nullopt},
        {"203", 203, {{"accept-ranges", "bytes"}, {"content-length", "10"}}, std::nullopt, std::nullopt},
    };
    for (const Answer& answer : answers) {
        // The trace names the row in a failure message, and the EXPECT checks let the remaining
        // rows run after a mismatch.
        SCOPED_TRACE(answer.what);
        EXPECT_EQ(xa::RangedFileSize(answer.status, answer.headers), answer.size);
        EXPECT_EQ(xa::RangeStart(answer.status, answer.headers), answer.start);
    }
}

}  // namespace
