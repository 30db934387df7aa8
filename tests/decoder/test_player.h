#pragma once
// A player driven through the C interface, with its messages recorded and,
// for pulled output, a capture file in the test media folder.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "message_recorder.h"
#include "test_media.h"
#include "xaudio.h"

namespace xa_test {

// Options as a host fills them in: its size, the output and a capture file.
inline xa_player_options PlayerOptions(int output, const char* capture_path = nullptr) {
    xa_player_options options{};
    options.struct_size = sizeof options;
    options.output = output;
    options.capture_path = capture_path;
    return options;
}

class TestPlayer {
public:
    explicit TestPlayer(int output = XA_OUTPUT_NONE, bool capture = true) {
        static std::atomic<int> serial{0};
        if (capture) capture_path_ = TestMedia::Folder() + "/capture-" + std::to_string(++serial) + ".wav";
        const xa_player_options options = PlayerOptions(output, capture ? capture_path_.c_str() : nullptr);
        EXPECT_EQ(xa_player_new(&player_, &options, &MessageRecorder::Wakeup, &recorder_), XA_OK);
        if (player_) recorder_.Follow(player_);
    }
    ~TestPlayer() { Delete(); }
    TestPlayer(const TestPlayer&) = delete;
    TestPlayer& operator=(const TestPlayer&) = delete;

    void Delete() {
        recorder_.Stop();
        if (player_) xa_player_delete(player_);
        player_ = nullptr;
    }
    xa_player* get() const { return player_; }
    MessageRecorder& recorder() { return recorder_; }
    const std::string& capture_path() const { return capture_path_; }

    // Opens and waits for the answer (the closing of an input before
    // does not count); true when it is "open".
    bool Open(const std::string& name) {
        const size_t from = recorder_.Count();
        xa_input_open(player_, name.c_str());
        const auto m = recorder_.WaitForAfter(
            from, [](const Message& x) { return x.type == XA_MSG_INPUT_STATE && x.state != XA_INPUT_CLOSED; });
        if (!m || m->state != XA_INPUT_OPEN) return false;
        // The open's report ends with the time code of the start; after it
        // every message is news.
        return recorder_.WaitForAfter(from, [](const Message& x) { return x.type == XA_MSG_INPUT_TIMECODE; })
            .has_value();
    }
    // Plays the open input to its end.
    bool PlayToEnd() {
        const size_t from = recorder_.Count();
        xa_play(player_);
        return recorder_
            .WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS), std::chrono::seconds(20))
            .has_value();
    }

    // Continuous play as the window drives it, from the open input on:
    // plays it; at its end opens `next` and rewinds, as the window does;
    // plays on to the end of `next` and rewinds once more, which is answered
    // only when the last of its audio is out; then deletes the player, so
    // the capture is whole.
    ::testing::AssertionResult PlayOnIntoNextToTheEnd(const std::string& next) {
        const size_t from = recorder_.Count();
        xa_play(player_);
        if (!recorder_.WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)))
            return ::testing::AssertionFailure() << "the first input did not end";
        const size_t before_next = recorder_.Count();
        xa_input_open(player_, next.c_str());
        xa_input_seek(player_, 0, 1);
        if (!recorder_.WaitForAfter(before_next, MessageRecorder::State(XA_MSG_INPUT_STATE, XA_INPUT_OPEN),
                                    std::chrono::seconds(10)))
            return ::testing::AssertionFailure() << next << " did not open";
        xa_play(player_);
        if (!recorder_.WaitForAfter(before_next, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS),
                                    std::chrono::seconds(10)))
            return ::testing::AssertionFailure() << next << " did not end";
        const size_t at_end = recorder_.Count();
        xa_input_seek(player_, 0, 1);
        if (!recorder_.WaitForAfter(
                at_end, [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.TimecodeSeconds() == 0; }))
            return ::testing::AssertionFailure() << "the rewind after the end was not answered";
        Delete();
        return ::testing::AssertionSuccess();
    }

private:
    MessageRecorder recorder_;
    xa_player* player_ = nullptr;
    std::string capture_path_;
};

}  // namespace xa_test
