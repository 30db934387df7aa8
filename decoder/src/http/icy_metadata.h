#pragma once
// The text inside an ICY metadata block, e.g.
//   StreamTitle='Artist - Title';StreamUrl='http://example.org/';
// padded with zero bytes to a multiple of 16.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xa {

struct IcyMetadata {
    // Raw bytes as the station sent them; absent when the block lacks the key.
    std::optional<std::string> title;
    std::optional<std::string> url;
};

// Stations put unescaped quotes into titles and sometimes cut the block
// short, so a value ends only at a "';" that is followed by the next key
// or by the end of the block; a value without a terminator runs to the end.
IcyMetadata ParseIcyMetadata(std::string_view block);

// The value of an icy-metaint header: the audio byte count between two
// metadata blocks. Absent when it is not a plain positive number of
// sensible size, in which case the stream is taken as carrying none.
std::optional<size_t> ParseIcyMetaint(std::string_view value);

}  // namespace xa
