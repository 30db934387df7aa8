// The exported C interface: argument checks, then the player.
#include <cmath>
#include <cstddef>
#include <new>

#include "engine/server_label_environment.h"
#include "engine/player.h"
#include "xaudio.h"

// The handle C callers hold. The player is a direct member, so both share one allocation and
// deleting the handle also destroys the player.
struct xa_player {
    xa::Player impl;
};

namespace {

// Both ends count as valid: -1 and 100 pass, -2 and 101 do not.
bool InLevelRange(int v) { return v >= -1 && v <= 100; }

}  // namespace

extern "C" {

XA_EXPORT void xa_get_api_version(int* major, int* minor) {
    if (major) *major = XA_API_VERSION_MAJOR;
    if (minor) *minor = XA_API_VERSION_MINOR;
}

// Returns string literals, never null, so the caller must not free them; a code outside the list
// still gets a text.
XA_EXPORT const char* xa_error_string(int result) {
    switch (result) {
    case XA_OK: return "success";
    case XA_ERR_INVALID: return "invalid argument";
    case XA_ERR_NO_MEMORY: return "out of memory";
    case XA_ERR_START: return "the player could not be started";
    default: return "unknown error";
    }
}

// Past the null check, *out is cleared first, so every later failure leaves the caller with a null
// handle. Null options mean device output and no capture.
XA_EXPORT int xa_player_new(xa_player** out, const xa_player_options* options, xa_wakeup_fn wakeup, void* user) {
    if (!out) return XA_ERR_INVALID;
    *out = nullptr;
    int output = XA_OUTPUT_DEVICE;
    const char* capture = nullptr;
    if (options) {
        // Older callers pass a shorter record; read only what they know.
        const size_t size = options->struct_size;
        // The record must reach the end of the output field. If that field began at offset 8 and
        // took 4 bytes, a size of 12 would pass and 11 would be refused.
        if (size < offsetof(xa_player_options, output) + sizeof options->output) return XA_ERR_INVALID;
        output = options->output;
        // A record ending before or inside this field leaves capture null; a longer one is
        // accepted and its extra bytes are ignored.
        if (size >= offsetof(xa_player_options, capture_path) + sizeof options->capture_path)
            capture = options->capture_path;
    }
    if (output != XA_OUTPUT_DEVICE && output != XA_OUTPUT_NONE) return XA_ERR_INVALID;
    if (output == XA_OUTPUT_DEVICE) xa::AddLabelVariables();
    // No exception may cross into C callers, so each becomes a result code. If the constructor
    // throws, new releases the memory and *out is never assigned.
    try {
        *out = new xa_player{xa::Player(output, capture, wakeup, user)};
    } catch (const std::bad_alloc&) {
        return XA_ERR_NO_MEMORY;
    } catch (...) {
        return XA_ERR_START;
    }
    return XA_OK;
}

XA_EXPORT void xa_player_delete(xa_player* player) { delete player; }

XA_EXPORT const xa_message* xa_next_message(xa_player* player) { return player ? player->impl.NextMessage() : nullptr; }

// XA_OK tells only that the arguments passed; how the opening went is not in the result.
XA_EXPORT int xa_input_open(xa_player* player, const char* name) {
    if (!player || !name) return XA_ERR_INVALID;
    player->impl.Open(name);
    return XA_OK;
}

XA_EXPORT int xa_input_open_range(xa_player* player, const char* name, int64_t start, int64_t end,
                                  uint32_t per_second) {
    if (!player || !name || per_second == 0 || start < 0 || (end != -1 && end <= start)) return XA_ERR_INVALID;
    player->impl.Open(name, xa::PlayRange{start, end, per_second});
    return XA_OK;
}

// Only a zero range is refused; an offset beyond the range is passed on as it is.
XA_EXPORT int xa_input_seek(xa_player* player, uint32_t offset, uint32_t range) {
    if (!player || range == 0) return XA_ERR_INVALID;
    player->impl.Seek(offset, range);
    return XA_OK;
}

XA_EXPORT int xa_play(xa_player* player) {
    if (!player) return XA_ERR_INVALID;
    player->impl.Play();
    return XA_OK;
}

XA_EXPORT int xa_pause(xa_player* player) {
    if (!player) return XA_ERR_INVALID;
    player->impl.Pause();
    return XA_OK;
}

XA_EXPORT int xa_stop(xa_player* player) {
    if (!player) return XA_ERR_INVALID;
    player->impl.Stop();
    return XA_OK;
}

// All three levels are checked before any is applied, so 50, 101, 50 changes nothing.
XA_EXPORT int xa_set_output_volume(xa_player* player, int balance, int pcm, int master) {
    if (!player || !InLevelRange(balance) || !InLevelRange(pcm) || !InLevelRange(master)) return XA_ERR_INVALID;
    player->impl.SetVolume(balance, pcm, master);
    return XA_OK;
}

XA_EXPORT int xa_output_mute(xa_player* player) {
    if (!player) return XA_ERR_INVALID;
    player->impl.SetMuted(true);
    return XA_OK;
}

XA_EXPORT int xa_output_unmute(xa_player* player) {
    if (!player) return XA_ERR_INVALID;
    player->impl.SetMuted(false);
    return XA_OK;
}

// A null equalizer is not an error here: it is handed on to the player.
XA_EXPORT int xa_set_codec_equalizer(xa_player* player, const xa_equalizer* equalizer) {
    if (!player) return XA_ERR_INVALID;
    player->impl.SetEqualizer(equalizer);
    return XA_OK;
}

XA_EXPORT int xa_get_codec_equalizer(xa_player* player) {
    if (!player) return XA_ERR_INVALID;
    player->impl.ReportEqualizer();
    return XA_OK;
}

// Any nonzero value, negative ones included, turns it on.
XA_EXPORT int xa_set_continuous_play(xa_player* player, int on) {
    if (!player) return XA_ERR_INVALID;
    player->impl.SetContinuous(on != 0);
    return XA_OK;
}

XA_EXPORT int xa_set_replay_gain(xa_player* player, int mode, double preamp_db, double untagged_db) {
    constexpr double kMaxDb = 64;
    const bool known = mode == XA_REPLAY_GAIN_OFF || mode == XA_REPLAY_GAIN_TRACK || mode == XA_REPLAY_GAIN_ALBUM;
    if (!player || !known || !(std::fabs(preamp_db) <= kMaxDb) || !(std::fabs(untagged_db) <= kMaxDb))
        return XA_ERR_INVALID;
    player->impl.SetReplayGain({mode, preamp_db, untagged_db});
    return XA_OK;
}

}  // extern "C"
