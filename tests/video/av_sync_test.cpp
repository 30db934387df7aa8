// How far the sound lies from the picture: a file whose white pictures and
// beeps coincide is played with SDL's disk driver, which writes what the
// device is given at the device's pace. When the host reads a white picture,
// the length of the written sound says which sample is being played; the
// beep's place in the written sound says when it was played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "video_host.h"
#include "video_media.h"
#include "xavideo.h"

namespace {

constexpr double kRate = 44100;
constexpr size_t kBytesPerFrame = 2 * sizeof(float);

// Sample frames at which a beep starts: loud after at least half a second
// of quiet.
std::vector<size_t> BeepStarts(const std::string& raw) {
    std::vector<float> data(std::filesystem::file_size(raw) / sizeof(float));
    std::ifstream in(raw, std::ios::binary);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    std::vector<size_t> starts;
    size_t last_loud = 0;
    bool any = false;
    for (size_t f = 0; f < data.size() / 2; ++f) {
        if (std::fabs(data[2 * f]) < 0.1f) continue;
        if (!any || f - last_loud > kRate / 2) starts.push_back(f);
        last_loud = f;
        any = true;
    }
    return starts;
}

struct SyncCase {
    const char* name;
    std::string (*make)();
};

// Listings show the case, not the bytes of its pointers.
void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class AvSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(AvSync, BeepsAreHeardWithTheirWhitePictures) {
    char folder[] = "/tmp/corvanel-sync-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string raw = std::string(folder) + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");

    std::vector<size_t> written_at_flash;  // sound frames written when a white picture came
    bool white = false;
    VideoHost v(GetParam().make());
    v.on_picture = [&](const Picture& p) {
        const bool now_white = p.MeanLevel() > 128;
        if (now_white && !white) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(raw, ec);
            written_at_flash.push_back(ec ? 0 : size / kBytesPerFrame);
        }
        white = now_white;
    };
    ASSERT_TRUE(v.WaitForOpened()) << v.error;
    v.Play();
    ASSERT_TRUE(v.WaitFor([&] { return v.ends == 1; }));
    v.Close();

    const std::vector<size_t> beeps = BeepStarts(raw);
    ASSERT_EQ(beeps.size(), 4u);
    ASSERT_EQ(written_at_flash.size(), 4u);
    double sum = 0;
    for (size_t i = 0; i < beeps.size(); ++i) {
        // Positive: the beep is played after its picture was handed out.
        const double offset_ms =
            (static_cast<double>(beeps[i]) - static_cast<double>(written_at_flash[i])) / kRate * 1000.0;
        std::printf("flash %zu: sound %+.1f ms from picture\n", i + 1, offset_ms);
        sum += offset_ms;
        EXPECT_LT(std::fabs(offset_ms), 120.0);
    }
    std::printf("mean offset %+.1f ms\n", sum / static_cast<double>(beeps.size()));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Files, AvSync,
                         ::testing::Values(SyncCase{"AviPcm", &video_media::Flashes},
                                           SyncCase{"MpegProgramStream", &video_media::FlashesMpeg}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
