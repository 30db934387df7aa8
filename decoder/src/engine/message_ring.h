#pragma once
// A library's messages on their way to its host: a ring of fixed size,
// written by any thread and read by the host's, with the wake-up the host
// asked for. What may merge, wait or be answered at once is the user's
// policy; the ring only keeps the order, the bound and the lock. Every call
// but Close() takes the held lock as proof.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace xa {

template <class Message>
class MessageRing {
public:
    using Lock = std::unique_lock<std::mutex>;

    // Without slots nothing is kept.
    explicit MessageRing(size_t slots) : items_(slots) {}

    Lock Hold() { return Lock(mu_); }

    size_t Unread(const Lock&) const { return count_; }
    size_t Slots() const { return items_.size(); }
    bool Closed(const Lock&) const { return closed_; }

    // The unread message `back` places from the newest (0 the newest), or
    // null.
    Message* FromNewest(const Lock&, size_t back) {
        if (back >= count_) return nullptr;
        return &items_[(head_ + count_ - 1 - back) % items_.size()];
    }

    // Waits until `room()` holds, checked whenever the host read, or the
    // ring was closed; false once closed.
    template <class Room>
    bool WaitForRoom(Lock& lock, Room room) {
        room_.wait(lock, [&] { return closed_ || room(); });
        return !closed_;
    }

    // Room made: true when the host is to be woken, which the caller does
    // once the lock is released.
    bool Append(const Lock&, Message message) {
        items_[(head_ + count_) % items_.size()] = std::move(message);
        ++count_;
        return std::exchange(host_idle_, false);
    }

    // The host's thread: moves the oldest unread message out; false, and
    // the host to be woken by the next Append, when there is none.
    bool Take(const Lock&, Message& out) {
        if (count_ == 0) {
            host_idle_ = true;
            return false;
        }
        out = std::move(items_[head_]);
        items_[head_] = Message{};
        head_ = (head_ + 1) % items_.size();
        --count_;
        room_.notify_all();
        return true;
    }

    // Senders that wait return at once: the host reads no more.
    void Close() {
        {
            std::lock_guard lock(mu_);
            closed_ = true;
        }
        room_.notify_all();
    }

private:
    std::mutex mu_;
    std::condition_variable room_;
    std::vector<Message> items_;
    size_t head_ = 0;
    size_t count_ = 0;
    bool host_idle_ = true;  // the host's last read found nothing: wake it
    bool closed_ = false;
};

}  // namespace xa
