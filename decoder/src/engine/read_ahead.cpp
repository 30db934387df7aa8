/*
 * Passes one chunk at a time from the source's thread to the reader: Run() fills chunk_, Read()
 * empties it, and only then does Run() read on. One condition variable serves both sides, so each
 * waiter checks its own condition again after waking. An end stays in last_ until Continue() asks
 * for more and Run() answers through next_.
 */
#include "engine/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace xa {
namespace {

// A quarter of a second of a 128 kbps stream: the source's own buffer does
// the smoothing, this only hands bytes over.
constexpr size_t kChunkBytes = 4096;

}  // namespace

ReadAhead::ReadAhead(std::unique_ptr<ByteSource> source, std::function<void()> on_wake)
    : source_(std::move(source)), on_wake_(std::move(on_wake)), thread_([this] { Run(); }) {}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(mu_);
        quit_ = true;
    }
    // quit_ is set before this, so Run() finds it at whichever wait it reaches next. The cancel is
    // for a thread still inside the source, which join() has to wait for.
    source_->Cancel();
    cv_.notify_all();
    thread_.join();
}

void ReadAhead::Run() {
    std::vector<uint8_t> buffer(kChunkBytes);
    for (;;) {
        const int64_t n = source_->Read(buffer.data(), buffer.size());
        std::unique_lock lock(mu_);
        if (n <= 0) {
            last_ = n;
            cv_.notify_all();
            // The reader may ask for the next connection of the stream.
            cv_.wait(lock, [&] { return next_ == Next::kAsked || quit_; });
            if (quit_) return;
            lock.unlock();
            // Called unlocked, so Cancel() and Wake() can take mu_ while the source makes up its
            // mind.
            const bool more = source_->Continue();
            lock.lock();
            next_ = more ? Next::kYes : Next::kNo;
            cv_.notify_all();
            if (!more) return;
            // Set under the same lock as the answer, so a Read() after a successful Continue()
            // cannot see the old end.
            last_ = 1;
            continue;
        }
        chunk_.assign(buffer.begin(), buffer.begin() + n);
        taken_ = 0;
        cv_.notify_all();
        cv_.wait(lock, [&] { return taken_ == chunk_.size() || quit_; });
        if (quit_) return;
    }
}

int64_t ReadAhead::Read(uint8_t* buffer, size_t size) {
    std::unique_lock lock(mu_);
    for (;;) {
        if (cancelled_) return -1;
        if (taken_ < chunk_.size()) {
            const size_t n = std::min(size, chunk_.size() - taken_);
            std::memcpy(buffer, chunk_.data() + taken_, n);
            taken_ += n;
            if (taken_ == chunk_.size()) cv_.notify_all();
            return static_cast<int64_t>(n);
        }
        if (last_ <= 0) return last_;
        // The action ran unlocked and the state may have changed meanwhile, by a cancel for one,
        // so the checks start over.
        if (RanWake(lock)) continue;
        cv_.wait(lock);
    }
}

bool ReadAhead::RanWake(std::unique_lock<std::mutex>& lock) {
    if (wakes_ == wakes_seen_) return false;
    wakes_seen_ = wakes_;
    // As the constructor promises: no lock of ours held while it runs.
    lock.unlock();
    on_wake_();
    lock.lock();
    return true;
}

bool ReadAhead::Continue() {
    std::unique_lock lock(mu_);
    // Only an end already reached can be continued. After kNo the thread has returned and next_
    // stays, so later calls fail at once.
    if (cancelled_ || last_ > 0 || next_ != Next::kNone) return false;
    next_ = Next::kAsked;
    cv_.notify_all();
    for (;;) {
        if (cancelled_) return false;
        if (next_ == Next::kYes) {
            next_ = Next::kNone;
            return true;
        }
        if (next_ == Next::kNo) return false;
        if (RanWake(lock)) continue;
        cv_.wait(lock);
    }
}

void ReadAhead::Cancel() {
    {
        std::lock_guard lock(mu_);
        cancelled_ = true;
    }
    source_->Cancel();
    cv_.notify_all();
}

void ReadAhead::Wake() {
    {
        std::lock_guard lock(mu_);
        ++wakes_;
    }
    cv_.notify_all();
}

}  // namespace xa
