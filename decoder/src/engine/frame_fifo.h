#pragma once
// The bounded buffer between the input thread (writer) and the output
// (reader): interleaved stereo float frames, plus the facts the writer needs
// to follow playback (frames played since the last flush, drained at end).
// Each side says what it waits for, and the other side wakes it only once
// that is there: a writer waking at every read, or a reader at every write,
// cost a fifth of the engine's CPU in thread switches.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace xa {

class FrameFifo {
public:
    explicit FrameFifo(size_t capacity_frames);

    // Writer side. Copies as many frames as fit; returns how many.
    size_t Write(const float* frames, size_t count);
    struct Progress {
        uint64_t played = 0;   // frames read since the last flush
        bool drained = false;  // the end was marked and the reader let it all out
        uint64_t epoch = 0;    // counts flushes
    };
    // Blocks until there is room for min_room frames (0: room not wanted),
    // the reader has played past seen.played up to played_target, the
    // drained mark or the epoch differ from seen, or Wake() was called after
    // WakeCount() returned wakes_seen.
    void WaitForWriter(uint64_t wakes_seen, const Progress& seen, size_t min_room, uint64_t played_target);
    // No more frames will come until the next Flush().
    void MarkEnd();
    // Takes the end mark back, so that the next input's frames follow the
    // buffered ones; false once the reader has come to the end.
    bool Extend();
    // Empties the buffer, clears the end mark and restarts the played count.
    void Flush();
    // Unblocks a waiting writer or reader (a command arrived, shutting down).
    void Wake();
    // Taken before checking whatever Wake() announces, so no wake is lost.
    uint64_t WakeCount() const;

    // Reader side. Copies up to count frames.
    struct ReadResult {
        size_t frames = 0;
        bool at_end = false;  // the end is marked and nothing is left
        uint64_t epoch = 0;   // of the frames read
        size_t left = 0;      // frames still buffered after this read
    };
    ReadResult Read(float* frames, size_t count);
    // The reader has let out everything, also what it held back itself;
    // ignored if a flush came in between.
    void AckEnd(uint64_t epoch);
    // Blocks until min_frames frames, an end not yet acknowledged, or a
    // Wake() after WakeCount() returned wakes_seen.
    void WaitForData(uint64_t wakes_seen, size_t min_frames);

    Progress GetProgress() const;

private:
    // Room or position as the waiting writer asked for; under mu_.
    bool WriterMayGo() const;

    const size_t capacity_;
    mutable std::mutex mu_;
    std::condition_variable room_cv_;
    std::condition_variable data_cv_;
    std::vector<float> ring_;
    size_t head_ = 0;  // next frame to read
    size_t size_ = 0;  // frames buffered
    bool end_ = false;
    bool drained_ = false;
    bool end_seen_ = false;  // a read found the end marked and nothing left
    uint64_t played_ = 0;
    uint64_t epoch_ = 0;
    uint64_t wakes_ = 0;
    // What a waiting writer or reader waits for.
    bool writer_waiting_ = false;
    size_t writer_min_room_ = 0;
    uint64_t writer_wake_played_ = 0;
    bool reader_waiting_ = false;
    size_t reader_min_frames_ = 0;
};

}  // namespace xa
