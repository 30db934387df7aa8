// The video library through its C interface, on real files made by ffmpeg.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "frame_capture.h"
#include "video_media.h"
#include "xavideo.h"

namespace {

struct CloseVideo {
    void operator()(xav_video* v) const { xav_close(v); }
};
using Video = std::unique_ptr<xav_video, CloseVideo>;

Video Open(const std::string& path, FrameCapture& capture, std::string* error = nullptr) {
    char text[256] = "untouched";
    Video v(xav_open(path.c_str(), &FrameCapture::OnFrame, &capture, text, sizeof text));
    if (error) *error = text;
    return v;
}

void Pause(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

struct FormatCase {
    const char* name;
    std::string (*make)();
};

// Listings show the case, not the bytes of its pointers.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class EachFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(EachFormat, PlaysToTheEndAndAgainFromTheStart) {
    FrameCapture capture;
    Video v = Open(GetParam().make(), capture);
    ASSERT_TRUE(v);
    EXPECT_EQ(xav_mode(v.get()), XAV_MODE_STOPPED);
    EXPECT_NEAR(xav_length_ms(v.get()), 3000, 200);
    EXPECT_EQ(xav_position_ms(v.get()), 0);
    EXPECT_EQ(capture.Count(), 0) << "pictures before Play";

    xav_set_output_size(v.get(), 246, 149);
    xav_play(v.get());
    EXPECT_EQ(xav_mode(v.get()), XAV_MODE_PLAYING);
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() >= 10; }));
    const Picture first = capture.First();
    const Picture later = capture.Last();
    EXPECT_EQ(later.width, 246);
    EXPECT_EQ(later.height, 149);
    EXPECT_GT(later.MeanLevel(), 40) << "the pattern is bright, not black";
    EXPECT_NE(first.pixels, later.pixels) << "the pattern moves";
    EXPECT_GT(xav_position_ms(v.get()), 0);

    ASSERT_TRUE(WaitUntil([&] { return xav_mode(v.get()) == XAV_MODE_STOPPED; })) << "never ended";
    EXPECT_EQ(xav_position_ms(v.get()), xav_length_ms(v.get()));

    // Again after the end: from the first picture on.
    capture.Forget();
    const int before = capture.Count();
    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() > before; }));
    EXPECT_EQ(capture.First().pixels, first.pixels);
    EXPECT_LT(xav_position_ms(v.get()), xav_length_ms(v.get()));
}

INSTANTIATE_TEST_SUITE_P(Files, EachFormat,
                         ::testing::Values(FormatCase{"Avi", &video_media::Avi}, FormatCase{"Wmv", &video_media::Wmv},
                                           FormatCase{"Mpeg1", &video_media::Mpeg1},
                                           FormatCase{"Mpeg2", &video_media::Mpeg2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoLibrary, PauseHoldsPictureAndPlaceUntilPlay) {
    FrameCapture capture;
    Video v = Open(video_media::Avi(), capture);
    ASSERT_TRUE(v);
    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() >= 5; }));
    xav_pause(v.get());
    // Nothing lands once the call has returned, not even a picture under way.
    const int count = capture.Count();
    EXPECT_EQ(xav_mode(v.get()), XAV_MODE_PAUSED);
    const int64_t position = xav_position_ms(v.get());
    Pause(std::chrono::milliseconds(400));
    EXPECT_EQ(capture.Count(), count);
    EXPECT_EQ(xav_position_ms(v.get()), position);

    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() > count + 3; }));
    EXPECT_GT(xav_position_ms(v.get()), position);
}

TEST(VideoLibrary, StopHoldsThePlaceAndPlayGoesOnFromIt) {
    FrameCapture capture;
    Video v = Open(video_media::Avi(), capture);
    ASSERT_TRUE(v);
    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return xav_position_ms(v.get()) > 1000; }));
    xav_stop(v.get());
    const int count = capture.Count();
    const int64_t position = xav_position_ms(v.get());
    EXPECT_EQ(xav_mode(v.get()), XAV_MODE_STOPPED);
    EXPECT_GT(position, 1000);
    Pause(std::chrono::milliseconds(300));
    EXPECT_EQ(capture.Count(), count);
    EXPECT_EQ(xav_position_ms(v.get()), position);

    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() > count; }));
    EXPECT_GE(xav_position_ms(v.get()), position) << "Stop is no rewind";
}

TEST(VideoLibrary, SqueezesTheWholePictureIntoTheOutputSize) {
    FrameCapture capture;
    Video v = Open(video_media::Corners(), capture);
    ASSERT_TRUE(v);
    xav_set_output_size(v.get(), 246, 149);
    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() >= 2; }));
    const Picture p = capture.Last();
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
    ASSERT_TRUE(WaitUntil([&] { return capture.Last().width == 640; }));
    EXPECT_EQ(capture.Last().height, 480);
}

TEST(VideoLibrary, SilentVideoRunsOnTheWallClockToItsEnd) {
    FrameCapture capture;
    Video v = Open(video_media::Silent(), capture);
    ASSERT_TRUE(v);
    EXPECT_NEAR(xav_length_ms(v.get()), 2000, 200);
    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() >= 5; }));
    ASSERT_TRUE(WaitUntil([&] { return xav_mode(v.get()) == XAV_MODE_STOPPED; }));
    EXPECT_EQ(xav_position_ms(v.get()), xav_length_ms(v.get()));
}

TEST(VideoLibrary, NoPictureArrivesAfterClose) {
    FrameCapture capture;
    Video v = Open(video_media::Avi(), capture);
    ASSERT_TRUE(v);
    xav_play(v.get());
    ASSERT_TRUE(WaitUntil([&] { return capture.Count() >= 3; }));
    v.reset();
    const int count = capture.Count();
    Pause(std::chrono::milliseconds(200));
    EXPECT_EQ(capture.Count(), count);
}

TEST(VideoLibrary, FilesThatCannotBeShownGiveTheReason) {
    const std::pair<std::string (*)(), const char*> cases[] = {
        {&video_media::Missing, "No such file or directory"},
        {&video_media::Garbage, "Invalid data found when processing input"},
        {&video_media::Wav, "Stream not found"},
        {&video_media::FolderNamedAvi, ""},
    };
    for (const auto& [make, reason] : cases) {
        const std::string path = make();
        FrameCapture capture;
        std::string error;
        Video v = Open(path, capture, &error);
        EXPECT_FALSE(v) << path;
        EXPECT_EQ(error, reason) << path;
    }
}

TEST(VideoLibrary, CallsWithoutAVideoAreHarmless) {
    xav_play(nullptr);
    xav_pause(nullptr);
    xav_stop(nullptr);
    xav_set_output_size(nullptr, 10, 10);
    xav_close(nullptr);
    EXPECT_EQ(xav_mode(nullptr), XAV_MODE_STOPPED);
    EXPECT_EQ(xav_length_ms(nullptr), 0);
    EXPECT_EQ(xav_position_ms(nullptr), 0);
}

}  // namespace
