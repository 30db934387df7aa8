// Entry point of libxaudio_http.so, looked up by libxaudio_media.so.
#include "media/media_parts.h"

extern "C" __attribute__((visibility("default"))) const xa::HttpPart* xa_http_part() { return &xa::LinkedHttpPart(); }
