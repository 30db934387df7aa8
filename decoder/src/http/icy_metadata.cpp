/*
 * Reads the two texts that tell a player about in-stream metadata: the block itself and the header
 * giving its spacing. Both parsers work on the view they are given and share no state. The block
 * parser walks from key to key, and KeyAt serves it twice: to open a pair, and to tell a real
 * terminator from the same two characters inside a value.
 */
#include "http/icy_metadata.h"

#include <cctype>

namespace xa {
namespace {

// Real stations use 8 KiB to 64 KiB; anything past this is a broken header.
constexpr size_t kMaxMetaint = 1 << 20;

bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Zero bytes count as blank because they pad a block. The cast keeps isspace defined for bytes
// above 0x7F.
bool IsBlank(char c) { return c == '\0' || std::isspace(static_cast<unsigned char>(c)); }

// Whether a key of the form Name=' starts at pos; sets value_start past it.
bool KeyAt(std::string_view text, size_t pos, std::string_view& key, size_t& value_start) {
    size_t end = pos;
    while (end < text.size() && IsKeyChar(text[end])) ++end;
    // Near the end of the text substr returns fewer than two characters, so the comparison fails
    // without reading past it.
    if (end == pos || text.substr(end, 2) != "='") return false;
    key = text.substr(pos, end - pos);
    value_start = end + 2;
    return true;
}

bool OnlyBlanksFrom(std::string_view text, size_t pos) {
    for (; pos < text.size(); ++pos) {
        if (!IsBlank(text[pos])) return false;
    }
    return true;
}

}  // namespace

IcyMetadata ParseIcyMetadata(std::string_view block) {
    IcyMetadata result;
    size_t pos = 0;
    while (pos < block.size() && IsBlank(block[pos])) ++pos;
    std::string_view key;
    size_t value_start = 0;
    while (pos < block.size() && KeyAt(block, pos, key, value_start)) {
        size_t value_end = std::string_view::npos;
        size_t next = block.size();
        // In StreamTitle='It';s';StreamUrl='' the first candidate is followed by s'; which is no
        // key, so the search moves on and the title becomes It';s.
        for (size_t q = block.find("';", value_start); q != std::string_view::npos; q = block.find("';", q + 1)) {
            std::string_view next_key;
            size_t ignored;
            if (OnlyBlanksFrom(block, q + 2) || KeyAt(block, q + 2, next_key, ignored)) {
                value_end = q;
                next = q + 2;
                break;
            }
        }
        if (value_end == std::string_view::npos) {
            // Cut short: the rest is the value, minus padding and a lone closing quote.
            value_end = block.size();
            while (value_end > value_start && IsBlank(block[value_end - 1])) --value_end;
            if (value_end > value_start && block[value_end - 1] == '\'') --value_end;
        }
        const std::string value(block.substr(value_start, value_end - value_start));
        // Other keys are stepped over, a repeated key replaces the earlier value, and an empty
        // value is still present, as an empty string.
        if (key == "StreamTitle") {
            result.title = value;
        } else if (key == "StreamUrl") {
            result.url = value;
        }
        pos = next;
    }
    return result;
}

std::optional<size_t> ParseIcyMetaint(std::string_view value) {
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    size_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<size_t>(c - '0');
        // Testing after each digit keeps number small enough that the next multiplication cannot
        // overflow, however long the header is.
        if (number > kMaxMetaint) return std::nullopt;
    }
    if (number == 0) return std::nullopt;
    return number;
}

}  // namespace xa
