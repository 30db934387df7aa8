#ifndef XAVIDEO_H
#define XAVIDEO_H
/* Plays one video file: its sound on an output stream of its own, its
 * pictures handed to the host already scaled, following the sound. All
 * calls but the frame callback are made by one host thread.
 *
 * Versioning as in xaudio.h: hosts check xav_get_api_version() right after
 * loading the library; CHANGES beside this header lists the versions. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XAV_API_VERSION_MAJOR 1
#define XAV_API_VERSION_MINOR 0

#if defined(__GNUC__)
#define XAV_EXPORT __attribute__((visibility("default")))
#else
#define XAV_EXPORT
#endif

typedef struct xav_video xav_video;

/* Either pointer may be null. */
XAV_EXPORT void xav_get_api_version(int* major, int* minor);

/* Called on the library's thread with one picture: width x height pixels,
 * rows of width words each, every word 0xffRRGGBB. The pixels are valid
 * during the call only. It must not call into the library: xav_pause,
 * xav_stop and xav_close wait for a call under way. */
typedef void (*xav_frame_fn)(void* user, const uint32_t* pixels, int width, int height);

enum {
    XAV_MODE_STOPPED = 0, /* open, not moving (also after the end) */
    XAV_MODE_PLAYING = 1,
    XAV_MODE_PAUSED = 2
};

/* Opens a file, stopped at its start. On failure returns NULL and writes
 * the reason into error (NUL-terminated, possibly empty when there is no
 * text for it). */
XAV_EXPORT xav_video* xav_open(const char* path, xav_frame_fn on_frame, void* user, char* error, size_t error_size);
/* Stops everything; no callback runs once this returns. NULL is ignored. */
XAV_EXPORT void xav_close(xav_video* video);

/* Size in pixels of the pictures handed out; 0 or less keeps the video's
 * own. NULL is ignored, as by every call below. */
XAV_EXPORT void xav_set_output_size(xav_video* video, int width, int height);

/* Starts or resumes; after the end, starts again from the beginning. */
XAV_EXPORT void xav_play(xav_video* video);
/* Holds the picture and the sound where they are. Once it returns, no
 * picture is handed out and the position does not move until xav_play. */
XAV_EXPORT void xav_pause(xav_video* video);
/* Like pause, but the mode reads stopped. */
XAV_EXPORT void xav_stop(xav_video* video);

/* XAV_MODE_*; stopped for NULL. */
XAV_EXPORT int xav_mode(const xav_video* video);
/* The video's length in milliseconds, 0 when unknown or for NULL. */
XAV_EXPORT int64_t xav_length_ms(const xav_video* video);
/* Milliseconds from the start to the picture and sound reached, 0 for NULL. */
XAV_EXPORT int64_t xav_position_ms(const xav_video* video);

#ifdef __cplusplus
}
#endif

#endif
