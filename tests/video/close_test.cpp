// Closing a video must not wait for the sound device. SDL's disk driver
// with a long delay stands in for a sound server that keeps the device's
// thread blocked: that thread then sleeps for a minute between buffers,
// and a close that waited for it would take that long.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "video_host.h"
#include "video_media.h"
#include "xavideo.h"

namespace {

// Only a hang fails: a prompt close is far below this on any machine.
constexpr auto kHangLimit = std::chrono::seconds(5);

// Closes on a thread of its own, so that a hang fails the test instead of
// stopping it; that thread is left behind then and ends with the process.
bool ClosesWithoutHanging(xav_video* video) {
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    std::thread([video, closed] {
        xav_close(video);
        closed->set_value();
    }).detach();
    return done.wait_for(kHangLimit) == std::future_status::ready;
}

enum class State { Opened, Playing, Paused };

struct CloseCase {
    const char* name;
    State state;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseWithStalledDevice : public ::testing::TestWithParam<CloseCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvanel-close-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder_ + "/out.raw").c_str(), 1);
        // Each buffer stalls well past the hang limit, yet a later case in
        // the same process, whose device waits for this one to close, is
        // not held for a minute.
        setenv("SDL_DISKAUDIODELAY", "15000", 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string folder_;
};

TEST_P(CloseWithStalledDevice, ReturnsWithoutWaitingForTheDevice) {
    VideoHost v(video_media::Avi());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    // The device is open: its file exists from the first buffer on.
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder_ + "/out.raw"); }));
    if (GetParam().state != State::Opened) {
        v.Play();
        // The stalled device holds the sound's clock near zero, which is
        // still the first picture's time.
        ASSERT_TRUE(v.WaitFor([&] { return v.Count() >= 1; }));
    }
    if (GetParam().state == State::Paused) {
        v.Pause();
        v.Read();
        ASSERT_EQ(v.mode, XAV_MODE_PAUSED);
    }
    EXPECT_TRUE(ClosesWithoutHanging(v.release()));
}

// A video opened while the device of the one before is still closing (its
// thread asleep in the stalled server): neither the open nor the commands
// nor the close of the new one wait for that.
TEST_F(CloseWithStalledDevice, OpenWhileTheOutputIsStalledAnswersAtOnce) {
    const std::string path = video_media::Avi();
    VideoHost first(path);
    ASSERT_TRUE(first.WaitForOpened()) << first.error;
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder_ + "/out.raw"); }));
    first.Play();
    ASSERT_TRUE(first.WaitFor([&] { return first.Count() >= 1; }));
    ASSERT_TRUE(ClosesWithoutHanging(first.release()));

    // Open to opened, the message a host waits for, and Play's answer.
    const auto start = std::chrono::steady_clock::now();
    VideoHost second(path);
    ASSERT_TRUE(second.WaitForOpened()) << second.error;
    xav_set_output_size(second.get(), 246, 149);
    second.Play();
    ASSERT_TRUE(second.WaitFor([&] { return second.mode == XAV_MODE_PLAYING; }));
    const auto answered = std::chrono::steady_clock::now() - start;
    EXPECT_GT(second.length_ms, 0);
    std::printf("open, opened and play with the output stalled: %.1f ms\n",
                std::chrono::duration<double, std::milli>(answered).count());
    EXPECT_LT(answered, kHangLimit);
    EXPECT_TRUE(ClosesWithoutHanging(second.release()));
}

INSTANTIATE_TEST_SUITE_P(States, CloseWithStalledDevice,
                         ::testing::Values(CloseCase{"NeverPlayed", State::Opened},
                                           CloseCase{"Playing", State::Playing}, CloseCase{"Paused", State::Paused}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
