// Entry point of libxaudio_ffmpeg.so, looked up by libxaudio_media.so.
#include "media/media_parts.h"

extern "C" __attribute__((visibility("default"))) const xa::FfmpegPart* xa_ffmpeg_part() {
    return &xa::LinkedFfmpegPart();
}
