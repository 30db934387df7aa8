// The choice of decoder on files and station streams made by the ffmpeg
// tool: each kind of input opens and decodes to its whole length, whichever
// library takes it; noise is refused; a station joined mid-frame, or one
// sending something other than MPEG audio, still plays from where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ffmpeg_media.h"
#include "media/decoder_choice.h"
#include "memory_source.h"
#include "test_media.h"

namespace {

// 2 s of 440 Hz on the left and 660 Hz on the right, at half scale,
// encoded with OPTIONS: ffmpeg's output options, words apart at spaces.
Bytes Generate(const std::string& name, const std::string& options) {
    const std::string path = xa_test::TestMedia::Folder() + "/" + name;
    std::vector<std::string> words;
    std::istringstream split(options);
    for (std::string word; split >> word;) words.push_back(word);
    const std::string source =
        test_media::Expressions({test_media::SineOf(0.5, 440), test_media::SineOf(0.5, 660)}, 44100, 2);
    EXPECT_TRUE(test_media::Generate(source, words, path)) << path << ": " << options;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Bytes Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// A file name as a test name: no dots.
std::string CaseName(std::string file) {
    std::replace(file.begin(), file.end(), '.', '_');
    return file;
}

// Seconds of audio the decoder hands out before its end.
double DecodedSeconds(xa::Decoder& decoder) {
    std::vector<float> out;
    while (decoder.Decode(out)) {
    }
    EXPECT_EQ(out.size() % 2, 0u);
    return static_cast<double>(out.size()) / 2 / decoder.Info().sample_rate;
}

std::string Tag(const xa::StreamInfo& info, const std::string& name) {
    for (const auto& [key, value] : info.tags)
        if (key == name) return value;
    return "<missing>";
}

struct FileCase {
    const char* name;
    std::string args;
    int rate;
    int channels;
    // Without the encoder's info frame its delay and padding, some 50 ms,
    // stay in, as does ADPCM's last padded block; otherwise the length is
    // the tone's to within a few milliseconds.
    double slack = 0.003;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ChosenFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ChosenFile, OpensAndDecodesToItsWholeLength) {
    const FileCase& c = GetParam();
    const Bytes bytes = Generate(c.name, c.args);
    ASSERT_FALSE(bytes.empty());
    MemorySource source(bytes);
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    ASSERT_TRUE(decoder) << c.name;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(decoder->Info().sample_rate, c.rate);
    EXPECT_EQ(decoder->Info().channels, c.channels);
    EXPECT_NEAR(decoder->Info().duration, 2.0, 0.05);
    EXPECT_NEAR(DecodedSeconds(*decoder), 2.0, c.slack);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChosenFile,
    ::testing::Values(FileCase{"tagged.mp3", "-c:a libmp3lame -b:a 128k -metadata title=T", 44100, 2},
                      FileCase{"bare.mp3", "-c:a libmp3lame -b:a 128k -id3v2_version 0 -write_xing 0", 44100, 2, 0.06},
                      FileCase{"variable.mp3", "-c:a libmp3lame -q:a 6", 44100, 2},
                      FileCase{"mono.mp3", "-ac 1 -ar 22050 -c:a libmp3lame -b:a 32k", 22050, 1},
                      FileCase{"layer2.mp2", "-c:a mp2 -b:a 192k", 44100, 2, 0.06},
                      FileCase{"plain.wav", "-c:a pcm_s16le", 44100, 2},
                      FileCase{"adpcm.wav", "-c:a adpcm_ms", 44100, 2, 0.06},
                      FileCase{"tone.flac", "-c:a flac", 44100, 2}, FileCase{"tone.ogg", "-c:a libvorbis", 44100, 2}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return CaseName(info.param.name); });

TEST(ChosenFile, ABigTagBeforeTheAudioIsReadAndSkipped) {
    const std::string comment(100 * 1024, 'x');
    const Bytes bytes =
        Generate("big_tag.mp3", "-c:a libmp3lame -b:a 128k -metadata title=Big -metadata comment=" + comment);
    MemorySource source(bytes);
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(Tag(decoder->Info(), "title"), "Big");
    EXPECT_EQ(decoder->Info().bitrate_kbps, 128);
    EXPECT_NEAR(DecodedSeconds(*decoder), 2.0, 0.03);
}

// A forged frame count in the encoder's info frame (found by fuzzing: one
// of 590 bytes claimed 2.4 years, and a seek into it took 45 s) gives way to
// the length the file's own frames give, and seeking works on that.
TEST(ChosenFile, AnInfoFrameClaimingMoreThanTheFileHoldsIsSetAside) {
    Bytes bytes = Generate("forged_count.mp3", "-c:a libmp3lame -b:a 128k");
    const std::string text(bytes.begin(), bytes.end());
    const size_t tag = text.find("Info");
    ASSERT_NE(tag, std::string::npos) << "the encoder wrote no info frame";
    ASSERT_TRUE(bytes[tag + 7] & 1) << "the info frame carries no frame count";
    for (size_t i = 0; i < 4; ++i) bytes[tag + 8 + i] = i == 0 ? 0x7F : 0xFF;

    MemorySource source(bytes);
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    ASSERT_TRUE(decoder);
    EXPECT_NEAR(decoder->Info().duration, 2.0, 0.15);
    ASSERT_TRUE(decoder->Seek(1.0));
    EXPECT_NEAR(DecodedSeconds(*decoder), 1.0, 0.15);
}

TEST(ChosenFile, NoiseIsRefusedEvenBehindWhatLooksLikeAFrameHeader) {
    Bytes noise = Noise(64 * 1024, 1);
    Bytes framed = Noise(64 * 1024, 2);
    const uint8_t header[] = {0xFF, 0xFB, 0x90, 0x64};  // MPEG-1 layer 3, 128 kbps, 44.1 kHz
    std::copy(std::begin(header), std::end(header), framed.begin());
    for (const Bytes& bytes : {noise, framed, Bytes{}}) {
        MemorySource source(bytes);
        std::string error;
        EXPECT_FALSE(xa::OpenDecoderFor(&source, &error)) << bytes.size();
        EXPECT_TRUE(error.empty());
    }
}

struct StationCase {
    const char* name;
    std::string args;
    size_t skip;  // bytes of the stream gone before the listener joined
    double seconds;
};
void PrintTo(const StationCase& c, std::ostream* os) { *os << c.name; }

class ChosenStation : public ::testing::TestWithParam<StationCase> {};

TEST_P(ChosenStation, PlaysFromWhereTheListenerJoined) {
    const StationCase& c = GetParam();
    const Bytes file = Generate(c.name, c.args);
    ASSERT_GT(file.size(), c.skip);
    MemorySource source(Bytes(file.begin() + static_cast<std::ptrdiff_t>(c.skip), file.end()),
                        {.seekable = false, .live = true, .max_read = 1500});
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    ASSERT_TRUE(decoder) << c.name;
    EXPECT_TRUE(decoder->Info().live);
    EXPECT_LT(decoder->Info().duration, 0);
    EXPECT_FALSE(decoder->Seek(1.0));
    EXPECT_NEAR(DecodedSeconds(*decoder), c.seconds, 0.1);
}

// 128 kbps: 16,000 bytes a second. The AAC station sends more than the
// 32 KiB looked at for MPEG frames before FFmpeg is tried.
INSTANTIATE_TEST_SUITE_P(
    Streams, ChosenStation,
    ::testing::Values(StationCase{"from_start.mp3", "-c:a libmp3lame -b:a 128k -id3v2_version 0", 0, 2.0},
                      StationCase{"mid_frame.mp3", "-c:a libmp3lame -b:a 128k -id3v2_version 0", 8001, 1.5},
                      StationCase{"adts.aac", "-c:a aac -b:a 192k -f adts", 0, 2.0}),
    [](const ::testing::TestParamInfo<StationCase>& info) { return CaseName(info.param.name); });

// AAC and Ogg go to FFmpeg on their first frames, not after the 32 KiB
// looked at for MPEG frames: these streams end long before that.
struct ShortStation {
    const char* name;
    const char* args;
    size_t skip;  // bytes of the stream gone before the listener joined
    size_t sent;  // bytes the station sends before it closes, 0 for all
    double seconds;
};
void PrintTo(const ShortStation& c, std::ostream* os) { *os << c.name << " from " << c.skip; }

class ShortStationOfAnotherKind : public ::testing::TestWithParam<ShortStation> {};

TEST_P(ShortStationOfAnotherKind, IsRecognisedOnItsFirstFrames) {
    const ShortStation& c = GetParam();
    const Bytes file = Generate(c.name, c.args);
    const size_t end = c.sent ? c.skip + c.sent : file.size();
    ASSERT_LT(end - c.skip, 32u * 1024);
    ASSERT_GE(file.size(), end);
    MemorySource source(
        Bytes(file.begin() + static_cast<std::ptrdiff_t>(c.skip), file.begin() + static_cast<std::ptrdiff_t>(end)),
        {.seekable = false, .live = true, .max_read = 1500});
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_NEAR(DecodedSeconds(*decoder), c.seconds, 0.1);
}

// 12,000 bytes of 192 kbps AAC are half a second; the whole 2 s of Opus at
// 64 kbps is some 24 KB.
INSTANTIATE_TEST_SUITE_P(Streams, ShortStationOfAnotherKind,
                         ::testing::Values(ShortStation{"short.aac", "-c:a aac -b:a 192k -f adts", 0, 12000, 0.5},
                                           ShortStation{"short.aac", "-c:a aac -b:a 192k -f adts", 3001, 12000, 0.5},
                                           ShortStation{"short.opus", "-c:a libopus -b:a 64k -f ogg", 0, 0, 2.0}),
                         [](const ::testing::TestParamInfo<ShortStation>& info) {
                             return CaseName(info.param.name) + "_from_" + std::to_string(info.param.skip);
                         });

TEST(ChosenStation, KeepsTheTagsAStationSendsFirst) {
    const Bytes file = Generate("station_tagged.mp3", "-c:a libmp3lame -b:a 128k -metadata artist=Live -f mp3");
    MemorySource source(file, {.seekable = false, .live = true, .max_read = 1500});
    std::string error;
    const auto decoder = xa::OpenDecoderFor(&source, &error);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(Tag(decoder->Info(), "artist"), "Live");
}

TEST(ChosenStation, NoiseIsRefused) {
    MemorySource source(Noise(64 * 1024, 3), {.seekable = false, .live = true, .max_read = 1500});
    std::string error;
    EXPECT_FALSE(xa::OpenDecoderFor(&source, &error));
}

}  // namespace
