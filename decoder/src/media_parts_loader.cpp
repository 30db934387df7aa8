// libxaudio_media.so's parts: libxaudio_ffmpeg.so and libxaudio_http.so
// from the same folder, each loaded once per process by the first input
// thread that needs it.
#include <mutex>

#include "media_parts.h"
#include "own_library.h"

namespace xa {
namespace {

template <typename Part>
const Part* LoadOnce(const char* file, const char* entry, std::string* error) {
    static std::mutex mu;
    static const Part* part = nullptr;
    std::lock_guard lock(mu);
    if (!part) part = static_cast<const Part*>(OpenOwnLibrary(file, entry, error));
    return part;
}

}  // namespace

const FfmpegPart* LoadFfmpegPart(std::string* error) {
    return LoadOnce<FfmpegPart>("libxaudio_ffmpeg.so", "xa_ffmpeg_part", error);
}

const HttpPart* LoadHttpPart(std::string* error) {
    return LoadOnce<HttpPart>("libxaudio_http.so", "xa_http_part", error);
}

}  // namespace xa
