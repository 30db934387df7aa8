#pragma once
// A live source read on a thread of its own, a chunk at a time. The input
// thread, while it waits here for bytes of a stalled stream, is woken by
// Wake() and runs the given action: that is how commands reach a player
// whose stream has gone quiet.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/byte_source.h"

namespace xa {

class ReadAhead : public ByteSource {
public:
    // on_wake runs on the thread blocked in Read(), with no lock of this
    // source held, once for each batch of Wake() calls.
    ReadAhead(std::unique_ptr<ByteSource> source, std::function<void()> on_wake);
    ~ReadAhead() override;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    int64_t Read(uint8_t* buffer, size_t size) override;
    // Bytes already read ahead cannot be taken back.
    bool Seek(int64_t) override { return false; }
    int64_t Size() const override { return -1; }
    bool IsLive() const override { return true; }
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

    const std::unique_ptr<ByteSource> source_;
    const std::function<void()> on_wake_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<uint8_t> chunk_;  // bytes read and not yet handed out
    size_t taken_ = 0;            // of chunk_
    int64_t last_ = 1;            // the source's last answer once it is 0 or -1
    enum class Next { kNone, kAsked, kYes, kNo };
    Next next_ = Next::kNone;  // after last_: whether the source continues
    bool cancelled_ = false;
    bool quit_ = false;
    uint64_t wakes_ = 0, wakes_seen_ = 0;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace xa
