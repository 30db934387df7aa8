#pragma once
// The two parts of the media half with dependency trees of their own, each
// in a library of its own beside it and loaded at its first use: FFmpeg's
// demuxers and decoders (some 130 libraries, 18 MiB while decoding) for
// what is neither MPEG audio nor plain WAV, and libcurl (30 libraries,
// 5 MiB) for network streams. Playing a local MP3 or WAV needs neither. In
// the static engine both are linked in.
#include <memory>
#include <string>

#include "engine/byte_source.h"
#include "engine/decoder.h"
#include "engine/table_version.h"

namespace xa {

struct FfmpegPart {
    static constexpr TableVersion kVersion{3, 0};
    TableVersion version;
    // Null when nothing decodable is found; the source outlives the decoder.
    std::unique_ptr<Decoder> (*open_decoder)(ByteSource* source);
};

struct HttpPart {
    static constexpr TableVersion kVersion{3, 0};
    TableVersion version;
    // Always a source; it connects in the background.
    std::unique_ptr<ByteSource> (*open_http_source)(const std::string& url, SourceListener* listener);
};

// Loaded once and kept; null with the reason when the part cannot be had
// (tried again at the next call: the file may be put back).
const FfmpegPart* LoadFfmpegPart(std::string* error);
const HttpPart* LoadHttpPart(std::string* error);

// The parts as linked into this binary.
const FfmpegPart& LinkedFfmpegPart();
const HttpPart& LinkedHttpPart();

}  // namespace xa
