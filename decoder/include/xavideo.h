#ifndef XAVIDEO_H
#define XAVIDEO_H
/* Plays one video file: its sound on an output stream of its own, its
 * pictures scaled for the host, following the sound.
 *
 * Commands return at once; what they achieve, and what the video does on
 * its own, comes back as messages the host pulls with xav_next_message(),
 * as with xaudio.h's players.
 *
 * Messages: each video keeps the messages the host has not read yet in a
 * ring of its own, in the order they were sent. A place reached or a
 * picture replaces the unread place or picture at the ring's end, if there
 * is one (the newest wins; a picture is kept when only a place follows
 * it), so a host that reads late gets the latest picture, never a growing
 * backlog. Opened, mode, end and error messages are never merged nor
 * dropped: should XAV_MESSAGE_SLOTS of them wait unread, the library's
 * thread holds still until the host reads. Nothing waits on the host's own
 * calls: the mode message of a command made then replaces the newest unread
 * mode message.
 *
 * Threads: all calls but the wake-up function are made by one host thread.
 * The wake-up function given to xav_open() is called on any thread, the
 * library's or the caller's, with no lock of the library's held, when a
 * message arrives while the host has read everything (its last
 * xav_next_message() returned NULL). It must return quickly and must not
 * call back into the library; it typically posts an event to the host's
 * own thread, which then reads. After xav_close() returns it is never
 * called again.
 *
 * Versioning as in xaudio.h: hosts check xav_get_api_version() right after
 * loading the library; CHANGES beside this header lists the versions. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XAV_API_VERSION_MAJOR 2
#define XAV_API_VERSION_MINOR 0

/* The unread opened, mode, end and error messages a video keeps; before,
   between and after them at most one place or picture waits as well, so no
   more than 2 * XAV_MESSAGE_SLOTS + 1 messages are ever unread. */
#define XAV_MESSAGE_SLOTS 32

#if defined(__GNUC__)
#define XAV_EXPORT __attribute__((visibility("default")))
#else
#define XAV_EXPORT
#endif

typedef struct xav_video xav_video;

/* Either pointer may be null. */
XAV_EXPORT void xav_get_api_version(int* major, int* minor);

enum {
    XAV_MODE_STOPPED = 0, /* open, not moving (also after the end) */
    XAV_MODE_PLAYING = 1,
    XAV_MODE_PAUSED = 2
};

typedef enum xav_message_type {
    /* The file was read and can be shown: u.opened. Sent once, without
       waiting for the sound's output; only the modes of commands given
       before it can come first. The video stands at its start, in the mode
       those commands left (stopped when there were none). */
    XAV_MSG_OPENED = 1,
    /* The file cannot be shown: u.error. Sent once, instead of
       XAV_MSG_OPENED; the video then ignores every command and is only to
       be closed. */
    XAV_MSG_ERROR = 2,
    /* The mode changed or was commanded: u.mode. Each xav_play, xav_pause
       and xav_stop sends one, in the call, with the mode it left; the end
       sends XAV_MODE_STOPPED at the length. */
    XAV_MSG_MODE = 3,
    /* The place reached while playing: u.position. Sent when 200 ms went
       by without a picture or a place sent, e.g. while the sound outlasts
       the pictures; every picture carries its place as well. */
    XAV_MSG_POSITION = 4,
    /* A new picture is ready: u.picture, at the output size. Sent when the
       sound's clock reaches the picture's time. */
    XAV_MSG_PICTURE = 5,
    /* The last picture and the last sound sample were played; sent after
       the XAV_MSG_MODE of the end. */
    XAV_MSG_END = 6
} xav_message_type;

typedef struct xav_message {
    xav_message_type type;
    union {
        struct {
            int64_t length_ms; /* milliseconds; 0 when unknown */
            int32_t width;     /* the video's own picture size, pixels */
            int32_t height;
        } opened;
        /* The reason, NUL-terminated, empty when there is no text for it
           (e.g. a name that is not a regular file). */
        const char* error;
        struct {
            int32_t mode;        /* XAV_MODE_* */
            int64_t position_ms; /* milliseconds from the start, where it changed */
            /* How many xav_play, xav_pause and xav_stop calls the video had
               been given when the mode was sent: a host that counts its
               commands knows a mode overtaken by a later command. */
            uint32_t commands;
        } mode;
        struct {
            int64_t position_ms; /* milliseconds from the start */
        } position;
        struct {
            /* width x height pixels, rows of width words each, every word
               0xffRRGGBB. */
            const uint32_t* pixels;
            int32_t width;
            int32_t height;
            /* milliseconds from the start: the place reached when the
               picture was handed out, or a later place merged into it */
            int64_t position_ms;
        } picture;
    } u;
} xav_message;

typedef void (*xav_wakeup_fn)(void* user);

/* Starts opening a file and returns at once; XAV_MSG_OPENED or
   XAV_MSG_ERROR tells how it went. NULL only for a null path or wake-up
   function, or without memory or a thread. Adds the environment variables
   PULSE_PROP (empty) and PIPEWIRE_PROPS when they are missing, as
   xa_player_new() does. */
XAV_EXPORT xav_video* xav_open(const char* path, xav_wakeup_fn wakeup, void* user);
/* Stops everything and frees the video with its messages; no wake-up comes
   once this returns. NULL is ignored. */
XAV_EXPORT void xav_close(xav_video* video);

/* The oldest unread message, valid until the next call or xav_close(), or
   NULL when there is none (the next message then wakes the host). Once
   xav_pause or xav_stop has returned, no picture or place sent before it
   is read any more. NULL for NULL. */
XAV_EXPORT const xav_message* xav_next_message(xav_video* video);

/* Size in pixels of the pictures handed out; 0 or less keeps the video's
   own. NULL is ignored, as by every call below. */
XAV_EXPORT void xav_set_output_size(xav_video* video, int width, int height);

/* Starts or resumes; after the end, starts again from the beginning. Before
   XAV_MSG_OPENED it plays once the file is read. */
XAV_EXPORT void xav_play(xav_video* video);
/* Holds the picture and the sound where they are, when playing. Once it
   returns, no picture and no place is read until xav_play. */
XAV_EXPORT void xav_pause(xav_video* video);
/* Like pause, but the mode reads stopped. */
XAV_EXPORT void xav_stop(xav_video* video);

#ifdef __cplusplus
}
#endif

#endif
