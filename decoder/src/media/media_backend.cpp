/*
 * Gathers the decoder, sound output and network openers into one constant table.
 */
#include "engine/media_backend.h"

#include "media/decoder_choice.h"
#include "media/media_parts.h"

namespace xa {
namespace {

std::unique_ptr<ByteSource> OpenHttp(const std::string& url, SourceListener* listener, std::string* error) {
    const HttpPart* part = LoadHttpPart(error);
    // Null means only that the part could not be loaded; a bad address still yields a source.
    return part ? part->open_http_source(url, listener) : nullptr;
}

}  // namespace

const MediaBackend& LinkedMediaBackend() {
    static const MediaBackend backend{MediaBackend::kVersion, &OpenDecoderFor, &MakeDeviceOutput, &OpenHttp};
    return backend;
}

}  // namespace xa
