/*
 * Puts the version and the function that opens a MediaDecoder into one static table, which stays
 * valid between calls.
 */
#include "ffmpeg/media_decoder.h"
#include "media/media_parts.h"

namespace xa {
namespace {

std::unique_ptr<Decoder> OpenDecoder(ByteSource* source) { return MediaDecoder::Open(source); }

}  // namespace

const FfmpegPart& LinkedFfmpegPart() {
    static const FfmpegPart part{FfmpegPart::kVersion, &OpenDecoder};
    return part;
}

}  // namespace xa
