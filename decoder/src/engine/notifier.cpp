#include "engine/notifier.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace xa {
namespace {

// A host's stand-in may post a type this header does not know, which may
// not be read as the enum: the raw integer is compared instead.
using TypeCode = std::underlying_type_t<xa_message_type>;
TypeCode CodeOf(const xa_message& m) {
    TypeCode code;
    std::memcpy(&code, &m.type, sizeof code);
    return code;
}

// The answers posted on the host's own thread, which must never wait for
// itself to read. With the ring full, each merges with the newest unread
// one of its type, or takes one of these slots past XA_MESSAGE_SLOTS:
// after that one of its type is unread, so one slot per type is enough.
bool AnswersHost(TypeCode type) {
    switch (type) {
    case XA_MSG_OUTPUT_VOLUME:
    case XA_MSG_OUTPUT_BALANCE:
    case XA_MSG_OUTPUT_PCM_LEVEL:
    case XA_MSG_OUTPUT_MASTER_LEVEL:
    case XA_MSG_CODEC_EQUALIZER: return true;
    default: return false;
    }
}
constexpr size_t kHostReserve = 5;

// A host this far behind is blocked, not just busy for a moment: from here
// on a place reached replaces the unread one at the end. Below it every
// place is kept, so that a host that reads a little late still sees the
// play move at its pace.
constexpr size_t kMergeFrom = XA_MESSAGE_SLOTS / 4;

}  // namespace

Notifier::Notifier(xa_wakeup_fn wakeup, void* user)
    : wakeup_(wakeup), user_(user), ring_(wakeup ? XA_MESSAGE_SLOTS + kHostReserve : 0) {}

PendingMessage* Notifier::Unread(const Ring::Lock& lock, size_t back, TypeCode type) {
    PendingMessage* note = ring_.FromNewest(lock, back);
    return note && CodeOf(note->message) == type ? note : nullptr;
}

bool Notifier::WaitForRoom(Ring::Lock& lock, const PendingMessage& note, size_t slots) {
    if (AnswersHost(CodeOf(note.message))) return !ring_.Closed(lock);
    return ring_.WaitForRoom(lock, [&] { return ring_.Unread(lock) + slots <= XA_MESSAGE_SLOTS; });
}

void Notifier::Post(PendingMessage note) {
    if (!wakeup_) return;
    bool wake = false;
    {
        Ring::Lock lock = ring_.Hold();
        const TypeCode type = CodeOf(note.message);
        const size_t unread = ring_.Unread(lock);
        if (AnswersHost(type) && unread >= XA_MESSAGE_SLOTS) {
            // The ring is full and the host's own thread may not wait.
            for (size_t back = 0; back < unread; ++back) {
                if (PendingMessage* same = Unread(lock, back, type)) {
                    *same = std::move(note);
                    return;
                }
            }
        }
        if (!WaitForRoom(lock, note, 1)) return;
        wake = ring_.Append(lock, std::move(note));
    }
    if (wake) wakeup_(user_);
}

bool Notifier::MergePlace(const Ring::Lock& lock, std::optional<PendingMessage>& position, PendingMessage& timecode) {
    if (ring_.Unread(lock) < kMergeFrom) return false;
    if (position) {
        PendingMessage* unread_position = Unread(lock, 1, XA_MSG_INPUT_POSITION);
        PendingMessage* unread_timecode = Unread(lock, 0, XA_MSG_INPUT_TIMECODE);
        if (!unread_position || !unread_timecode) return false;
        *unread_position = std::move(*position);
        *unread_timecode = std::move(timecode);
        return true;
    }
    PendingMessage* unread = Unread(lock, 0, XA_MSG_INPUT_TIMECODE);
    if (!unread || Unread(lock, 1, XA_MSG_INPUT_POSITION)) return false;
    *unread = std::move(timecode);
    return true;
}

void Notifier::PostPlace(std::optional<PendingMessage> position, PendingMessage timecode) {
    if (!wakeup_) return;
    bool wake = false;
    {
        Ring::Lock lock = ring_.Hold();
        if (MergePlace(lock, position, timecode)) return;
        if (!WaitForRoom(lock, timecode, position ? 2 : 1)) return;
        if (position) wake = ring_.Append(lock, std::move(*position));
        wake = ring_.Append(lock, std::move(timecode)) || wake;
    }
    if (wake) wakeup_(user_);
}

void Notifier::PostState(xa_message_type type, int32_t state) {
    PendingMessage note;
    note.message.type = type;
    note.message.u.state = state;
    Post(std::move(note));
}

void Notifier::PostText(xa_message_type type, std::string text) {
    PendingMessage note;
    note.message.type = type;
    note.text = std::move(text);
    Post(std::move(note));
}

const xa_message* Notifier::Next() {
    {
        Ring::Lock lock = ring_.Hold();
        if (!ring_.Take(lock, current_)) return nullptr;
    }
    xa_message& m = current_.message;
    switch (CodeOf(m)) {
    case XA_MSG_OUTPUT_ERROR:
    case XA_MSG_INPUT_ERROR: m.u.text = current_.text.c_str(); break;
    case XA_MSG_PROGRESS: m.u.progress.text = current_.text.c_str(); break;
    case XA_MSG_CONNECTION: m.u.connection.text = current_.text.c_str(); break;
    case XA_MSG_CODEC_EQUALIZER: m.u.equalizer = current_.equalizer ? &*current_.equalizer : nullptr; break;
    case XA_MSG_STREAM_PROPERTIES:
        items_.clear();
        for (const auto& [name, value] : current_.properties)
            items_.push_back(xa_property{name.c_str(), XA_PROPERTY_TEXT, value.c_str()});
        m.u.properties.count = static_cast<uint32_t>(items_.size());
        m.u.properties.items = items_.data();
        break;
    default: break;
    }
    return &m;
}

void Notifier::Close() { ring_.Close(); }

}  // namespace xa
