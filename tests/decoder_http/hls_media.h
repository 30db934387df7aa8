#pragma once
// HLS made during the test run: a 660 Hz tone cut by the ffmpeg tool into
// 2 s segments of AAC in MPEG-TS, plain or encrypted with AES-128.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hls_test {

struct HlsEncryption {
    std::string key;      // 16 bytes
    std::string key_uri;  // as the list names it
    // 32 hexadecimal digits: ffmpeg encrypts (-hls_key_info_file) and the
    // list's key tag says the IV. Empty: each segment is encrypted by the
    // openssl tool with its media sequence number (from 41 on) as the IV,
    // and the tag says none, as packagers that leave the IV to the number
    // write it.
    std::string iv_hex;
};

struct HlsMedia {
    std::string list;                                           // the media playlist's text
    std::vector<std::pair<std::string, std::string>> segments;  // file name and bytes, in order
};

// Made in `folder` (made anew); nullopt when a tool failed.
std::optional<HlsMedia> MakeHls(const std::string& folder, int seconds,
                                const std::optional<HlsEncryption>& encryption = std::nullopt);

}  // namespace hls_test
