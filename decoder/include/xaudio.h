/*
 * The decoder library's C interface.
 *
 * One opaque handle per player. Every command returns at once with an
 * XA_OK or a negative XA_ERR_* code; what a command achieves comes back
 * later as messages, which the host pulls with xa_next_message().
 *
 * Versioning: a change of XA_API_VERSION_MAJOR breaks callers built against
 * an older header; a change of the minor number only adds (new message
 * types, new option fields appended, new functions). Hosts check the pair
 * returned by xa_get_api_version() right after loading the library and
 * refuse another major number or an older minor one. CHANGES beside this
 * header lists what each version changed.
 *
 * Messages: each player keeps the messages the host has not read yet in a
 * ring of its own, in the order they were sent. Once XA_MESSAGE_SLOTS / 4
 * messages wait unread, a place reached (a position with its time code, or
 * a lone time code) replaces the place that is the last thing unread, if
 * it is one (the newest wins): a host that reads late gets the latest
 * place, never a growing backlog, and a position always with its time
 * code; a host that keeps up gets every place. Every other message is kept.
 * Should XA_MESSAGE_SLOTS messages wait unread, the library's threads that
 * send more hold still until the host reads (the player pauses rather
 * than losing a state, an error or an end); nothing waits on the host's
 * own calls: the answer to a level or equalizer command made then
 * replaces the newest unread answer of its kind, if there is one.
 *
 * Threads: the wake-up function given at creation is called on any thread,
 * the library's or the caller's, when a message arrives while the host has
 * read everything (its last xa_next_message() returned NULL). It must
 * return quickly and must not call back into the library; it typically
 * posts an event to the host's own thread, which then reads. A host reads
 * from one thread at a time. After xa_player_delete() returns, the wake-up
 * function is never called again.
 */
#ifndef XAUDIO_H
#define XAUDIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XA_API_VERSION_MAJOR 4
#define XA_API_VERSION_MINOR 3

/* The unread messages a player keeps that cannot be merged (see above). */
#define XA_MESSAGE_SLOTS 256

#if defined(__GNUC__)
#define XA_EXPORT __attribute__((visibility("default")))
#else
#define XA_EXPORT
#endif

/* Results of the commands; xa_error_string() names each. */
enum {
    XA_OK = 0,
    XA_ERR_INVALID = -1, /* a null handle or pointer, or an argument out of range */
    XA_ERR_NO_MEMORY = -2,
    XA_ERR_START = -3 /* the player could not be started */
};

/* Player states carried by XA_MSG_PLAYER_STATE. */
enum {
    XA_PLAYER_STOPPED = 0,
    XA_PLAYER_PLAYING = 1,
    XA_PLAYER_PAUSED = 2,
    XA_PLAYER_EOS = 3 /* the end of a file or of a stream was reached */
};

/* Input states carried by XA_MSG_INPUT_STATE: 0 open, anything else not. */
enum { XA_INPUT_OPEN = 0, XA_INPUT_CLOSED = 1, XA_INPUT_FAILED = 2 };

/* Progress codes carried by XA_MSG_PROGRESS, sent for network streams
   only, as the stream reaches each stage. */
enum {
    XA_PROGRESS_CONNECTING = 16,   /* before connecting */
    XA_PROGRESS_CONNECTED = 17,    /* the TCP connection stands */
    XA_PROGRESS_REQUEST_SENT = 18, /* the request has been sent */
    XA_PROGRESS_UNDERFLOW = 19,    /* the sound ran dry on a device while playing */
    XA_PROGRESS_RECOVERED = 20,    /* it filled again after an underflow */
    XA_PROGRESS_PREBUFFERED = 21,  /* enough is buffered to start */
    XA_PROGRESS_BUFFER_FULL = 22,  /* the buffer is full */
    XA_PROGRESS_END_OF_STREAM = 23 /* the server ended the stream */
};

/* Connection states carried by XA_MSG_CONNECTION for network inputs;
   u.connection.text says why, in English, for the user. */
enum {
    XA_CONNECTION_LOST = 1,     /* a stream that played ended unasked (text: why);
                                   the library connects again by itself, at once
                                   and then with growing pauses, until it plays,
                                   the server says it is gone, or another input
                                   or xa_stop() ends it */
    XA_CONNECTION_RESTORED = 2, /* a new connection after a loss plays (text: "") */
    XA_CONNECTION_FAILED = 3,   /* the stream cannot be had (text: why, e.g.
                                   "Connection refused", "Server answered 404");
                                   comes before the input or player state that
                                   the failure leads to */
    XA_CONNECTION_SKIPPED = 4   /* a part of the stream (an HLS segment) could not
                                   be had and was left out; the stream plays on
                                   (text: why, e.g. "Server answered 404") */
};

/* Property type codes. Only text properties exist so far. */
enum { XA_PROPERTY_TEXT = 0 };

typedef struct xa_property {
    const char* name; /* zero-terminated UTF-8, never null */
    uint32_t type;    /* XA_PROPERTY_TEXT */
    const char* text; /* zero-terminated UTF-8 value of a text property, never null */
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

/* The messages, each with when it is sent and the member of u it fills. */
typedef enum xa_message_type {
    /* u.state, XA_INPUT_*: OPEN when an xa_input_open() succeeded (after
       the closing of the input before, if any); FAILED when it did not
       (followed by XA_MSG_INPUT_ERROR with the reason when there is one);
       CLOSED when an open input is replaced. An open overtaken by a newer
       one before it finished sends nothing. */
    XA_MSG_INPUT_STATE = 1,
    /* u.state, XA_PLAYER_*: whenever the state changes, and STOPPED again
       after a play that the output refused (XA_MSG_OUTPUT_ERROR follows). */
    XA_MSG_PLAYER_STATE = 2,
    /* u.position: offset of range (range is always 10000) along a file of
       known duration; at the open, after a seek, every fifth of a second of
       played sound, and at the end. Not sent for live streams. */
    XA_MSG_INPUT_POSITION = 3,
    /* u.timecode: the time played, with every position and for live
       streams at the same pace. fractions are hundredths of a second;
       hours stop at 255. */
    XA_MSG_INPUT_TIMECODE = 4,
    /* u.duration: whole seconds, rounded; after XA_INPUT_OPEN when the
       input has a known length, and again when a length only guessed at
       the open (a file that does not state it) has been measured: the
       later one holds. XA_MSG_STREAM_LENGTH follows each. */
    XA_MSG_STREAM_DURATION = 5,
    /* u.length_ms (since 4.3): the length the XA_MSG_STREAM_DURATION just
       before told, in milliseconds, rounded. */
    XA_MSG_STREAM_LENGTH = 18,
    /* u.parameters: after every XA_INPUT_OPEN. frequency in Hz; bitrate in
       kbit/s, 0 when unknown; channels of the input (the output always
       plays two). */
    XA_MSG_STREAM_PARAMETERS = 6,
    /* u.properties: the input's tags after XA_INPUT_OPEN when it has any;
       for a network stream, the whole set again whenever the station's
       headers or its in-band title change. */
    XA_MSG_STREAM_PROPERTIES = 7,
    /* u.progress: a network stream's stages, see XA_PROGRESS_*. */
    XA_MSG_PROGRESS = 8,
    /* u.volume: all three levels, after every xa_set_output_volume(). */
    XA_MSG_OUTPUT_VOLUME = 9,
    /* u.volume.balance, u.volume.pcm, u.volume.master: after
       XA_MSG_OUTPUT_VOLUME, one for each level the command set (not -1),
       in this order. */
    XA_MSG_OUTPUT_BALANCE = 10,
    XA_MSG_OUTPUT_PCM_LEVEL = 11,
    XA_MSG_OUTPUT_MASTER_LEVEL = 12,
    /* u.equalizer: the answer to xa_get_codec_equalizer(); null when the
       equalizer is off. */
    XA_MSG_CODEC_EQUALIZER = 13,
    /* u.text: the output could not play (no sound server or device, or
       its start failed): sent after XA_MSG_PLAYER_STATE STOPPED, and right
       before the XA_INPUT_OPEN of an input whose sound has no device. */
    XA_MSG_OUTPUT_ERROR = 14,
    /* u.text: why the input could not be opened: it cannot be read or
       decoded, or the part of the library it needs cannot be loaded;
       sent after XA_MSG_INPUT_STATE FAILED. */
    XA_MSG_INPUT_ERROR = 16,
    /* u.state as XA_MSG_INPUT_STATE: with continuous play on, the first
       open after an end of stream is being heard now, or failed; its own
       messages follow. */
    XA_MSG_NEXT_INPUT = 15,
    /* u.connection: a network input's connection was lost, came back or
       cannot be had (XA_CONNECTION_*), with the reason for the user. */
    XA_MSG_CONNECTION = 17
} xa_message_type;

typedef struct xa_message {
    xa_message_type type;
    union {
        int32_t state;
        struct {
            uint32_t offset;
            uint32_t range;
        } position;
        struct {
            uint8_t hours, minutes, seconds, fractions;
        } timecode;
        uint32_t duration; /* seconds */
        uint64_t length_ms;
        struct {
            uint32_t frequency; /* Hz */
            int16_t bitrate;    /* kbit/s, 0 when unknown */
            uint8_t channels;
        } parameters;
        struct {
            uint32_t count;
            const xa_property* items;
        } properties;
        struct {
            uint8_t source;   /* always 0: the network input is the only source */
            uint8_t code;     /* XA_PROGRESS_* */
            int16_t value;    /* always 0: no stage carries a figure */
            const char* text; /* zero-terminated English name of the stage, never null */
        } progress;
        struct {
            uint8_t master, pcm, balance;
        } volume; /* 0..100 each; balance 50 is the centre */
        const xa_equalizer* equalizer;
        const char* text; /* zero-terminated UTF-8, never null */
        struct {
            int32_t state;
            const char* text;
        } connection; /* XA_CONNECTION_*; text never null */
    } u;
} xa_message;

/* See "Threads" above. */
typedef void (*xa_wakeup_fn)(void* user);

typedef struct xa_player xa_player;

/* Output choices for xa_player_options.output. */
enum {
    XA_OUTPUT_DEVICE = 0, /* the desktop's audio device through SDL */
    XA_OUTPUT_NONE = 1    /* no device: samples are pulled as fast as they
                             decode; only useful with a capture file */
};

typedef struct xa_player_options {
    uint32_t struct_size;     /* sizeof(xa_player_options) of the caller */
    int32_t output;           /* XA_OUTPUT_* */
    const char* capture_path; /* if set, a WAV file receiving exactly what
                                 leaves the sound chain; null for none */
} xa_player_options;

/* Either pointer may be null. */
XA_EXPORT void xa_get_api_version(int* major, int* minor);

/* A short English text for an XA_OK or XA_ERR_* result; never null. */
XA_EXPORT const char* xa_error_string(int result);

/* options may be null for the defaults. wakeup may be null: such a player
   keeps no messages at all, and xa_next_message() always returns NULL.
   With the device output, adds the environment variables PULSE_PROP
   (empty) and PIPEWIRE_PROPS when they are missing: the streams are labelled
   for the sound server through them, and once the player's threads run
   only their values change, since adding a variable may free the
   environment's array under a thread reading it. */
XA_EXPORT int xa_player_new(xa_player** out, const xa_player_options* options, xa_wakeup_fn wakeup, void* user);
/* Stops the player's threads and frees it; null is ignored. */
XA_EXPORT void xa_player_delete(xa_player* player);

/* The oldest unread message, or NULL when there is none (the next message
   then calls the wake-up function). The message and everything it points
   to stay valid until the next call for this player or its deletion. */
XA_EXPORT const xa_message* xa_next_message(xa_player* player);

/* name: a local file path (its bytes exactly as given) or an http:// or
   https:// address. Replaces the current input; cancels a pending open. */
XA_EXPORT int xa_input_open(xa_player* player, const char* name);
/*
 * Play ranges (since 4.3): as xa_input_open, but only the part [start, end)
 * of a file is played (a track of a single-file album), start and end
 * counted from the file's beginning in units of 1/per_second of a second
 * (75 for a cue sheet's frames); end -1 is the file's end, as is an end
 * beyond it. The first sample played is the one at start, the last the one
 * before end. Positions, time codes, the length and seeks are the range's:
 * its start is time 0 and a seek goes no further than its end. With
 * continuous play on, a range of the file heard that starts where the one
 * heard ends and is opened as it ends (see xa_set_continuous_play) is
 * decoded on from where that one stopped: not a sample is lost or repeated
 * where they join, and the file is not opened again. A range starting at
 * or after the file's end fails to open, with the reason. A network stream
 * plays whole. A negative start, an end at or before the start (other than
 * -1) and per_second 0 are refused with XA_ERR_INVALID.
 */
XA_EXPORT int xa_input_open_range(xa_player* player, const char* name, int64_t start, int64_t end, uint32_t per_second);
/* Goes to offset/range of the input's length (offset past range means the
   end); range 0 is refused with XA_ERR_INVALID. Ignored on live streams. */
XA_EXPORT int xa_input_seek(xa_player* player, uint32_t offset, uint32_t range);
XA_EXPORT int xa_play(xa_player* player);
XA_EXPORT int xa_pause(xa_player* player);
XA_EXPORT int xa_stop(xa_player* player);

/* Each of 0..100, or -1 to leave that level unchanged; anything else is
   refused with XA_ERR_INVALID. */
XA_EXPORT int xa_set_output_volume(xa_player* player, int balance, int pcm, int master);
XA_EXPORT int xa_output_mute(xa_player* player);
XA_EXPORT int xa_output_unmute(xa_player* player);

/* equalizer null switches the equalizer off; the record is copied. */
XA_EXPORT int xa_set_codec_equalizer(xa_player* player, const xa_equalizer* equalizer);
/* Answered by an XA_MSG_CODEC_EQUALIZER message. */
XA_EXPORT int xa_get_codec_equalizer(xa_player* player);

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
XA_EXPORT int xa_set_continuous_play(xa_player* player, int on);

/*
 * ReplayGain (since 4.2; off at creation): each file opened after this call
 * is played at the gain its tags give for the mode (ReplayGain or Opus R128
 * track and album gains, a file with only one of them playing by that one),
 * plus preamp_db, or at untagged_db when it has none, and never louder than
 * its peak tag allows. The gain is applied to the samples as they are
 * decoded, so a file that follows another gaplessly changes it exactly at
 * its first sample; network streams are left as they are. Gains outside
 * -64..+64 dB are refused with XA_ERR_INVALID, as is another mode.
 */
#define XA_REPLAY_GAIN_OFF 0
#define XA_REPLAY_GAIN_TRACK 1
#define XA_REPLAY_GAIN_ALBUM 2
XA_EXPORT int xa_set_replay_gain(xa_player* player, int mode, double preamp_db, double untagged_db);

#ifdef __cplusplus
}
#endif

#endif
