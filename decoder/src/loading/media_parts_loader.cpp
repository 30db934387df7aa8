// libxaudio_media.so's parts: libxaudio_ffmpeg.so and libxaudio_http.so
// from the same folder, each loaded by the first input thread that needs it.
#include "media/media_parts.h"
#include "loading/own_library.h"

namespace xa {

const FfmpegPart* LoadFfmpegPart(std::string* error) {
    return LoadOwnLibraryOnce<FfmpegPart>("libxaudio_ffmpeg.so", "xa_ffmpeg_part", error);
}

const HttpPart* LoadHttpPart(std::string* error) {
    return LoadOwnLibraryOnce<HttpPart>("libxaudio_http.so", "xa_http_part", error);
}

}  // namespace xa
