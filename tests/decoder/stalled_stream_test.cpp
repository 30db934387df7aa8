// Commands given while a radio stream has stalled: the stream still holds
// its connection open but sends nothing, so the engine's read of it blocks
// until the network source gives up (ten seconds). The commands must not
// wait for that.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "radio_server.h"
#include "test_player.h"

namespace xa_test {
namespace {

// Far below the network source's stall timeout: an answer within it came
// while the read was still blocked.
constexpr auto kPrompt = std::chrono::seconds(4);

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StalledStream : public ::testing::Test {
protected:
    void SetUp() override {
        server_.SetAudio(ReadBytes(TestMedia::Path("tone.mp3")));
        radio_test::RadioRoute route;
        route.metaint = 0;
        // Past the source's start, short of the whole file.
        route.stall_after = 16 * 1024;
        server_.SetRoute("/stall", route);
        server_.Start();
    }

    // Plays the stream until the sound has run dry on the bytes sent
    // before the stall, and the engine waits for more.
    void PlayIntoStall() {
        ASSERT_TRUE(player_.Open(server_.Url("/stall")));
        xa_play(player_.get());
        ASSERT_TRUE(recorder().WaitFor(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
        ASSERT_TRUE(recorder().WaitFor([](const Message& m) {
            return m.type == XA_MSG_PROGRESS && m.code == XA_PROGRESS_UNDERFLOW;
        })) << "the stream never ran dry";
    }

    // The command's answer arrives promptly, and the stream was still
    // stalled when it did (it did not end or fail in between).
    void ExpectPrompt(const std::function<void()>& command, const MessageRecorder::Predicate& answer) {
        const size_t from = recorder().Count();
        command();
        EXPECT_TRUE(recorder().WaitForAfter(from, answer, kPrompt));
        for (const Message& m : recorder().All()) {
            EXPECT_FALSE(m.type == XA_MSG_PROGRESS && m.code == XA_PROGRESS_END_OF_STREAM);
            EXPECT_FALSE(m.type == XA_MSG_PLAYER_STATE && m.state == XA_PLAYER_EOS);
        }
    }

    MessageRecorder& recorder() { return player_.recorder(); }

    radio_test::RadioServer server_;
    // A device (SDL's dummy one) plays in real time, so the sound runs dry.
    TestPlayer player_{XA_OUTPUT_DEVICE, false};
};

TEST_F(StalledStream, PausePlayAndStopAnswerWhileTheReadBlocks) {
    PlayIntoStall();
    xa_player* p = player_.get();
    ExpectPrompt([p] { xa_pause(p); }, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PAUSED));
    ExpectPrompt([p] { xa_play(p); }, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING));
    ExpectPrompt([p] { xa_stop(p); }, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_STOPPED));
}

TEST_F(StalledStream, CommandsKeepTheirOrder) {
    PlayIntoStall();
    xa_player* p = player_.get();
    const size_t from = recorder().Count();
    ExpectPrompt(
        [p] {
            xa_pause(p);
            xa_play(p);
            xa_stop(p);
        },
        MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_STOPPED));
    std::vector<int32_t> states;
    const std::vector<Message> all = recorder().All();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].type == XA_MSG_PLAYER_STATE) states.push_back(all[i].state);
    EXPECT_EQ(states, (std::vector<int32_t>{XA_PLAYER_PAUSED, XA_PLAYER_PLAYING, XA_PLAYER_STOPPED}));
}

TEST_F(StalledStream, OpeningAnotherInputReplacesTheStalledOne) {
    PlayIntoStall();
    const std::string file = TestMedia::Path("tone.wav");
    xa_player* p = player_.get();
    ExpectPrompt([&] { xa_input_open(p, file.c_str()); },
                 [](const Message& m) { return m.type == XA_MSG_STREAM_DURATION && m.duration == 3; });
}

TEST_F(StalledStream, DeletingThePlayerReturnsAtOnce) {
    PlayIntoStall();
    auto deleted = std::async(std::launch::async, [this] { player_.Delete(); });
    EXPECT_EQ(deleted.wait_for(kPrompt), std::future_status::ready);
}

}  // namespace
}  // namespace xa_test
