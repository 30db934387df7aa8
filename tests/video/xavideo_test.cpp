// The video library through its C interface, on real files made by ffmpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "video_host.h"
#include "video_media.h"
#include "xavideo.h"

namespace {

void Pause(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

struct FormatCase {
    const char* name;
    std::string (*make)();
};

// Listings show the case, not the bytes of its pointers.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class EachFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EachFormat, PlaysToTheEndAndAgainFromTheStart) {
    VideoHost v(GetParam().make());
    ASSERT_TRUE(v.get());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    EXPECT_EQ(v.types.front(), XAV_MSG_OPENED) << "the first message";
    EXPECT_EQ(v.mode, XAV_MODE_STOPPED);
    EXPECT_NEAR(v.length_ms, 3000, 200);
    EXPECT_EQ(v.width, 320);
    EXPECT_EQ(v.height, 240);
    EXPECT_EQ(v.position_ms, 0);
    Pause(std::chrono::milliseconds(100));
    v.Read();
    EXPECT_EQ(v.Count(), 0) << "pictures before Play";

    xav_set_output_size(v.get(), 246, 149);
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.mode == XAV_MODE_PLAYING; }));
    ASSERT_TRUE(v.WaitFor([&] { return v.Count() >= 10; }));
    const Picture first = v.First();
    const Picture later = v.Last();
    EXPECT_EQ(later.width, 246);
    EXPECT_EQ(later.height, 149);
    EXPECT_GT(later.MeanLevel(), 40) << "the pattern is bright, not black";
    EXPECT_NE(first.pixels, later.pixels) << "the pattern moves";
    EXPECT_GT(v.position_ms, 0);

    ASSERT_TRUE(v.WaitFor([&] { return v.ends == 1; })) << "never ended";
    EXPECT_EQ(v.mode, XAV_MODE_STOPPED);
    EXPECT_EQ(v.position_ms, v.length_ms);
    EXPECT_EQ(v.types.back(), XAV_MSG_END);
    EXPECT_EQ(v.types[v.types.size() - 2], XAV_MSG_MODE) << "the stopped mode, then the end";

    // Again after the end: from the first picture on.
    v.Forget();
    const int before = v.Count();
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.Count() > before; }));
    EXPECT_EQ(v.First().pixels, first.pixels);
    EXPECT_LT(v.position_ms, v.length_ms);
}

INSTANTIATE_TEST_SUITE_P(Files, EachFormat,
                         ::testing::Values(FormatCase{"Avi", &video_media::Avi}, FormatCase{"Wmv", &video_media::Wmv},
                                           FormatCase{"Mpeg1", &video_media::Mpeg1},
                                           FormatCase{"Mpeg2", &video_media::Mpeg2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pause and Stop: once the call has returned, not even a picture or a
// place that was under way or waiting unread reaches the host, and Play
// goes on from where they held.
struct HoldCase {
    const char* name;
    void (VideoHost::*command)();
    int mode;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldsUntilPlay : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldsUntilPlay, NothingOfTheRunBeforeIsReadAfterTheCall) {
    VideoHost v(video_media::Avi());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.position_ms > 1000; }));
    // Pictures and places pile up unread for a while, then the command.
    Pause(std::chrono::milliseconds(150));
    (v.*GetParam().command)();
    const size_t read = v.types.size();
    v.Read();
    ASSERT_GT(v.types.size(), read);
    // Only the command's own mode is left to read.
    EXPECT_EQ(v.types.back(), XAV_MSG_MODE);
    EXPECT_EQ(std::count(v.types.begin() + static_cast<std::ptrdiff_t>(read), v.types.end(), XAV_MSG_PICTURE), 0);
    EXPECT_EQ(std::count(v.types.begin() + static_cast<std::ptrdiff_t>(read), v.types.end(), XAV_MSG_POSITION), 0);
    EXPECT_EQ(v.mode, GetParam().mode);
    const int count = v.Count();
    const int64_t position = v.position_ms;
    EXPECT_GT(position, 1000);
    Pause(std::chrono::milliseconds(400));
    EXPECT_EQ(v.Read(), 0) << "nothing moves until Play";
    EXPECT_EQ(v.Count(), count);

    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.Count() > count + 3; }));
    EXPECT_GT(v.position_ms, position) << "no rewind";
    EXPECT_LT(v.position_ms, position + 1000) << "no jump either";
}

INSTANTIATE_TEST_SUITE_P(Commands, HoldsUntilPlay,
                         ::testing::Values(HoldCase{"Pause", &VideoHost::Pause, XAV_MODE_PAUSED},
                                           HoldCase{"Stop", &VideoHost::Stop, XAV_MODE_STOPPED}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoLibrary, SqueezesTheWholePictureIntoTheOutputSize) {
    VideoHost v(video_media::Corners());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    EXPECT_EQ(v.width, 640);
    EXPECT_EQ(v.height, 480);
    xav_set_output_size(v.get(), 246, 149);
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.Count() >= 2; }));
    const Picture p = v.Last();
    ASSERT_EQ(p.width, 246);
    ASSERT_EQ(p.height, 149);
    // Each 64 x 48 corner of the 640 x 480 picture lands in its corner.
    const auto near = [](uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((got >> shift) & 0xff) - static_cast<int>((want >> shift) & 0xff)) > 40)
                return false;
        return true;
    };
    EXPECT_TRUE(near(p.At(8, 5), 0xff0000)) << std::hex << p.At(8, 5);
    EXPECT_TRUE(near(p.At(237, 5), 0x00ff00)) << std::hex << p.At(237, 5);
    EXPECT_TRUE(near(p.At(8, 143), 0x0000ff)) << std::hex << p.At(8, 143);
    EXPECT_TRUE(near(p.At(237, 143), 0xffff00)) << std::hex << p.At(237, 143);
    EXPECT_TRUE(near(p.At(123, 74), 0x808080)) << std::hex << p.At(123, 74);

    // Size 0 hands out the video's own size.
    xav_set_output_size(v.get(), 0, 0);
    ASSERT_TRUE(v.WaitFor([&] { return v.Last().width == 640; }));
    EXPECT_EQ(v.Last().height, 480);
}

TEST(VideoLibrary, SilentVideoRunsOnTheWallClockToItsEnd) {
    VideoHost v(video_media::Silent());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    EXPECT_NEAR(v.length_ms, 2000, 200);
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.Count() >= 5; }));
    ASSERT_TRUE(v.WaitFor([&] { return v.ends == 1; }));
    EXPECT_EQ(v.mode, XAV_MODE_STOPPED);
    EXPECT_EQ(v.position_ms, v.length_ms);
}

TEST(VideoLibrary, NothingArrivesAfterClose) {
    VideoHost v(video_media::Avi());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.Count() >= 3; }));
    v.Close();
    const int wakeups = v.Wakeups();
    Pause(std::chrono::milliseconds(200));
    EXPECT_EQ(v.Wakeups(), wakeups) << "no wake-up after the close";
}

// A host that does not read while a whole video plays: what waits for it
// stays within the ring, the newest picture and place merged at its end,
// and what cannot merge arrives in order.
TEST(VideoLibrary, AHostThatDoesNotReadFindsTheNewestPictureAndEveryModeInOrder) {
    VideoHost v(video_media::Silent());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    const int wakeups = v.Wakeups();
    v.Play();
    v.Pause();
    v.Play();
    // Two seconds of 25 pictures and five places a second go unread.
    Pause(std::chrono::milliseconds(2600));
    EXPECT_EQ(v.Wakeups(), wakeups + 1) << "woken once, at the first message it did not read";
    int unread = 0;
    std::vector<xav_message_type> order;
    int64_t last_position = -1;
    while (const xav_message* m = xav_next_message(v.get())) {
        order.push_back(m->type);
        if (m->type == XAV_MSG_MODE) last_position = m->u.mode.position_ms;
        ++unread;
    }
    EXPECT_EQ(last_position, v.length_ms) << "the end's mode comes last";
    // The three commands' modes, the end's, the end; between them at
    // most one picture or place each.
    const std::vector<xav_message_type> firm = [&] {
        std::vector<xav_message_type> f;
        for (xav_message_type t : order)
            if (t != XAV_MSG_PICTURE && t != XAV_MSG_POSITION) f.push_back(t);
        return f;
    }();
    EXPECT_EQ(firm,
              (std::vector<xav_message_type>{XAV_MSG_MODE, XAV_MSG_MODE, XAV_MSG_MODE, XAV_MSG_MODE, XAV_MSG_END}));
    EXPECT_LE(unread, 5 + 1) << "one picture merged, at most, for the last run";
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 1], XAV_MSG_END);
}

// A host that issues commands without ever reading: its own calls never
// wait, and the ring keeps no more than its slots.
TEST(VideoLibrary, CommandsWithoutReadingNeverWaitNorGrowTheRing) {
    VideoHost v(video_media::Avi());
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20 * XAV_MESSAGE_SLOTS; ++i) {
        v.Play();
        v.Pause();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int modes = 0;
    int last_mode = -1;
    while (const xav_message* m = xav_next_message(v.get())) {
        if (m->type != XAV_MSG_MODE) continue;
        ++modes;
        last_mode = m->u.mode.mode;
    }
    EXPECT_LE(modes, XAV_MESSAGE_SLOTS);
    EXPECT_EQ(last_mode, XAV_MODE_PAUSED) << "the newest command's mode is kept";
}

TEST(VideoLibrary, FilesThatCannotBeShownSendTheReason) {
    const std::pair<std::string (*)(), const char*> cases[] = {
        {&video_media::Missing, "No such file or directory"},
        {&video_media::Garbage, "Invalid data found when processing input"},
        {&video_media::Wav, "Stream not found"},
        {&video_media::Damaged, "Invalid data found when processing input"},
        {&video_media::FolderNamedAvi, ""},
    };
    for (const auto& [make, reason] : cases) {
        const std::string path = make();
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        VideoHost v(path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "the open returns at once";
        ASSERT_TRUE(v.get()) << "the outcome is a message";
        ASSERT_TRUE(v.WaitFor([&] { return v.failed || v.opened; }));
        EXPECT_FALSE(v.opened);
        EXPECT_EQ(v.error, reason);
        EXPECT_EQ(v.types, std::vector<xav_message_type>{XAV_MSG_ERROR});
        // A video that failed does nothing more.
        v.Play();
        Pause(std::chrono::milliseconds(50));
        EXPECT_EQ(v.Read(), 0);
    }
}

TEST(VideoLibrary, CallsWithoutAVideoAreHarmless) {
    xav_play(nullptr);
    xav_pause(nullptr);
    xav_stop(nullptr);
    xav_set_output_size(nullptr, 10, 10);
    xav_close(nullptr);
    EXPECT_EQ(xav_next_message(nullptr), nullptr);
    EXPECT_EQ(xav_open(
                  nullptr, [](void*) {}, nullptr),
              nullptr);
    EXPECT_EQ(xav_open(video_media::Avi().c_str(), nullptr, nullptr), nullptr);
}

}  // namespace
