// The read-ahead of a network source that seeks: a seek runs between two
// reads of the source, so no byte of before it is handed out after it, a
// refused seek keeps what was read ahead, and a seek lets go of a read the
// source is stuck in.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <vector>

#include "engine/read_ahead.h"

namespace {

using namespace std::chrono_literals;

uint8_t PatternAt(size_t i) { return static_cast<uint8_t>((i * 131 + i / 257) & 0xFF); }

// A file over a network: short reads of varying size, and optionally
// stuck (blocked until interrupted) from a byte on, until it is sought.
class SeekingSource final : public xa::ByteSource {
public:
    explicit SeekingSource(size_t size, int64_t stuck_at = -1) : size_(size), stuck_at_(stuck_at) {}
    int64_t Read(uint8_t* buffer, size_t size) override {
        std::unique_lock lock(mu_);
        if (stuck_at_ >= 0 && pos_ >= static_cast<size_t>(stuck_at_)) {
            stuck_ = true;
            cv_.notify_all();
            cv_.wait(lock, [&] { return interrupted_ || cancelled_; });
            stuck_ = false;
        }
        if (interrupted_ || cancelled_) {
            interrupted_ = false;
            return -1;
        }
        size_t count = std::min({size, size_ - pos_, static_cast<size_t>(1 + rng_() % 5000)});
        if (stuck_at_ >= 0) count = std::min(count, static_cast<size_t>(stuck_at_) - pos_);
        for (size_t i = 0; i < count; ++i) buffer[i] = PatternAt(pos_ + i);
        pos_ += count;
        return static_cast<int64_t>(count);
    }
    bool Seek(int64_t offset) override {
        std::lock_guard lock(mu_);
        interrupted_ = false;
        stuck_at_ = -1;
        pos_ = static_cast<size_t>(offset);
        return true;
    }
    int64_t Size() const override { return static_cast<int64_t>(size_); }
    bool IsLive() const override { return false; }
    void Cancel() override {
        std::lock_guard lock(mu_);
        cancelled_ = true;
        cv_.notify_all();
    }
    // Until a read is stuck.
    void WaitUntilStuck() {
        std::unique_lock lock(mu_);
        cv_.wait(lock, [&] { return stuck_; });
    }
    void Interrupt() override {
        std::lock_guard lock(mu_);
        interrupted_ = true;
        cv_.notify_all();
    }

private:
    const size_t size_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::minstd_rand rng_{7};
    size_t pos_ = 0;
    int64_t stuck_at_;
    bool interrupted_ = false;
    bool cancelled_ = false;
    bool stuck_ = false;
};

// Reads `count` bytes (fewer at the end) and says whether they are the
// file's from `from` on.
bool ReadsFrom(xa::ByteSource& source, size_t from, size_t count, size_t size) {
    std::vector<uint8_t> bytes(count);
    const size_t got = xa::ReadFully(source, bytes.data(), count);
    if (got != std::min(count, size - from)) return false;
    for (size_t i = 0; i < got; ++i)
        if (bytes[i] != PatternAt(from + i)) return false;
    return true;
}

TEST(ReadAheadSeek, NoByteOfBeforeASeekIsHandedOutAfterIt) {
    constexpr size_t kSize = 1 << 20;
    xa::ReadAhead source(std::make_unique<SeekingSource>(kSize), [] {});
    EXPECT_FALSE(source.IsLive());
    EXPECT_EQ(source.Size(), static_cast<int64_t>(kSize));
    std::minstd_rand rng(11);
    size_t at = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const size_t count = 1 + rng() % 20000;
        ASSERT_TRUE(ReadsFrom(source, at, count, kSize)) << "at " << at;
        at = std::min(kSize, at + count);
        // Now and then at once again, while the thread is mid-read.
        const size_t to = rng() % 8 == 0 ? at : rng() % (kSize + 1);
        ASSERT_TRUE(source.Seek(static_cast<int64_t>(to)));
        at = to;
    }
    // Refused: past the end. What was read ahead is still handed out.
    ASSERT_TRUE(source.Seek(1000));
    ASSERT_TRUE(ReadsFrom(source, 1000, 10, kSize));
    EXPECT_FALSE(source.Seek(static_cast<int64_t>(kSize) + 1));
    EXPECT_FALSE(source.Seek(-1));
    EXPECT_TRUE(ReadsFrom(source, 1010, 30000, kSize));
    // The end, and back from it.
    ASSERT_TRUE(source.Seek(static_cast<int64_t>(kSize)));
    uint8_t byte = 0;
    EXPECT_EQ(source.Read(&byte, 1), 0);
    ASSERT_TRUE(source.Seek(5));
    EXPECT_TRUE(ReadsFrom(source, 5, 100, kSize));
}

TEST(ReadAheadSeek, ASeekLetsGoOfAReadTheSourceIsStuckIn) {
    constexpr size_t kSize = 100000;
    auto stuck = std::make_unique<SeekingSource>(kSize, 10000);
    SeekingSource* file = stuck.get();
    xa::ReadAhead source(std::move(stuck), [] {});
    ASSERT_TRUE(ReadsFrom(source, 0, 10000, kSize));
    file->WaitUntilStuck();
    auto seek = std::async(std::launch::async, [&] { return source.Seek(60000); });
    if (seek.wait_for(10s) != std::future_status::ready) {
        source.Cancel();
        FAIL() << "the seek waited for the stuck read";
    }
    EXPECT_TRUE(seek.get());
    EXPECT_TRUE(ReadsFrom(source, 60000, 40000, kSize));
}

}  // namespace
