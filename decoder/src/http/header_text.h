#pragma once
// The small text rules of HTTP header lines and ICY values.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xa {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;  // lower-case names

inline std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// ASCII only: header names and schemes are ASCII, and a locale must not
// change them.
inline std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

}  // namespace xa
