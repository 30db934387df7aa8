// The exported C interface: argument checks, then the player.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "video_player.h"
#include "xavideo.h"

struct xav_video {
    std::unique_ptr<xav::VideoPlayer> impl;
};

namespace {

void CopyError(const std::string& text, char* error, size_t size) {
    if (!error || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(error, text.data(), n);
    error[n] = '\0';
}

}  // namespace

extern "C" {

XAV_EXPORT void xav_get_api_version(int* major, int* minor) {
    if (major) *major = XAV_API_VERSION_MAJOR;
    if (minor) *minor = XAV_API_VERSION_MINOR;
}

XAV_EXPORT xav_video* xav_open(const char* path, xav_frame_fn on_frame, void* user, char* error, size_t error_size) {
    CopyError("", error, error_size);
    if (!path) return nullptr;
    std::string reason;
    auto impl = xav::VideoPlayer::Open(path, on_frame, user, &reason);
    if (!impl) {
        CopyError(reason, error, error_size);
        return nullptr;
    }
    return new (std::nothrow) xav_video{std::move(impl)};
}

XAV_EXPORT void xav_close(xav_video* video) { delete video; }

XAV_EXPORT void xav_set_output_size(xav_video* video, int width, int height) {
    if (video) video->impl->SetOutputSize(width, height);
}

XAV_EXPORT void xav_play(xav_video* video) {
    if (video) video->impl->Play();
}

XAV_EXPORT void xav_pause(xav_video* video) {
    if (video) video->impl->Pause();
}

XAV_EXPORT void xav_stop(xav_video* video) {
    if (video) video->impl->Stop();
}

XAV_EXPORT int xav_mode(const xav_video* video) { return video ? video->impl->Mode() : XAV_MODE_STOPPED; }

XAV_EXPORT int64_t xav_length_ms(const xav_video* video) { return video ? video->impl->LengthMs() : 0; }

XAV_EXPORT int64_t xav_position_ms(const xav_video* video) { return video ? video->impl->PositionMs() : 0; }

}  // extern "C"
