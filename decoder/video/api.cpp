// The exported C interface: argument checks, then the player.
#include <new>
#include <system_error>

#include "engine/server_label_environment.h"
#include "video_player.h"
#include "xavideo.h"

// Wraps a VideoPlayer in the handle that C callers hold and passes each call on to it. Calls on a
// null handle do nothing or return null, so the result of a failed open can be passed on. Closing
// joins the player's thread, and the handle and its last message die with it.
struct xav_video {
    xav::VideoPlayer player;
};

extern "C" {

XAV_EXPORT void xav_get_api_version(int* major, int* minor) {
    if (major) *major = XAV_API_VERSION_MAJOR;
    if (minor) *minor = XAV_API_VERSION_MINOR;
}

XAV_EXPORT xav_video* xav_open(const char* path, xav_wakeup_fn wakeup, void* user) {
    if (!path || !wakeup) return nullptr;
    xa::AddLabelVariables();
    try {
        // Built in place, as a player can be neither copied nor moved.
        return new xav_video{xav::VideoPlayer(path, wakeup, user)};
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::system_error&) {
        // No thread for the player.
        return nullptr;
    }
}

XAV_EXPORT void xav_close(xav_video* video) { delete video; }

XAV_EXPORT const xav_message* xav_next_message(xav_video* video) { return video ? video->player.Next() : nullptr; }

XAV_EXPORT void xav_set_output_size(xav_video* video, int width, int height) {
    if (video) video->player.SetOutputSize(width, height);
}

XAV_EXPORT void xav_play(xav_video* video) {
    if (video) video->player.Play();
}

XAV_EXPORT void xav_pause(xav_video* video) {
    if (video) video->player.Pause();
}

XAV_EXPORT void xav_stop(xav_video* video) {
    if (video) video->player.Stop();
}

}  // extern "C"
