#pragma once
// The bytes of a station between its network thread and the reader (the
// engine's input thread): a fixed ring, the state that says when the reader
// may take from it, and the waits of both sides.
//
// Locking: one mutex guards the ring and every field below it; the three
// condition variables wait on it. No listener or libcurl call is made with
// it held, and nothing else is locked while it is. The stream's extent
// (size, parts) has a lock of its own, never held with the first.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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

    // What the reader may do beside reading, set by the network thread
    // before the reader gets its first byte or the end, and fixed from then
    // on: a file seeks by byte, a finished list of parts by time.
    void SetFileSize(int64_t bytes);
    void SetPartStarts(std::vector<double> starts, double seconds);
    int64_t FileSize() const;
    double Seconds() const;
    // The part holding `seconds` and the time it starts at.
    std::optional<std::pair<size_t, double>> PartAt(double seconds) const;
    // The reader's seek, to a file's byte or a list's part: what is
    // buffered goes, the reader waits for the bytes from there, and the
    // network thread is to fetch them. False when the stream cannot.
    bool RequestSeek(int64_t place);
    // The reader's Interrupt() (see ByteSource), and its end when a seek
    // was refused.
    void Interrupt(bool on);
    // The network thread's side of a seek: asked, and taken up.
    bool SeekAsked() const;
    std::optional<int64_t> TakeSeek();
    // Waits for a seek; false on Cancel().
    bool WaitForSeek();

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
    // False when cut short by Cancel() or a seek; cut short, true, when
    // the reader fell behind.
    bool Pause(std::chrono::milliseconds pause);

private:
    enum class End { kNone, kClosed, kFailed };

    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable readable_;  // the reader waits for data, the end or Cancel
    std::condition_variable writable_;  // the paused transfer waits for room or Cancel
    std::condition_variable wake_;      // the network thread waits for a reconnect, its pause, a seek or Cancel
    mutable std::mutex extent_mutex_;   // alone, briefly: the reader asks it at every seek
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
    std::optional<int64_t> seek_to_;                   // guarded: the seek the network thread is to take up
    bool interrupted_ = false;                         // guarded: the next Read returns -1
    int64_t file_size_ = -1;                           // extent_mutex_
    std::vector<double> part_starts_;                  // extent_mutex_
    double seconds_ = -1;                              // extent_mutex_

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
        // Bytes of before a seek never enter after it: the transfer that
        // brings them is ended instead.
        if (seek_to_ || ring_.Free() < size) {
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
