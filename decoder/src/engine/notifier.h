#pragma once
// The player's messages on their way to the host: a ring of fixed size that
// the host reads from with Next(), the newest place merged into an unread
// one, every other message kept in order. Posting never calls into the host
// but for its wake-up function, with no lock held.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/byte_source.h"
#include "engine/message_ring.h"
#include "xaudio.h"

namespace xa {

struct PendingMessage {
    xa_message message{};
    // Owned copies of what the message points to, fixed up when read.
    std::string text;
    Properties properties;
    std::optional<xa_equalizer> equalizer;
};

class Notifier {
public:
    // Without a wake-up function nobody reads: nothing is kept.
    Notifier(xa_wakeup_fn wakeup, void* user);

    // Any thread. Answers to the host's own level and equalizer commands
    // come on its thread and never wait; other messages wait on the
    // library's threads while the ring is full, until the host reads or
    // Close() is called.
    void Post(PendingMessage note);
    void PostState(xa_message_type type, int32_t state);
    void PostText(xa_message_type type, std::string text);
    // A place reached: its time code, after its position when there is one.
    // With a quarter of the ring unread, when the last two unread messages
    // are such a pair (or the last one such a lone time code), they are
    // replaced: a blocked host finds one place, the newest, at the end of
    // what it missed, and never a position without its time.
    void PostPlace(std::optional<PendingMessage> position, PendingMessage timecode);

    // The host's thread: the oldest unread message, valid until the next
    // call, or null when there is none.
    const xa_message* Next();

    // Posts that wait return at once and later ones are dropped: the player
    // is going away, and the host reads no more.
    void Close();

private:
    using Ring = MessageRing<PendingMessage>;
    // The unread note of this type `back` places from the newest (0 the
    // newest), or null.
    PendingMessage* Unread(const Ring::Lock& lock, size_t back, std::underlying_type_t<xa_message_type> type);
    // Waits for `slots` free ones unless the note answers the host; false
    // once closed.
    bool WaitForRoom(Ring::Lock& lock, const PendingMessage& note, size_t slots);
    // True when the place replaced the unread one at the end.
    bool MergePlace(const Ring::Lock& lock, std::optional<PendingMessage>& position, PendingMessage& timecode);

    const xa_wakeup_fn wakeup_;
    void* const user_;
    Ring ring_;  // XA_MESSAGE_SLOTS plus the host's reserve
    // The host's thread only: the note last handed out and its property list.
    PendingMessage current_;
    std::vector<xa_property> items_;
};

}  // namespace xa
