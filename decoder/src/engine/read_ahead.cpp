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
    std::unique_lock lock(mu_);
    for (;;) {
        if (quit_) return;
        if (job_) {
            // Nothing of the old place is handed out from here on.
            const std::function<void()> job = std::move(job_);
            job_ = nullptr;
            chunk_.clear();
            taken_ = 0;
            last_ = 1;
            next_ = Next::kNone;
            lock.unlock();
            job();
            lock.lock();
            job_done_ = true;
            cv_.notify_all();
            continue;
        }
        if (last_ <= 0) {
            // The reader may ask for the next connection of the stream, or
            // seek back into a stream that has an end.
            cv_.wait(lock, [&] { return next_ == Next::kAsked || job_ || quit_; });
            if (next_ != Next::kAsked || job_ || quit_) continue;
            lock.unlock();
            const bool more = source_->Continue();
            lock.lock();
            next_ = more ? Next::kYes : Next::kNo;
            cv_.notify_all();
            if (more) last_ = 1;
            continue;
        }
        if (taken_ < chunk_.size()) {
            cv_.wait(lock, [&] { return taken_ == chunk_.size() || job_ || quit_; });
            continue;
        }
        lock.unlock();
        const int64_t n = source_->Read(buffer.data(), buffer.size());
        lock.lock();
        answered_ = true;
        cv_.notify_all();
        // Read across a seek: whatever it brought is of the old place.
        if (job_) continue;
        if (n <= 0) {
            last_ = n;
            continue;
        }
        chunk_.assign(buffer.begin(), buffer.begin() + n);
        taken_ = 0;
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

void ReadAhead::WaitForAnswer() const {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return answered_ || cancelled_; });
}

int64_t ReadAhead::Size() const {
    WaitForAnswer();
    return source_->Size();
}

bool ReadAhead::IsLive() const {
    WaitForAnswer();
    return source_->IsLive();
}

double ReadAhead::Duration() const {
    WaitForAnswer();
    return source_->Duration();
}

// A seek checked first: one that is refused must leave the bytes read
// ahead, which the reader goes on with.
bool ReadAhead::Seek(int64_t offset) {
    if (IsLive() || offset < 0 || offset > source_->Size()) return false;
    bool moved = false;
    return BetweenReads([&] { moved = source_->Seek(offset); }) && moved;
}

std::optional<double> ReadAhead::SeekTime(double seconds) {
    if (Duration() <= 0 || !(seconds >= 0)) return std::nullopt;
    std::optional<double> start;
    if (!BetweenReads([&] { start = source_->SeekTime(seconds); })) return std::nullopt;
    return start;
}

bool ReadAhead::BetweenReads(std::function<void()> job) {
    std::unique_lock lock(mu_);
    if (cancelled_) return false;
    job_ = std::move(job);
    job_done_ = false;
    chunk_.clear();
    taken_ = 0;
    // Told under our lock, so the reading thread cannot take the job up
    // before a read it is blocked in has been let go.
    source_->Interrupt();
    cv_.notify_all();
    for (;;) {
        // The job only tells the source where to go: it never blocks, so
        // it is waited for even after Cancel().
        if (job_done_) return !cancelled_;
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
