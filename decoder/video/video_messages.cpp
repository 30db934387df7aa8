/*
 * Queues messages for the host from the library's thread and from the host's own commands. Firm
 * messages are counted in firm_, raised in QueueFirm and lowered in Next, and that count holds the
 * library's thread back; places and pictures overwrite one another at the ring's end instead. The
 * wake-up function is called with the ring's lock released, since the host may answer it with
 * Next, which takes that lock.
 */
#include "video_messages.h"

#include <utility>

namespace xav {

VideoMessages::VideoMessages(xav_wakeup_fn wakeup, void* user)
    : wakeup_(wakeup), user_(user), ring_(wakeup ? 2 * XAV_MESSAGE_SLOTS + 1 : 0) {}

bool VideoMessages::Firm(const PendingMessage& note) {
    return note.message.type != XAV_MSG_POSITION && note.message.type != XAV_MSG_PICTURE;
}

bool VideoMessages::QueueFirm(PendingMessage note, bool host) {
    if (!wakeup_) return false;
    Ring::Lock lock = ring_.Hold();
    if (ring_.Closed(lock)) return false;
    if (host && firm_ >= XAV_MESSAGE_SLOTS) {
        // The host's own thread may not wait for itself to read: its
        // command's mode takes the place of the newest unread one, and
        // each run of the library's end of play has one.
        for (size_t back = 0; back < ring_.Unread(lock); ++back) {
            PendingMessage* unread = ring_.FromNewest(lock, back);
            // One firm message replaces another, so firm_ stays as it is and the new mode takes
            // the old one's place in the order.
            if (unread->message.type == XAV_MSG_MODE) {
                *unread = std::move(note);
                return false;
            }
        }
    }
    // Only the library's thread waits here, until Next brings firm_ below the limit.
    if (!host && !ring_.WaitForRoom(lock, [&] { return firm_ < XAV_MESSAGE_SLOTS; })) return false;
    ++firm_;
    return ring_.Append(lock, std::move(note));
}

void VideoMessages::PostOpened(int64_t length_ms, int width, int height) {
    PendingMessage note;
    note.message.type = XAV_MSG_OPENED;
    note.message.u.opened = {length_ms, width, height};
    if (QueueFirm(std::move(note), false)) Wake();
}

void VideoMessages::PostError(std::string text) {
    PendingMessage note;
    note.message.type = XAV_MSG_ERROR;
    note.text = std::move(text);
    if (QueueFirm(std::move(note), false)) Wake();
}

void VideoMessages::PostEnd() {
    PendingMessage note;
    note.message.type = XAV_MSG_END;
    if (QueueFirm(std::move(note), false)) Wake();
}

VideoMessages::PendingMessage VideoMessages::ModeMessage(int mode, int64_t position_ms, uint32_t commands) {
    PendingMessage note;
    note.message.type = XAV_MSG_MODE;
    note.message.u.mode = {mode, position_ms, commands};
    return note;
}

void VideoMessages::PostMode(int mode, int64_t position_ms, uint32_t commands) {
    if (QueueFirm(ModeMessage(mode, position_ms, commands), false)) Wake();
}

bool VideoMessages::PostCommandMode(int mode, int64_t position_ms, uint32_t commands) {
    return QueueFirm(ModeMessage(mode, position_ms, commands), true);
}

void VideoMessages::PostPlace(int64_t position_ms, uint32_t run, std::vector<uint32_t> pixels, int width, int height) {
    if (!wakeup_) return;
    PendingMessage note;
    note.run = run;
    if (width > 0) {
        note.message.type = XAV_MSG_PICTURE;
        note.message.u.picture = {nullptr, width, height, position_ms};
        note.pixels = std::move(pixels);
    } else {
        note.message.type = XAV_MSG_POSITION;
        note.message.u.position.position_ms = position_ms;
    }
    bool wake = false;
    {
        Ring::Lock lock = ring_.Hold();
        if (ring_.Closed(lock)) return;
        // Only the newest entry is merged: a place at 240 ms turns an unread picture of its run
        // from 40 to 240 ms, while a newer picture replaces it whole. Nothing is added, so no
        // wake-up follows.
        PendingMessage* last = ring_.FromNewest(lock, 0);
        if (last && !Firm(*last)) {
            // A place after an unread picture of its run moves the picture
            // on rather than hiding it.
            if (note.message.type == XAV_MSG_POSITION && last->message.type == XAV_MSG_PICTURE && last->run == run)
                last->message.u.picture.position_ms = position_ms;
            else *last = std::move(note);
            return;
        }
        // No two places lie side by side, and the firm ones are bounded:
        // there is always room.
        wake = ring_.Append(lock, std::move(note));
    }
    if (wake) wakeup_(user_);
}

const xav_message* VideoMessages::Next(uint32_t run) {
    {
        Ring::Lock lock = ring_.Hold();
        // Once a pause has begun run 6, a picture of run 5 is taken and dropped here. That
        // overwrites current_, so the previous message is gone even when null is returned.
        do {
            if (!ring_.Take(lock, current_)) return nullptr;
        } while (!Firm(current_) && current_.run != run);
        if (Firm(current_)) --firm_;
    }
    xav_message& m = current_.message;
    // Pointers are set only now that the message rests in current_: moving a short string can
    // change where its characters lie.
    if (m.type == XAV_MSG_ERROR) m.u.error = current_.text.c_str();
    if (m.type == XAV_MSG_PICTURE) m.u.picture.pixels = current_.pixels.data();
    return &m;
}

void VideoMessages::Close() { ring_.Close(); }

}  // namespace xav
