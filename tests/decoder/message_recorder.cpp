/*
 * Collects what a player reports so that a test thread can wait for it or look it over later. A
 * wakeup only bumps a counter; the reader thread started by Follow then empties the player's
 * queue, copies each message and appends it to a list that only grows. Waiters sleep on a second
 * condition variable, signalled after each append. One mutex guards the counter, the stop flag and
 * the list.
 */
#include "message_recorder.h"

namespace xa_test {

void MessageRecorder::Wakeup(void* user) {
    auto* self = static_cast<MessageRecorder*>(user);
    {
        std::lock_guard lock(self->mu_);
        ++self->wakes_;
    }
    self->woken_.notify_all();
}

void MessageRecorder::Follow(xa_player* player) {
    reader_ = std::thread([this, player] { Read(player); });
}

// The flag is set under the mutex so that the reader cannot miss it between testing its condition
// and going to sleep. Stop wins over a pending wakeup, so messages not yet fetched then stay
// unrecorded. The joinable test lets this be called twice, or without Follow.
void MessageRecorder::Stop() {
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    woken_.notify_all();
    if (reader_.joinable()) reader_.join();
}

void MessageRecorder::Read(xa_player* player) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mu_);
            woken_.wait(lock, [&] { return stop_ || wakes_ != seen; });
            if (stop_) return;
            // Noted before the queue is emptied: if wakes_ goes from 3 to 5 during the drain, seen
            // is still 3 and the next wait returns at once.
            seen = wakes_;
        }
        while (const xa_message* m = xa_next_message(player)) Record(m);
    }
}

void MessageRecorder::Record(const xa_message* m) {
    auto* self = this;
    Message copy;
    copy.type = m->type;
    // The time the reader took the message, so it includes any delay in waking this thread.
    copy.at = std::chrono::steady_clock::now();
    switch (m->type) {
    case XA_MSG_INPUT_STATE:
    case XA_MSG_PLAYER_STATE:
    case XA_MSG_NEXT_INPUT: copy.state = m->u.state; break;
    case XA_MSG_INPUT_POSITION:
        copy.offset = m->u.position.offset;
        copy.range = m->u.position.range;
        break;
    case XA_MSG_INPUT_TIMECODE:
        copy.hours = m->u.timecode.hours;
        copy.minutes = m->u.timecode.minutes;
        copy.seconds = m->u.timecode.seconds;
        copy.fractions = m->u.timecode.fractions;
        break;
    case XA_MSG_STREAM_DURATION: copy.duration = m->u.duration; break;
    case XA_MSG_STREAM_LENGTH: copy.length_ms = m->u.length_ms; break;
    case XA_MSG_STREAM_PARAMETERS:
        copy.frequency = m->u.parameters.frequency;
        copy.bitrate = m->u.parameters.bitrate;
        copy.channels = m->u.parameters.channels;
        break;
    case XA_MSG_STREAM_PROPERTIES:
        for (uint32_t i = 0; i < m->u.properties.count; ++i) {
            const xa_property& p = m->u.properties.items[i];
            if (p.type == XA_PROPERTY_TEXT) copy.properties.emplace_back(p.name, p.text);
        }
        break;
    case XA_MSG_CONNECTION:
        copy.state = m->u.connection.state;
        // A null text leaves the string empty; assigning a null pointer to it would be undefined.
        if (m->u.connection.text) copy.text = m->u.connection.text;
        break;
    case XA_MSG_PROGRESS:
        copy.code = m->u.progress.code;
        if (m->u.progress.text) copy.text = m->u.progress.text;
        break;
    case XA_MSG_OUTPUT_VOLUME:
    case XA_MSG_OUTPUT_BALANCE:
    case XA_MSG_OUTPUT_PCM_LEVEL:
    case XA_MSG_OUTPUT_MASTER_LEVEL:
        copy.master = m->u.volume.master;
        copy.pcm = m->u.volume.pcm;
        copy.balance = m->u.volume.balance;
        break;
    case XA_MSG_CODEC_EQUALIZER:
        if (m->u.equalizer) copy.equalizer = *m->u.equalizer;
        break;
    case XA_MSG_OUTPUT_ERROR:
    case XA_MSG_INPUT_ERROR:
        if (m->u.text) copy.text = m->u.text;
        break;
    }
    {
        std::lock_guard lock(self->mu_);
        self->messages_.push_back(std::move(copy));
    }
    self->cv_.notify_all();
}

// Messages already stored from index `from` on are tested before any sleep, so a Count taken
// before an action misses nothing that follows it. The predicate runs with the mutex held and must
// not call back into the recorder. Empty on timeout.
std::optional<Message> MessageRecorder::WaitForAfter(size_t from, const Predicate& match,
                                                     std::chrono::seconds timeout) {
    std::unique_lock lock(mu_);
    std::optional<Message> found;
    cv_.wait_for(lock, timeout, [&] {
        for (size_t i = from; i < messages_.size(); ++i) {
            if (match(messages_[i])) {
                found = messages_[i];
                return true;
            }
        }
        return false;
    });
    return found;
}

std::optional<Message> MessageRecorder::WaitFor(const Predicate& match, std::chrono::seconds timeout) {
    return WaitForAfter(0, match, timeout);
}

std::optional<Message> MessageRecorder::WaitFor(xa_message_type type, std::chrono::seconds timeout) {
    return WaitFor([type](const Message& m) { return m.type == type; }, timeout);
}

std::vector<Message> MessageRecorder::All() const {
    std::lock_guard lock(mu_);
    return messages_;
}

std::vector<Message> MessageRecorder::OfType(xa_message_type type) const {
    std::vector<Message> out;
    // Filters a snapshot, so the lock is not held meanwhile.
    for (const Message& m : All())
        if (m.type == type) out.push_back(m);
    return out;
}

size_t MessageRecorder::Count() const {
    std::lock_guard lock(mu_);
    return messages_.size();
}

}  // namespace xa_test
