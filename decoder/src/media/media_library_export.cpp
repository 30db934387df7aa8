// Entry point of libxaudio_media.so, looked up by libxaudio.so.
#include "engine/media_backend.h"

extern "C" __attribute__((visibility("default"))) const xa::MediaBackend* xa_media_backend() {
    return &xa::LinkedMediaBackend();
}
