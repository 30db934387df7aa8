/*
 * Turns playlist text into variants or segments and picks a variant by bandwidth. ParseHlsPlaylist
 * makes one pass over the lines: tags set state such as the sequence number, duration and key, and
 * the next address line takes what it needs of that state into its entry. Problems with a key do
 * not fail the parse; they are kept as text in the key's fault field, so a caller has to look
 * there before using the key.
 */
#include "http/hls_playlist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace xa {
namespace {

std::string_view TrimLine(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The value of NAME in an attribute list: NAME=value,NAME="quoted value".
std::string Attribute(std::string_view list, std::string_view name) {
    size_t at = 0;
    while (at < list.size()) {
        const size_t equals = list.find('=', at);
        if (equals == std::string_view::npos) break;
        const std::string_view key = TrimLine(list.substr(at, equals - at));
        size_t end;
        std::string_view value;
        if (equals + 1 < list.size() && list[equals + 1] == '"') {
            const size_t close = list.find('"', equals + 2);
            if (close == std::string_view::npos) break;
            value = list.substr(equals + 2, close - equals - 2);
            // The comma is sought after the closing quote, so URI="a,b" stays one value.
            end = list.find(',', close);
        } else {
            end = list.find(',', equals);
            value = list.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1);
        }
        // Whole names are compared, so BANDWIDTH does not match AVERAGE-BANDWIDTH.
        if (key == name) return std::string(TrimLine(value));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return {};
}

// A duration in seconds as written, or nullopt when it is no usable one.
std::optional<double> Seconds(std::string_view text) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string digits(text);
    char* end = nullptr;
    const double value = strtod(digits.c_str(), &end);
    if (end == digits.c_str() || !std::isfinite(value) || value <= 0 || value > kHlsMaxTarget) return std::nullopt;
    return value;
}

// RFC 8216 writes an IV as 0x and 32 hexadecimal digits; anything else
// would decrypt the first block of every segment wrongly.
std::optional<std::array<uint8_t, 16>> ParseIv(std::string_view text) {
    if (text.size() != 34 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::array<uint8_t, 16> iv{};
    for (size_t i = 0; i < iv.size(); ++i) {
        const int high = digit(text[2 + 2 * i]);
        const int low = digit(text[3 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        iv[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return iv;
}

// A method or key format is shown in the reason; a list may say anything.
constexpr size_t kMaxNamedBytes = 40;

HlsKey ParseKey(std::string_view attributes) {
    HlsKey key;
    const std::string method = Attribute(attributes, "METHOD");
    if (method == "NONE") return key;
    if (method.empty()) {
        key.fault = "The playlist's key names no method";
        return key;
    }
    const std::string format = Attribute(attributes, "KEYFORMAT");
    if (method != "AES-128" || (!format.empty() && format != "identity")) {
        const std::string named = method != "AES-128" ? method : format;
        key.fault = "Encrypted HLS streams are not supported (" + named.substr(0, kMaxNamedBytes) + ")";
        return key;
    }
    key.method = HlsKey::Method::kAes128;
    key.uri = Attribute(attributes, "URI");
    const std::string iv = Attribute(attributes, "IV");
    // A malformed IV leaves key.iv empty just as an absent one does; the text in iv tells them
    // apart below, where only the malformed one is a fault.
    if (!iv.empty()) key.iv = ParseIv(iv);
    if (key.uri.empty()) {
        key.fault = "The playlist names no key";
    } else if (!iv.empty() && !key.iv) {
        key.fault = "The playlist's IV is malformed";
    }
    return key;
}

}  // namespace

HlsPlaylist ParseHlsPlaylist(std::string_view text) {
    HlsPlaylist playlist;
    uint64_t sequence = 0;
    bool next_is_variant = false;
    uint64_t bandwidth = 0;
    std::optional<double> target;
    double next_duration = 0;  // of the next segment; 0 for none said
    HlsKey key;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimLine(text.substr(0, end));
        // The last line may lack a newline: end is then npos, the line is all that was left, and
        // the emptied text ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        if (line.starts_with("#EXT-X-STREAM-INF:")) {
            next_is_variant = true;
            playlist.master = true;
            // Without a BANDWIDTH, strtoull reads an empty string and gives 0, which
            // ChooseHlsVariant takes as not stated.
            bandwidth = strtoull(Attribute(line.substr(18), "BANDWIDTH").c_str(), nullptr, 10);
        } else if (line.starts_with("#EXT-X-TARGETDURATION:")) {
            target = Seconds(line.substr(22));
        } else if (line.starts_with("#EXTINF:")) {
            const std::string_view value = line.substr(8);
            // "9.009,Title" gives 9.009; an unusable duration becomes 0 and is replaced after the
            // loop.
            next_duration = Seconds(value.substr(0, value.find(','))).value_or(0);
        } else if (line.starts_with("#EXT-X-MEDIA-SEQUENCE:")) {
            sequence = strtoull(std::string(line.substr(22)).c_str(), nullptr, 10);
        } else if (line.starts_with("#EXT-X-ENDLIST")) {
            playlist.ended = true;
        } else if (line.starts_with("#EXT-X-KEY:")) {
            // Stays in force for the segments that follow, each of which takes a copy, until
            // another key tag replaces it.
            key = ParseKey(line.substr(11));
            // The fault is tested too because ParseKey returns on a refused method without setting
            // key.method.
            if (key.method != HlsKey::Method::kNone || !key.fault.empty()) playlist.encrypted = true;
        } else if (line.starts_with("#EXT-X-MAP:")) {
            playlist.map_uri = Attribute(line.substr(11), "URI");
            playlist.map_key = key;
        } else if (line.front() != '#') {
            if (next_is_variant) {
                playlist.variants.push_back({std::string(line), bandwidth});
                next_is_variant = false;
            } else {
                // After a media sequence of 120, the first segments get 120, 121 and 122.
                playlist.segments.push_back({std::string(line), sequence++, next_duration, key});
            }
            // Keeps a segment without its own EXTINF from inheriting the duration of the one
            // before.
            next_duration = 0;
        }
    }
    playlist.target_duration = target ? std::max(*target, kHlsMinTarget) : kHlsDefaultTarget;
    // Waits until the whole text is read, since the target duration tag may come after segments
    // that need it.
    for (HlsSegment& segment : playlist.segments) {
        if (segment.duration <= 0) segment.duration = playlist.target_duration;
    }
    return playlist;
}

const HlsVariant* ChooseHlsVariant(const HlsPlaylist& master, uint64_t max_bandwidth) {
    const HlsVariant* best = nullptr;
    const HlsVariant* lowest = nullptr;
    for (const HlsVariant& v : master.variants) {
        if (v.bandwidth == 0) continue;
        // With a limit of 128000, variants of 64000, 96000 and 256000 give 96000; with 48000 none
        // fits and the lowest, 64000, is taken. Of equal bandwidths the one listed first stays.
        if (v.bandwidth <= max_bandwidth && (!best || v.bandwidth > best->bandwidth)) best = &v;
        if (!lowest || v.bandwidth < lowest->bandwidth) lowest = &v;
    }
    if (best) return best;
    if (lowest) return lowest;
    // Reached when no variant states a bandwidth. The result points into master.variants, so it
    // holds only while that list lives unchanged.
    return master.variants.empty() ? nullptr : &master.variants.front();
}

}  // namespace xa
