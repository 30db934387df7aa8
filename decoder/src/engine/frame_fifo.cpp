/*
 * A ring of stereo frames under one mutex, located by head_ and size_, with the write position
 * derived from both. A side about to sleep records its threshold and a waiting flag under the
 * lock; the other side's Read or Write tests them under the same lock and notifies after releasing
 * it. MarkEnd, the reader's AckEnd, Flush and Wake notify without that test.
 */
#include "engine/frame_fifo.h"

#include <algorithm>
#include <cstring>

namespace xa {

FrameFifo::FrameFifo(size_t capacity_frames) : capacity_(capacity_frames), ring_(capacity_frames * 2) {}

size_t FrameFifo::Write(const float* frames, size_t count) {
    size_t written = 0;
    {
        std::lock_guard lock(mu_);
        const size_t n = std::min(count, capacity_ - size_);
        // With capacity 8, head_ 6 and size_ 1 the tail is 7: writing 3 frames copies one at 7,
        // then two from 0.
        size_t tail = (head_ + size_) % capacity_;
        while (written < n) {
            const size_t run = std::min(n - written, capacity_ - tail);
            std::memcpy(&ring_[tail * 2], frames + written * 2, run * 2 * sizeof(float));
            written += run;
            tail = (tail + run) % capacity_;
        }
        size_ += n;
        if (!reader_waiting_ || n == 0 || size_ < reader_min_frames_) return written;
    }
    data_cv_.notify_all();
    return written;
}

void FrameFifo::WaitForWriter(uint64_t wakes_seen, const Progress& seen, size_t min_room, uint64_t played_target) {
    std::unique_lock lock(mu_);
    // More room than the whole ring could never appear, so the request is capped.
    writer_min_room_ = std::min(min_room, capacity_);
    // Played only grows between flushes, and a flush wakes the writer anyway.
    writer_wake_played_ = std::max(played_target, seen.played + 1);
    writer_waiting_ = true;
    room_cv_.wait(lock, [&] {
        return WriterMayGo() || drained_ != seen.drained || epoch_ != seen.epoch || wakes_ != wakes_seen;
    });
    writer_waiting_ = false;
}

bool FrameFifo::WriterMayGo() const {
    return (writer_min_room_ > 0 && capacity_ - size_ >= writer_min_room_) || played_ >= writer_wake_played_;
}

void FrameFifo::MarkEnd() {
    {
        std::lock_guard lock(mu_);
        end_ = true;
    }
    data_cv_.notify_all();
}

bool FrameFifo::Extend() {
    std::lock_guard lock(mu_);
    // Once a read has reported the end, the reader may already be finishing, so the mark must
    // stay.
    if (end_seen_) return false;
    end_ = false;
    return true;
}

void FrameFifo::Flush() {
    {
        std::lock_guard lock(mu_);
        head_ = 0;
        size_ = 0;
        end_ = false;
        drained_ = false;
        end_seen_ = false;
        played_ = 0;
        // played_ falls back to 0, so a sleeping writer's target may be far off; the changed epoch
        // releases it.
        ++epoch_;
    }
    room_cv_.notify_all();
    data_cv_.notify_all();
}

void FrameFifo::Wake() {
    {
        std::lock_guard lock(mu_);
        // A count, unlike a flag, still shows a wake that came between WakeCount() and the wait.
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
        result = ReadResult{n, end_ && size_ == 0, epoch_, size_};
        end_seen_ = end_seen_ || result.at_end;
        // The writer follows playback through these wakes: room, position.
        if (!writer_waiting_ || n == 0 || !WriterMayGo()) return result;
    }
    room_cv_.notify_all();
    return result;
}

void FrameFifo::AckEnd(uint64_t epoch) {
    {
        std::lock_guard lock(mu_);
        // A late acknowledgement must not mark newer frames, or an extended input, as drained.
        if (epoch != epoch_ || !end_ || size_ != 0) return;
        drained_ = true;
    }
    room_cv_.notify_all();
}

uint64_t FrameFifo::WakeCount() const {
    std::lock_guard lock(mu_);
    return wakes_;
}

void FrameFifo::WaitForData(uint64_t wakes_seen, size_t min_frames) {
    std::unique_lock lock(mu_);
    // At least 1, since a threshold of 0 would end the wait on an empty ring.
    reader_min_frames_ = std::max<size_t>(1, std::min(min_frames, capacity_));
    reader_waiting_ = true;
    // After AckEnd the end no longer counts, so the reader sleeps instead of spinning.
    data_cv_.wait(lock, [&] { return size_ >= reader_min_frames_ || (end_ && !drained_) || wakes_ != wakes_seen; });
    reader_waiting_ = false;
}

FrameFifo::Progress FrameFifo::GetProgress() const {
    std::lock_guard lock(mu_);
    return Progress{played_, drained_, epoch_};
}

}  // namespace xa
