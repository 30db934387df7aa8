#pragma once
// A network source read on a thread of its own, a chunk at a time. The
// input thread, while it waits here for bytes of a stalled stream, is woken
// by Wake() and runs the given action: that is how commands reach a player
// whose stream has gone quiet. A source that seeks (a file on a server that
// serves ranges, a finished HLS list) is sought on that thread, between two
// of its reads, so no byte read before a seek is handed out after it.
//
// Locks: mu_ is held around the source's Interrupt() only, which takes the
// source's own lock; no call of the source ever takes mu_.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/byte_source.h"

namespace xa {

class ReadAhead : public ByteSource {
public:
    // on_wake runs on the thread blocked in Read() or a seek, with no lock
    // of this source held, once for each batch of Wake() calls.
    ReadAhead(std::unique_ptr<ByteSource> source, std::function<void()> on_wake);
    ~ReadAhead() override;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    int64_t Read(uint8_t* buffer, size_t size) override;
    // What the source is (live, its size, its length) is known once it has
    // answered: these wait for its first bytes, its end or Cancel().
    bool Seek(int64_t offset) override;
    int64_t Size() const override;
    bool IsLive() const override;
    double Duration() const override;
    std::optional<double> SeekTime(double seconds) override;
    void Cancel() override;
    void Rebuffer() override { source_->Rebuffer(); }
    // Waits for the source's verdict like Read() waits for bytes: woken
    // commands run meanwhile.
    bool Continue() override;
    // From any thread.
    void Wake();

private:
    void Run();
    // Runs a Wake() not yet seen, unlocked; false when there was none.
    bool RanWake(std::unique_lock<std::mutex>& lock);
    void WaitForAnswer() const;
    // Has the reading thread run `job` between two reads of the source,
    // what was read ahead dropped; woken commands run meanwhile. False
    // after Cancel().
    bool BetweenReads(std::function<void()> job);

    const std::unique_ptr<ByteSource> source_;
    const std::function<void()> on_wake_;
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::vector<uint8_t> chunk_;  // bytes read and not yet handed out
    size_t taken_ = 0;            // of chunk_
    int64_t last_ = 1;            // the source's last answer once it is 0 or -1
    bool answered_ = false;       // the source's first read returned
    enum class Next { kNone, kAsked, kYes, kNo };
    Next next_ = Next::kNone;    // after last_: whether the source continues
    std::function<void()> job_;  // a seek for the reading thread to run
    bool job_done_ = false;
    bool cancelled_ = false;
    bool quit_ = false;
    uint64_t wakes_ = 0, wakes_seen_ = 0;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace xa
