#pragma once
// Hands messages to the host's callback on a thread of its own, one at a
// time and in the order they were posted. Posting never blocks on the
// host: the callback runs with no lock of the library held.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/byte_source.h"
#include "xaudio.h"

namespace xa {

struct Note {
    xa_message message{};
    // Owned copies of what the message points to, fixed up at delivery.
    std::string text;
    Properties properties;
    std::optional<xa_equalizer> equalizer;
};

class Notifier {
public:
    Notifier(xa_notify_fn fn, void* user);
    // Joins the thread; messages not yet delivered are dropped.
    ~Notifier();

    void Post(Note note);
    void PostState(xa_message_type type, int32_t state);
    void PostText(xa_message_type type, std::string text);

private:
    void Run();
    void Deliver(Note& note);

    const xa_notify_fn fn_;
    void* const user_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<Note> queue_;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace xa
