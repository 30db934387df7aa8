/*
 * A stand-in decoder library for behaviour tests.
 *
 * libfake_xaudio.so (in the build's bin folder, beside the program) exports
 * every xa_* entry point of xaudio.h. It decodes nothing and never sends a
 * message by itself: each command is recorded in a thread-safe log and
 * answered with XA_OK; messages reach the host only when a test injects
 * them with the functions below. They pass through the real library's
 * ring, merging and wake-ups included.
 *
 * Using it from a test:
 *   - link the test executable against the CMake target `fake_xaudio`;
 *   - point the component at the same file, e.g. XaudioPath =
 *     FAKE_XAUDIO_PATH (the target's compile definition, its full path).
 *     The dynamic loader then hands the component the copy already loaded
 *     for the test, so the control functions below act on the library the
 *     component talks to.
 *
 * Variants for start failures: libfake_xaudio_no_<entry>.so (targets
 * fake_xaudio_no_<entry>, e.g. fake_xaudio_no_xa_play) are the same
 * library with the one entry point <entry> not exported, for every xa_*
 * entry point. Do not link against them; load them by path only. Their
 * directory is FAKE_XAUDIO_DIR.
 *
 * Log lines, one per accepted command (a command given a null handle is
 * answered XA_ERR_INVALID and not logged); numbers in decimal:
 *   player_new default                      options were null
 *   player_new output=<n> capture=<path>    capture=none when capture_path is null
 *   player_delete
 *   input_open <name bytes exactly>
 *   input_open_range <start> <end> <per_second> <name bytes exactly>
 *   input_seek <offset> <range>
 *   play | pause | stop
 *   set_output_volume <balance> <pcm> <master>
 *   output_mute | output_unmute
 *   set_codec_equalizer off
 *   set_codec_equalizer <left 0..31> <right 0..31>   64 numbers, space-separated
 *   get_codec_equalizer
 * xa_get_api_version, xa_error_string and xa_next_message are not logged.
 */
#ifndef FAKE_XAUDIO_H
#define FAKE_XAUDIO_H

#include <xaudio.h>

#ifdef __cplusplus
#include <string>
#include <vector>
extern "C" {
#endif

/* Forgets the log and restores the defaults: this header's version, xa_player_new
   accepted. Players that exist stay alive and keep receiving injections. */
XA_EXPORT void fake_xa_reset(void);

/* The version that xa_get_api_version reports from now on. */
XA_EXPORT void fake_xa_set_version(int major, int minor);

/* Nonzero: xa_player_new fails with XA_ERR_START (and logs nothing);
   zero: it succeeds again. */
XA_EXPORT void fake_xa_set_refuse_start(int refuse);

/* The number of players created and not yet deleted. */
XA_EXPORT int fake_xa_player_count(void);

/* Sends the message as the newest live player's, from the calling thread:
   copies it into the player's ring and calls the wake-up function if the
   host is due one, before returning. The message and whatever it points to
   need only live during this call. Any thread may inject, concurrently
   with others; with the ring full it waits for the host to read, so the
   host's own thread injects only a few. Returns XA_OK, or XA_ERR_INVALID
   when no player exists. */
XA_EXPORT int fake_xa_inject(const xa_message* message);

/* The same from a fresh helper thread, as the real library's threads do;
   returns once that thread has sent all `count` messages, in order. */
XA_EXPORT int fake_xa_inject_from_thread(const xa_message* messages, int count);

/* The recorded commands since the last take (or reset), one per line, each
   line ending in '\n', and empties the log. The text stays valid until the
   next call of fake_xa_take_log or fake_xa_reset. */
XA_EXPORT const char* fake_xa_take_log(void);

#ifdef __cplusplus
}

/* fake_xa_take_log split into its lines, without the line ends. */
inline std::vector<std::string> fake_xa_take_log_lines() {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = fake_xa_take_log(); *p; ++p) {
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *p;
        }
    }
    return lines;
}
#endif

#endif
