#pragma once
// Collects a player's messages, read on a thread of its own as soon as the
// player wakes it, and lets a test wait for one to arrive.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "xaudio.h"

namespace xa_test {

struct Message {
    xa_message_type type{};
    int32_t state = 0;
    uint32_t offset = 0, range = 0;
    uint8_t hours = 0, minutes = 0, seconds = 0, fractions = 0;
    uint32_t duration = 0;
    uint64_t length_ms = 0;
    uint32_t frequency = 0;
    int16_t bitrate = 0;
    uint8_t channels = 0;
    std::vector<std::pair<std::string, std::string>> properties;
    uint8_t code = 0;
    uint8_t master = 0, pcm = 0, balance = 0;
    std::optional<xa_equalizer> equalizer;
    std::string text;
    std::chrono::steady_clock::time_point at;  // when the callback had it

    double TimecodeSeconds() const { return hours * 3600.0 + minutes * 60.0 + seconds + fractions / 100.0; }
};

class MessageRecorder {
public:
    MessageRecorder() = default;
    ~MessageRecorder() { Stop(); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The wake-up function to create the player with, this recorder its user.
    static void Wakeup(void* user);
    // Starts reading the player's messages; call once, right after creating it.
    void Follow(xa_player* player);
    // Stops reading; call before deleting the player.
    void Stop();

    using Predicate = std::function<bool(const Message&)>;
    // Waits for a message, among all received so far, that matches; the
    // first such one, or nothing after the timeout.
    std::optional<Message> WaitFor(const Predicate& match, std::chrono::seconds timeout = std::chrono::seconds(15));
    std::optional<Message> WaitFor(xa_message_type type, std::chrono::seconds timeout = std::chrono::seconds(15));
    // Same, but only among messages that arrive after index `from`.
    std::optional<Message> WaitForAfter(size_t from, const Predicate& match,
                                        std::chrono::seconds timeout = std::chrono::seconds(15));
    std::vector<Message> All() const;
    std::vector<Message> OfType(xa_message_type type) const;
    size_t Count() const;

    static Predicate State(xa_message_type type, int32_t state) {
        return [=](const Message& m) { return m.type == type && m.state == state; };
    }

private:
    void Record(const xa_message* message);
    void Read(xa_player* player);

    mutable std::mutex mu_;
    std::condition_variable cv_;     // a message recorded
    std::condition_variable woken_;  // a wake-up or the stop
    std::vector<Message> messages_;
    uint64_t wakes_ = 0;
    bool stop_ = false;
    std::thread reader_;
};

}  // namespace xa_test
