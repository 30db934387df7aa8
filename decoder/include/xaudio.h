/*
 * The decoder library's C interface.
 *
 * One opaque handle per player. Every command returns at once with an
 * XA_OK or a negative XA_ERR_* code; what a command achieves comes back
 * later as messages through the notification callback given at creation.
 *
 * Versioning: a change of XA_API_VERSION_MAJOR breaks callers built against
 * an older header; a change of the minor number only adds (new message
 * types, new option fields appended, new functions). Hosts check the pair
 * returned by xa_get_api_version() right after loading the library.
 *
 * Threads: the callback runs on the library's own threads, never on the
 * caller's. It must copy what it needs out of the message (pointers inside
 * it are valid only during the call), hand that to its own thread, and
 * return quickly. It must not call back into the library. After
 * xa_player_delete() returns, the callback is never called again.
 */
#ifndef XAUDIO_H
#define XAUDIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XA_API_VERSION_MAJOR 3
#define XA_API_VERSION_MINOR 9

#if defined(__GNUC__)
#define XA_EXPORT __attribute__((visibility("default")))
#else
#define XA_EXPORT
#endif

enum {
    XA_OK = 0,
    XA_ERR_INVALID = -1,   /* a null handle or an argument out of range */
    XA_ERR_NO_MEMORY = -2,
    XA_ERR_START = -3      /* the player could not be started */
};

/* Player states carried by XA_MSG_PLAYER_STATE. */
enum {
    XA_PLAYER_STOPPED = 0,
    XA_PLAYER_PLAYING = 1,
    XA_PLAYER_PAUSED = 2,
    XA_PLAYER_EOS = 3      /* the end of a file or of a stream was reached */
};

/* Input states carried by XA_MSG_INPUT_STATE: 0 open, anything else not. */
enum {
    XA_INPUT_OPEN = 0,
    XA_INPUT_CLOSED = 1,
    XA_INPUT_FAILED = 2
};

/* Progress codes carried by XA_MSG_PROGRESS for network streams. */
enum {
    XA_PROGRESS_CONNECTING = 16,      /* before connecting */
    XA_PROGRESS_CONNECTED = 17,       /* the TCP connection stands */
    XA_PROGRESS_REQUEST_SENT = 18,    /* the request has been sent */
    XA_PROGRESS_UNDERFLOW = 19,       /* the sound ran dry on a device while playing */
    XA_PROGRESS_RECOVERED = 20,       /* it filled again after an underflow */
    XA_PROGRESS_PREBUFFERED = 21,     /* enough is buffered to start */
    XA_PROGRESS_BUFFER_FULL = 22,     /* the buffer is full */
    XA_PROGRESS_END_OF_STREAM = 23    /* the server ended the stream */
};

/* Property type codes. Only text properties exist so far. */
enum { XA_PROPERTY_TEXT = 0 };

typedef struct xa_property {
    const char *name;   /* zero-terminated */
    uint32_t type;      /* XA_PROPERTY_TEXT */
    const char *text;   /* zero-terminated value of a text property */
} xa_property;

/*
 * 32 gains per channel, lowest frequency first. Entry k acts on the band
 * from k*fs/64 to (k+1)*fs/64. Values -100..100 map to -12 dB..+12 dB;
 * 0 is unity.
 */
typedef struct xa_equalizer {
    int8_t left[32];
    int8_t right[32];
} xa_equalizer;

typedef enum xa_message_type {
    XA_MSG_INPUT_STATE = 1,       /* u.state */
    XA_MSG_PLAYER_STATE = 2,      /* u.state */
    XA_MSG_INPUT_POSITION = 3,    /* u.position */
    XA_MSG_INPUT_TIMECODE = 4,    /* u.timecode */
    XA_MSG_STREAM_DURATION = 5,   /* u.duration, whole seconds */
    XA_MSG_STREAM_PARAMETERS = 6, /* u.parameters */
    XA_MSG_STREAM_PROPERTIES = 7, /* u.properties */
    XA_MSG_PROGRESS = 8,          /* u.progress */
    XA_MSG_OUTPUT_VOLUME = 9,     /* u.volume, after every xa_set_output_volume */
    XA_MSG_OUTPUT_BALANCE = 10,   /* u.volume.balance */
    XA_MSG_OUTPUT_PCM_LEVEL = 11, /* u.volume.pcm */
    XA_MSG_OUTPUT_MASTER_LEVEL = 12, /* u.volume.master */
    XA_MSG_CODEC_EQUALIZER = 13,  /* u.equalizer, null when switched off */
    XA_MSG_OUTPUT_ERROR = 14,     /* u.text: the output device could not be opened;
                                     also sent right before the XA_INPUT_OPEN
                                     of an input whose sound has no device */
    XA_MSG_NEXT_INPUT = 15        /* u.state as XA_MSG_INPUT_STATE (since 3.9): with
                                     continuous play on, the first open after an
                                     end of stream is being heard now, or failed;
                                     its own messages follow */
} xa_message_type;

typedef struct xa_message {
    xa_message_type type;
    union {
        int32_t state;
        struct { uint32_t offset; uint32_t range; } position;
        struct { uint8_t hours, minutes, seconds, fractions; } timecode;
        uint32_t duration;
        struct { uint32_t frequency; int16_t bitrate; uint8_t channels; } parameters;
        struct { uint32_t count; const xa_property *items; } properties;
        struct { uint8_t source; uint8_t code; int16_t value; const char *text; } progress;
        struct { uint8_t master, pcm, balance; } volume;
        const xa_equalizer *equalizer;
        const char *text;
    } u;
} xa_message;

typedef void (*xa_notify_fn)(void *user, const xa_message *message);

typedef struct xa_player xa_player;

/* Output choices for xa_player_options.output. */
enum {
    XA_OUTPUT_DEVICE = 0,  /* the desktop's audio device through SDL */
    XA_OUTPUT_NONE = 1     /* no device: samples are pulled as fast as they
                              decode; only useful with a capture file */
};

typedef struct xa_player_options {
    uint32_t struct_size;       /* sizeof(xa_player_options) of the caller */
    int32_t output;             /* XA_OUTPUT_* */
    const char *capture_path;   /* if set, a WAV file receiving exactly what
                                   leaves the sound chain; null for none */
} xa_player_options;

XA_EXPORT void xa_get_api_version(int *major, int *minor);

/* options may be null for the defaults. */
XA_EXPORT int xa_player_new(xa_player **out, const xa_player_options *options,
                            xa_notify_fn notify, void *user);
XA_EXPORT void xa_player_delete(xa_player *player);

/* name: a local file path (its bytes exactly as given) or an http:// or
   https:// address. Replaces the current input; cancels a pending open. */
XA_EXPORT int xa_input_open(xa_player *player, const char *name);
XA_EXPORT int xa_input_seek(xa_player *player, uint32_t offset, uint32_t range);
XA_EXPORT int xa_play(xa_player *player);
XA_EXPORT int xa_pause(xa_player *player);
XA_EXPORT int xa_stop(xa_player *player);

/* Each of 0..100, or -1 to leave that level unchanged. */
XA_EXPORT int xa_set_output_volume(xa_player *player, int balance, int pcm, int master);
XA_EXPORT int xa_output_mute(xa_player *player);
XA_EXPORT int xa_output_unmute(xa_player *player);

/* equalizer null switches the equalizer off; the record is copied. */
XA_EXPORT int xa_set_codec_equalizer(xa_player *player, const xa_equalizer *equalizer);
/* Answered by an XA_MSG_CODEC_EQUALIZER message. */
XA_EXPORT int xa_get_codec_equalizer(xa_player *player);

/*
 * Continuous play (since 3.9; off at creation), for a host that opens the
 * next input when it is told of the end. While on, the end of a file
 * (XA_PLAYER_EOS) is told as soon as it is decoded, while its last half
 * second still plays. A file opened before that has been played follows it
 * without a break: the output stays open at its rate (the new input is
 * resampled to it), and the new input's messages, from its XA_MSG_INPUT_STATE
 * on, come when its first sample is played; a seek to its start is then
 * nothing to do. A seek that comes instead is done once the last audio has
 * been played; a play is nothing to do meanwhile.
 */
XA_EXPORT int xa_set_continuous_play(xa_player *player, int on);

#ifdef __cplusplus
}
#endif

#endif
