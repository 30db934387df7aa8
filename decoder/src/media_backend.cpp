/*
 * Builds the table of function pointers through which callers reach the FFmpeg decoder, the SDL
 * output and the HTTP source linked into the same binary.
 */
#include "media_backend.h"

#include "http_source.h"
#include "media_decoder.h"

namespace xa {
namespace {

std::unique_ptr<Decoder> OpenDecoder(ByteSource* source) { return MediaDecoder::Open(source); }

std::unique_ptr<ByteSource> OpenHttp(const std::string& url, SourceListener* listener) {
    return OpenHttpSource(url, listener);
}

}  // namespace

const MediaBackend& LinkedMediaBackend() {
    static const MediaBackend backend{&OpenDecoder, &MakeSdlOutput, &OpenHttp};
    return backend;
}

}  // namespace xa
