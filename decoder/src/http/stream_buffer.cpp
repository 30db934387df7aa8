#include "http/stream_buffer.h"

#include <algorithm>
#include <vector>

namespace xa {
namespace {

// About 4 s of a 320 kbps stream: rides out network hiccups while keeping
// memory small and a station change quick.
constexpr size_t kBufferBytes = 160 * 1024;
// Half a second of a 128 kbps stream before playback starts: a station
// that sends only at its pace is heard within it.
constexpr size_t kStartBytes = 8 * 1024;
// About 2 s of a 128 kbps stream before playback resumes after the sound
// ran dry: a connection that let it run out once is likely to again.
constexpr size_t kRebufferBytes = 32 * 1024;

}  // namespace

StreamBuffer::StreamBuffer(std::chrono::milliseconds catch_up_after)
    : ring_(kBufferBytes), catch_up_after_(catch_up_after) {}

size_t StreamBuffer::ReadyBytes(bool starving) { return starving ? kRebufferBytes : kStartBytes; }

int64_t StreamBuffer::Read(uint8_t* buffer, size_t size) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (cancelled_) return -1;
        if (interrupted_) {
            interrupted_ = false;
            return -1;
        }
        if (ring_.Size() > 0 && (ready_ || end_ != End::kNone)) {
            const size_t count = ring_.Read(buffer, size);
            last_read_ = std::chrono::steady_clock::now();
            lock.unlock();
            writable_.notify_one();
            return static_cast<int64_t>(count);
        }
        if (end_ != End::kNone) return end_ == End::kClosed ? 0 : -1;
        // An empty ring alone is no underflow: what the reader took may
        // still be playing. The player says when the sound ran dry.
        readable_.wait(lock);
    }
}

bool StreamBuffer::Rebuffer() {
    std::lock_guard lock(mutex_);
    // With a cushion still here the network was not what fell behind.
    if (!ready_ || end_ != End::kNone || ring_.Size() >= kRebufferBytes) return false;
    ready_ = false;
    starving_ = true;
    return true;
}

bool StreamBuffer::Continue() {
    std::unique_lock lock(mutex_);
    if (cancelled_ || !may_continue_ || ring_.Size() > 0) return false;
    may_continue_ = false;
    continue_asked_ = true;
    end_ = End::kNone;
    ready_ = false;
    starving_ = false;
    wake_.notify_all();
    readable_.wait(lock, [&] { return cancelled_ || ready_ || end_ != End::kNone; });
    return !cancelled_ && ready_;
}

bool StreamBuffer::FellBehind() {
    {
        std::lock_guard lock(mutex_);
        // A reader waiting for bytes inside Read is not behind; one that
        // took none for so long (the process was stopped, the sound paused,
        // the device gone) would play the rest of the stream that late:
        // the ring, the socket's buffers and the server's queue hold it.
        if (behind_ || !may_catch_up_ || !ready_ || starving_ || end_ != End::kNone || catch_up_after_.count() <= 0 ||
            std::chrono::steady_clock::now() - last_read_ < catch_up_after_)
            return false;
        behind_ = true;
        ready_ = false;
        std::vector<uint8_t> drop(ring_.Size());
        ring_.Read(drop.data(), drop.size());
    }
    writable_.notify_all();
    wake_.notify_all();
    return true;
}

void StreamBuffer::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    readable_.notify_all();
    writable_.notify_all();
    wake_.notify_all();
}

void StreamBuffer::MarkReady() {
    {
        std::lock_guard lock(mutex_);
        ready_ = true;
        starving_ = false;
        last_read_ = std::chrono::steady_clock::now();
    }
    readable_.notify_one();
}

void StreamBuffer::MayCatchUp(bool may) {
    std::lock_guard lock(mutex_);
    may_catch_up_ = may;
}

bool StreamBuffer::Behind() {
    std::lock_guard lock(mutex_);
    return behind_;
}

bool StreamBuffer::WaitForRoom() {
    std::unique_lock lock(mutex_);
    writable_.wait(lock, [&] { return cancelled_ || seek_to_ || behind_ || ring_.Free() >= room_needed_; });
    return !cancelled_;
}

bool StreamBuffer::Starving() {
    std::lock_guard lock(mutex_);
    return starving_;
}

void StreamBuffer::Restart() {
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> drop(ring_.Size());
    ring_.Read(drop.data(), drop.size());
    ready_ = false;
    starving_ = false;
    behind_ = false;
    may_catch_up_ = false;
}

void StreamBuffer::Finish(bool closed, bool may_continue) {
    {
        std::lock_guard lock(mutex_);
        end_ = closed ? End::kClosed : End::kFailed;
        may_continue_ = may_continue;
    }
    readable_.notify_all();
}

bool StreamBuffer::WaitForContinue() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return cancelled_ || continue_asked_; });
    if (cancelled_) return false;
    continue_asked_ = false;
    return true;
}

bool StreamBuffer::Pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    // A reader that fell behind cuts it short as well, but is no failure.
    wake_.wait_for(lock, pause, [&] { return cancelled_ || seek_to_ || behind_; });
    return !cancelled_ && !seek_to_;
}

void StreamBuffer::SetFileSize(int64_t bytes) {
    std::lock_guard lock(extent_mutex_);
    file_size_ = bytes;
}

void StreamBuffer::SetPartStarts(std::vector<double> starts, double seconds) {
    std::lock_guard lock(extent_mutex_);
    part_starts_ = std::move(starts);
    seconds_ = seconds;
}

int64_t StreamBuffer::FileSize() const {
    std::lock_guard lock(extent_mutex_);
    return file_size_;
}

double StreamBuffer::Seconds() const {
    std::lock_guard lock(extent_mutex_);
    return seconds_;
}

std::optional<std::pair<size_t, double>> StreamBuffer::PartAt(double seconds) const {
    std::lock_guard lock(extent_mutex_);
    if (part_starts_.empty() || !(seconds >= 0)) return std::nullopt;
    // The last part that starts at or before the time.
    const auto after = std::upper_bound(part_starts_.begin(), part_starts_.end(), seconds);
    const size_t part = after == part_starts_.begin() ? 0 : static_cast<size_t>(after - part_starts_.begin()) - 1;
    return std::pair{part, part_starts_[part]};
}

bool StreamBuffer::RequestSeek(int64_t place) {
    if (place < 0) return false;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return false;
        std::vector<uint8_t> drop(ring_.Size());
        ring_.Read(drop.data(), drop.size());
        seek_to_ = place;
        interrupted_ = false;
        ready_ = false;
        starving_ = false;
        end_ = End::kNone;
    }
    writable_.notify_all();
    wake_.notify_all();
    return true;
}

void StreamBuffer::Interrupt(bool on) {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = on;
    }
    readable_.notify_all();
}

bool StreamBuffer::SeekAsked() const {
    std::lock_guard lock(mutex_);
    return seek_to_.has_value();
}

std::optional<int64_t> StreamBuffer::TakeSeek() {
    std::lock_guard lock(mutex_);
    return std::exchange(seek_to_, std::nullopt);
}

bool StreamBuffer::WaitForSeek() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return cancelled_ || seek_to_; });
    return !cancelled_;
}

}  // namespace xa
