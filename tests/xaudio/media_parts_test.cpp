// The real library in a folder of its own with only its media half: MP3
// and plain WAV files open and play without FFmpeg's or libcurl's
// libraries ever being mapped into the process; a format only FFmpeg reads
// and a network address fail with the missing part named, until the part
// is put beside the library. Each test runs in a process of its own, so
// the mappings are this test's alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

bool ProcessMaps(const char* library) {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

class MediaParts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"libxaudio.so", "libxaudio_media.so"}) ASSERT_TRUE(CopyBuilt(name)) << name;
        player.XaudioPath = dir.filePath("libxaudio.so");
        player.OutputMode = XA_OUTPUT_NONE;
        player.OnNotifyInputState = [&](TObject*, int s) { inputStates.push_back(s); };
        player.OnNotifyInputError = [&](TObject*, const QString& text) { errors.push_back(text); };
        // A missing part is the input's failure, never the output's.
        player.OnNotifyOutputError = [&](TObject*, const QString& text) { outputErrors.push_back(text); };
        ASSERT_NO_THROW(player.Init());
    }

    bool CopyBuilt(const char* name) {
        return QFile::copy(QFileInfo(REAL_XAUDIO_PATH).dir().filePath(name), dir.filePath(name));
    }

    // The input state the open of `name` ends in.
    int Open(const QString& name) {
        const size_t before = inputStates.size();
        player.InputOpen(QFile::encodeName(name));
        if (!WaitUntil([&] { return inputStates.size() > before; })) return -1;
        DrainPostedEvents();
        return inputStates.back();
    }

    QTemporaryDir dir;
    TXaudioPlayer player{nullptr};
    std::vector<int> inputStates;
    std::vector<QString> errors;
    std::vector<QString> outputErrors;
};

TEST_F(MediaParts, Mp3AndWavPlayWithoutFfmpegOrLibcurl) {
    const QString mp3 = dir.filePath("tone.mp3"), wav = dir.filePath("tone.wav");
    ASSERT_TRUE(MakeTone(mp3, 1, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    ASSERT_TRUE(MakeTone(wav, 1, {"-c:a", "pcm_s16le"}));

    for (const QString& file : {mp3, wav}) {
        EXPECT_EQ(Open(file), XA_INPUT_OPEN) << file.toStdString();
        player.Play();
        DrainPostedEvents();
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_TRUE(ProcessMaps("libmpg123"));
    EXPECT_FALSE(ProcessMaps("libavcodec"));
    EXPECT_FALSE(ProcessMaps("libavformat"));
    EXPECT_FALSE(ProcessMaps("libcurl"));
}

TEST_F(MediaParts, AMissingPartIsNamedUntilItIsBack) {
    const QString flac = dir.filePath("tone.flac");
    ASSERT_TRUE(MakeTone(flac, 1, {"-c:a", "flac"}));

    // The reason may arrive after the first input state of a failed open.
    EXPECT_NE(Open(flac), XA_INPUT_OPEN);
    ASSERT_TRUE(WaitUntil([&] { return errors.size() >= 1u; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors.back().startsWith("Cannot load the media library: ")) << errors.back().toStdString();
    EXPECT_TRUE(errors.back().contains("libxaudio_ffmpeg.so")) << errors.back().toStdString();

    EXPECT_NE(Open("http://127.0.0.1:9/station"), XA_INPUT_OPEN);
    ASSERT_TRUE(WaitUntil([&] { return errors.size() >= 2u; }));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors.back().contains("libxaudio_http.so")) << errors.back().toStdString();

    ASSERT_TRUE(CopyBuilt("libxaudio_ffmpeg.so"));
    EXPECT_EQ(Open(flac), XA_INPUT_OPEN);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(ProcessMaps("libavcodec"));
    EXPECT_TRUE(outputErrors.empty()) << outputErrors.front().toStdString();
}

}  // namespace
