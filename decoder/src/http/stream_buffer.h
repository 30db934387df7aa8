#pragma once
// The bytes of a station between its network thread and the reader (the
// engine's input thread): a fixed ring, the state that says when the reader
// may take from it, and the waits of both sides.
//
// Locking: one mutex guards the ring and every field below it; the three
// condition variables wait on it. No listener or libcurl call is made with
// it held, and nothing else is locked while it is.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "http/http_ring_buffer.h"

namespace xa {

class StreamBuffer {
public:
    // What became of a chunk offered by the network thread.
    struct Intake {
        bool taken = false;          // false: it does not fit yet (or never: too big)
        bool too_big = false;        // it can never fit
        bool serving = false;        // the reader was served as it came in
        bool becomes_ready = false;  // enough is buffered now for the reader to take bytes
        bool recovering = false;     // ... after the sound ran dry
        bool behind = false;         // refused: the reader fell behind, what comes now is stale
    };

    // A reader that takes no byte for catch_up_after (0: never) while it
    // may take them has fallen behind the station's send.
    explicit StreamBuffer(std::chrono::milliseconds catch_up_after);

    // The reader's side. Read, Rebuffer and Continue as ByteSource has them;
    // Rebuffer says whether the network thread should hear of it at once.
    int64_t Read(uint8_t* buffer, size_t size);
    bool Rebuffer();
    bool Continue();
    // Called before each Read: true once the reader is found to have fallen
    // behind a stream that may catch up. What is buffered is dropped then,
    // and the network thread is to end this go at the station, so that the
    // reader continues with a new connection, which starts at live.
    bool FellBehind();
    // From any thread: every wait here returns.
    void Cancel();
    bool Cancelled() const { return cancelled_; }

    // The network thread's side.
    // A chunk of at most `size` bytes goes in whole or not at all: when it
    // fits, fill(write) runs under the lock and calls write(data, count) for
    // what of it is audio; when it does not, WaitForRoom() waits for it.
    template <typename Fill>
    Intake Take(size_t size, Fill&& fill);
    // Lets the reader take bytes (again): the prebuffer or the rebuffer is in.
    void MarkReady();
    // Whether this go may catch up with live: only a stream without a
    // length (a station, a live HLS list); a file is read whole.
    void MayCatchUp(bool may);
    bool Behind();
    bool WaitForRoom();
    bool Starving();
    // A new go at the station: what an attempt that never reached the reader
    // (or a reader that fell behind) left is no use.
    void Restart();
    // The go ended: the reader gets what is left, then the end or the failure.
    void Finish(bool closed, bool may_continue);
    // False on Cancel().
    bool WaitForContinue();
    // Returns early, true, when the reader fell behind.
    bool Pause(std::chrono::milliseconds pause);

private:
    enum class End { kNone, kClosed, kFailed };

    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable readable_;  // the reader waits for data, the end or Cancel
    std::condition_variable writable_;  // the paused transfer waits for room or Cancel
    std::condition_variable wake_;      // the network thread waits for a reconnect, its pause or Cancel
    HttpRingBuffer ring_;               // guarded
    End end_ = End::kNone;              // guarded
    bool ready_ = false;                // guarded: enough is buffered for the reader to take bytes
    bool starving_ = false;             // guarded: the sound ran dry after playback started
    size_t room_needed_ = 0;            // guarded: size of the chunk the paused transfer holds
    bool may_continue_ = false;         // guarded: the stream ended unasked after playing
    bool continue_asked_ = false;       // guarded: the reader wants the next connection
    const std::chrono::milliseconds catch_up_after_;
    bool may_catch_up_ = false;                        // guarded
    bool behind_ = false;                              // guarded: the reader fell behind this go
    std::chrono::steady_clock::time_point last_read_;  // guarded: the reader's last take, or ready

    static size_t ReadyBytes(bool starving);
};

template <typename Fill>
StreamBuffer::Intake StreamBuffer::Take(size_t size, Fill&& fill) {
    Intake intake;
    {
        std::lock_guard lock(mutex_);
        // libcurl hands over at most CURL_MAX_WRITE_SIZE at a time, far
        // below the ring's size; a bigger chunk could never fit.
        if (size > ring_.Capacity()) {
            intake.too_big = true;
            return intake;
        }
        if (behind_) {
            intake.behind = true;
            return intake;
        }
        if (ring_.Free() < size) {
            room_needed_ = size;
            return intake;
        }
        intake.taken = true;
        // Only bytes that arrive while the reader is served count as steady.
        intake.serving = ready_ && !starving_;
        fill([this](const uint8_t* data, size_t count) { ring_.Write(data, count); });
        intake.becomes_ready = !ready_ && ring_.Size() >= ReadyBytes(starving_);
        intake.recovering = starving_;
    }
    readable_.notify_one();
    return intake;
}

}  // namespace xa
