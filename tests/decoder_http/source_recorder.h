#pragma once
// What the network source tests share: a listener that records every
// report, a watchdog that cancels a source stuck past its time, and a
// reader with a limit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/byte_source.h"
#include "http/http_source.h"

namespace source_test {

using namespace std::chrono_literals;

// Long enough for any healthy step on a loaded machine; a hang shows as
// a failure after it instead of blocking the run.
inline constexpr auto kPatience = 30s;
// Timeouts a test does not mean to hit.
inline constexpr xa::HttpTimeouts kLongTimeouts{60s, 60s};

class Recorder : public xa::SourceListener {
public:
    void OnProgress(int code) override {
        std::lock_guard lock(mutex_);
        codes_.push_back(code);
        changed_.notify_all();
    }
    void OnProperties(const xa::Properties& properties) override {
        std::lock_guard lock(mutex_);
        sets_.push_back(properties);
        changed_.notify_all();
    }
    void OnConnection(int state, const std::string& reason) override {
        std::lock_guard lock(mutex_);
        connections_.emplace_back(state, reason);
        changed_.notify_all();
    }
    // The connection notices so far: state and reason.
    std::vector<std::pair<int, std::string>> Connections() const {
        std::lock_guard lock(mutex_);
        return connections_;
    }
    std::vector<int> Codes() const {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    std::vector<xa::Properties> Sets() const {
        std::lock_guard lock(mutex_);
        return sets_;
    }
    bool WaitForCode(int code) {
        return WaitForCodes([&](const std::vector<int>& codes) { return Contains(codes, code); });
    }
    bool WaitForCodes(const std::function<bool(const std::vector<int>&)>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return done(codes_); });
    }
    bool WaitForSet(const xa::Properties& wanted) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return Contains(sets_, wanted); });
    }
    bool HasSet(const xa::Properties& wanted) const {
        std::lock_guard lock(mutex_);
        return Contains(sets_, wanted);
    }

private:
    template <typename T>
    static bool Contains(const std::vector<T>& items, const T& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> codes_;
    std::vector<xa::Properties> sets_;
    std::vector<std::pair<int, std::string>> connections_;
};

// Cancels a source that has not finished its step in time, so a broken
// source fails the test instead of hanging it.
class Watchdog {
public:
    Watchdog(xa::ByteSource& source, std::chrono::seconds limit)
        : thread_([this, &source, limit] {
              std::unique_lock lock(mutex_);
              if (!done_cv_.wait_for(lock, limit, [&] { return done_; })) {
                  fired_ = true;
                  source.Cancel();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

struct ReadResult {
    std::vector<uint8_t> bytes;
    int64_t last = 1;  // 0 or -1 when the source ended, 1 when `limit` was reached
    bool timed_out = false;
};

// Reads until `limit` bytes, the end or a failure.
inline ReadResult ReadUpTo(xa::ByteSource& source, size_t limit, std::chrono::seconds patience = kPatience) {
    ReadResult result;
    Watchdog watchdog(source, patience);
    uint8_t buffer[7000];  // deliberately not a power of two
    while (result.bytes.size() < limit) {
        const int64_t got = source.Read(buffer, std::min(sizeof(buffer), limit - result.bytes.size()));
        if (got <= 0) {
            result.last = got;
            break;
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + got);
    }
    result.timed_out = watchdog.Fired();
    return result;
}

}  // namespace source_test
