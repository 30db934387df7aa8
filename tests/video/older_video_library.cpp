// A video library of the interface's previous major version, with every
// entry point of the current one: the component must refuse it by its
// version alone.
#include "xavideo.h"

extern "C" {

XAV_EXPORT void xav_get_api_version(int* major, int* minor) {
    if (major) *major = XAV_API_VERSION_MAJOR - 1;
    if (minor) *minor = 0;
}

XAV_EXPORT xav_video* xav_open(const char*, xav_wakeup_fn, void*) { return nullptr; }
XAV_EXPORT void xav_close(xav_video*) {}
XAV_EXPORT const xav_message* xav_next_message(xav_video*) { return nullptr; }
XAV_EXPORT void xav_set_output_size(xav_video*, int, int) {}
XAV_EXPORT void xav_play(xav_video*) {}
XAV_EXPORT void xav_pause(xav_video*) {}
XAV_EXPORT void xav_stop(xav_video*) {}

}  // extern "C"
