#pragma once
// Picks the decoder for an input by its first bytes: libmpg123 for MPEG
// audio, the reader of our own for plain WAV, FFmpeg for everything else.
#include <memory>
#include <string>

#include "engine/byte_source.h"
#include "engine/decoder.h"

namespace xa {

// Null when nothing decodable is found; *error is set only when FFmpeg's
// part was needed and could not be loaded. The source outlives the decoder.
std::unique_ptr<Decoder> OpenDecoderFor(ByteSource* source, std::string* error);

}  // namespace xa
