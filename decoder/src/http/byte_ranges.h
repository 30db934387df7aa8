#pragma once
// What an HTTP answer says about ranges of its body (RFC 9110, 14): whether
// the audio it brings is a file that can be fetched again from any byte,
// and where the body of an answer to a Range request starts.
#include <cstdint>
#include <optional>

#include "http/header_text.h"

namespace xa {

// The size of the file an answer to a plain request brings, when its
// server serves ranges of it: a 200 with "Accept-Ranges: bytes" and a
// Content-Length, or a 206 of the whole with a Content-Range that gives
// the total. Nothing for a station (ICY metadata, no length) or a server
// that does not say.
std::optional<int64_t> RangedFileSize(int status, const HttpHeaders& headers);

// Where the body of an answer to "Range: bytes=N-" starts in the file: a
// 206's first byte, 0 for a 200 (the server ignored the range and sends
// it all). Nothing for any other answer.
std::optional<int64_t> RangeStart(int status, const HttpHeaders& headers);

}  // namespace xa
