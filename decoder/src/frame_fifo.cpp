/*
 * Carries interleaved stereo frames from a writer to a reader through a ring guarded by one mutex.
 * Write and Read move what they can and return; the waiting is done in WaitForWriter and
 * WaitForData. After MarkEnd, a Read that empties the ring reports the end, and AckEnd then marks
 * it drained. Flush empties the ring and starts a new epoch.
 */
#include "frame_fifo.h"

#include <algorithm>
#include <cstring>

namespace xa {

FrameFifo::FrameFifo(size_t capacity_frames)
    : capacity_(capacity_frames), ring_(capacity_frames * 2) {}

size_t FrameFifo::Write(const float* frames, size_t count) {
    size_t written = 0;
    {
        std::lock_guard lock(mu_);
        const size_t n = std::min(count, capacity_ - size_);
        size_t tail = (head_ + size_) % capacity_;
        while (written < n) {
            // A run stops at the ring's physical end. With capacity 8, tail 6 and n 5, it copies 2
            // frames at index 6, then 3 at index 0.
            const size_t run = std::min(n - written, capacity_ - tail);
            std::memcpy(&ring_[tail * 2], frames + written * 2, run * 2 * sizeof(float));
            written += run;
            tail = (tail + run) % capacity_;
        }
        size_ += n;
    }
    if (written > 0) data_cv_.notify_all();
    return written;
}

void FrameFifo::WaitForWriter(uint64_t wakes_seen, const Progress& seen, bool want_room) {
    std::unique_lock lock(mu_);
    // Compares against values the caller took earlier, so a change made before this wait began
    // ends it at once.
    room_cv_.wait(lock, [&] {
        return (want_room && size_ < capacity_) || played_ != seen.played || drained_ != seen.drained ||
               epoch_ != seen.epoch || wakes_ != wakes_seen;
    });
}

void FrameFifo::MarkEnd() {
    {
        std::lock_guard lock(mu_);
        end_ = true;
    }
    data_cv_.notify_all();
}

void FrameFifo::Flush() {
    {
        std::lock_guard lock(mu_);
        head_ = 0;
        size_ = 0;
        end_ = false;
        drained_ = false;
        played_ = 0;
        // played_ restarts at 0, so only the epoch tells old progress from new.
        ++epoch_;
    }
    room_cv_.notify_all();
    data_cv_.notify_all();
}

void FrameFifo::Wake() {
    {
        std::lock_guard lock(mu_);
        ++wakes_;
    }
    room_cv_.notify_all();
    data_cv_.notify_all();
}

FrameFifo::ReadResult FrameFifo::Read(float* frames, size_t count) {
    size_t done = 0;
    ReadResult result;
    {
        std::lock_guard lock(mu_);
        const size_t n = std::min(count, size_);
        while (done < n) {
            const size_t run = std::min(n - done, capacity_ - head_);
            std::memcpy(frames + done * 2, &ring_[head_ * 2], run * 2 * sizeof(float));
            done += run;
            head_ = (head_ + run) % capacity_;
        }
        size_ -= n;
        played_ += n;
        result = ReadResult{n, end_ && size_ == 0, epoch_};
        if (n == 0) return result;
    }
    // The writer follows playback through these wakes: room, position.
    room_cv_.notify_all();
    return result;
}

void FrameFifo::AckEnd(uint64_t epoch) {
    {
        std::lock_guard lock(mu_);
        // An acknowledgement from before a Flush, or with frames still queued, must not mark the
        // current stream drained.
        if (epoch != epoch_ || !end_ || size_ != 0) return;
        drained_ = true;
    }
    room_cv_.notify_all();
}

uint64_t FrameFifo::WakeCount() const {
    std::lock_guard lock(mu_);
    return wakes_;
}

void FrameFifo::WaitForData(uint64_t wakes_seen) {
    std::unique_lock lock(mu_);
    // Once drained, the end no longer counts, or the reader would spin here instead of sleeping.
    data_cv_.wait(lock, [&] { return size_ > 0 || (end_ && !drained_) || wakes_ != wakes_seen; });
}

FrameFifo::Progress FrameFifo::GetProgress() const {
    std::lock_guard lock(mu_);
    return Progress{played_, drained_, epoch_};
}

}  // namespace xa
