#pragma once
// A video's messages on their way to the host, in the engine's message
// ring: places and pictures merge into one at the ring's end, every other
// message is kept in order. Places and pictures carry the run they belong
// to (the count of the host's commands when they were sent), and a read
// passes over those of an earlier run: once a pause or a stop has returned,
// nothing it overtook reaches the host.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/message_ring.h"
#include "xavideo.h"

namespace xav {

class VideoMessages {
public:
    // Without a wake-up function nobody reads: nothing is kept.
    VideoMessages(xav_wakeup_fn wakeup, void* user);

    // The library's thread: wait while XAV_MESSAGE_SLOTS of them are unread.
    void PostOpened(int64_t length_ms, int width, int height);
    void PostError(std::string text);
    void PostEnd();
    void PostMode(int mode, int64_t position_ms, uint32_t commands);
    // The host's thread, within its command, which may hold its own lock
    // meanwhile: never waits, and leaves the wake-up to the caller, true
    // when Wake() is to be called once no lock is held.
    bool PostCommandMode(int mode, int64_t position_ms, uint32_t commands);
    void Wake() const { wakeup_(user_); }
    // The library's thread, never waiting: the place reached and, when
    // pixels are given, the picture handed out with it.
    void PostPlace(int64_t position_ms, uint32_t run, std::vector<uint32_t> pixels = {}, int width = 0, int height = 0);

    // The host's thread: the oldest unread message but the places and
    // pictures of runs other than `run`, valid until the next call, or null.
    const xav_message* Next(uint32_t run);

    // Posts that wait return at once and later ones are dropped.
    void Close();

private:
    struct PendingMessage {
        xav_message message{};
        uint32_t run = 0;
        std::string text;
        std::vector<uint32_t> pixels;
    };
    using Ring = xa::MessageRing<PendingMessage>;
    static bool Firm(const PendingMessage& note);
    static PendingMessage ModeMessage(int mode, int64_t position_ms, uint32_t commands);
    // True when the host is to be woken.
    bool QueueFirm(PendingMessage note, bool host);

    const xav_wakeup_fn wakeup_;
    void* const user_;
    // XAV_MESSAGE_SLOTS firm ones, a place after each of them, one before.
    Ring ring_;
    size_t firm_ = 0;  // unread opened, mode, end and error messages; under the ring's lock
    PendingMessage current_;     // the host's thread only
};

}  // namespace xav
