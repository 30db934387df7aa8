/*
 * Decides from status and headers whether a body can be fetched again in parts, and at which byte
 * an answer's body begins. Both public functions look headers up by exact lower-case name and read
 * a 206 through ParseContentRange, which relies on Count for the numbers. Text that does not parse
 * yields nothing rather than a guess, so a caller sees a missing header and a malformed one alike.
 */
#include "http/byte_ranges.h"

#include <string_view>

#include "http/header_text.h"

namespace xa {
namespace {

std::optional<std::string_view> Header(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers)
        if (key == name) return std::string_view(value);
    return std::nullopt;
}

// A decimal count of bytes, all of the text, within int64_t.
std::optional<int64_t> Count(std::string_view text) {
    text = Trim(text);
    // Eighteen digits stay below 10^18, which int64_t holds, so the sum below cannot overflow; a
    // sign fails the digit test.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct ContentRange {
    int64_t first = 0;
    int64_t last = 0;
    std::optional<int64_t> total;  // "*" when the server does not know
};

// "bytes first-last/total".
std::optional<ContentRange> ParseContentRange(std::string_view text) {
    text = Trim(text);
    if (Lower(text.substr(0, 6)) != "bytes ") return std::nullopt;
    text.remove_prefix(6);
    const size_t dash = text.find('-');
    const size_t slash = text.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
    const std::optional<int64_t> first = Count(text.substr(0, dash));
    const std::optional<int64_t> last = Count(text.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *last < *first) return std::nullopt;
    ContentRange range{.first = *first, .last = *last, .total = std::nullopt};
    const std::string_view total = Trim(text.substr(slash + 1));
    if (total != "*") {
        range.total = Count(total);
        // last is inclusive, so 0-499 needs a total of at least 500.
        if (!range.total || *range.total <= *last) return std::nullopt;
    }
    return range;
}

}  // namespace

std::optional<int64_t> RangedFileSize(int status, const HttpHeaders& headers) {
    // A station's metadata between the audio bytes has no place in a file.
    if (Header(headers, "icy-metaint")) return std::nullopt;
    if (status == 206) {
        const auto range = ParseContentRange(Header(headers, "content-range").value_or(""));
        // A total of "*" parses but gives no size, so it is refused here.
        if (!range || range->first != 0 || !range->total) return std::nullopt;
        return range->total;
    }
    if (status != 200) return std::nullopt;
    const std::optional<std::string_view> accepts = Header(headers, "accept-ranges");
    if (!accepts || Lower(Trim(*accepts)) != "bytes") return std::nullopt;
    const std::optional<int64_t> length = Count(Header(headers, "content-length").value_or(""));
    if (!length || *length <= 0) return std::nullopt;
    return length;
}

std::optional<int64_t> RangeStart(int status, const HttpHeaders& headers) {
    if (status == 200) return 0;
    if (status != 206) return std::nullopt;
    // "bytes 500-999/1234" gives 500; an unknown total does no harm here.
    const auto range = ParseContentRange(Header(headers, "content-range").value_or(""));
    if (!range) return std::nullopt;
    return range->first;
}

}  // namespace xa
