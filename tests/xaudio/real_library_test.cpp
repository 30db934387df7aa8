// The component with the real decoder library: it loads, its version is
// accepted, and a generated WAV file plays to its end with the
// notifications delivered on the main thread.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

bool MakeWav(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "sine=frequency=1000:sample_rate=44100:duration=1", "-ac", "2", "-c:a", "pcm_s16le", path});
    return ffmpeg.waitForFinished(kPatienceMs) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}

TEST(RealLibrary, OpensAndPlaysAGeneratedWavFile) {
    if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("tone 1 kHz.wav");
    const QString capture = dir.filePath("capture.wav");
    ASSERT_TRUE(MakeWav(wav));

    QThread* const main = QThread::currentThread();
    std::vector<int> inputStates;
    std::vector<int> playerStates;
    std::vector<std::pair<uint32_t, uint8_t>> parameters;
    bool offThread = false;
    {
        TXaudioPlayer player(nullptr);
        player.XaudioPath = REAL_XAUDIO_PATH;
        player.OutputMode = XA_OUTPUT_NONE;
        player.CapturePath = QFile::encodeName(capture);
        player.OnNotifyInputState = [&](TObject*, int s) {
            offThread |= QThread::currentThread() != main;
            inputStates.push_back(s);
            if (s == XA_INPUT_OPEN) player.Play();
        };
        player.OnNotifyPlayerState = [&](TObject*, int s) {
            offThread |= QThread::currentThread() != main;
            playerStates.push_back(s);
        };
        player.OnNotifyStreamParameters = [&](TObject*, uint32_t frequency, int16_t, uint8_t channels) {
            offThread |= QThread::currentThread() != main;
            parameters.emplace_back(frequency, channels);
        };
        ASSERT_NO_THROW(player.Init());
        player.InputOpen(QFile::encodeName(wav));

        ASSERT_TRUE(WaitUntil([&] { return !inputStates.empty(); }));
        EXPECT_EQ(inputStates.front(), XA_INPUT_OPEN);
        ASSERT_TRUE(WaitUntil([&] {
            return !playerStates.empty() && playerStates.back() == XA_PLAYER_EOS;
        })) << "the end of the stream was not reported";
        EXPECT_NE(std::find(playerStates.begin(), playerStates.end(), XA_PLAYER_PLAYING), playerStates.end());
        ASSERT_FALSE(parameters.empty());
        EXPECT_EQ(parameters.front(), (std::pair<uint32_t, uint8_t>(44100, 2)));
    }
    EXPECT_FALSE(offThread);
    EXPECT_GT(QFileInfo(capture).size(), 44) << "the capture option did not reach the library";
}

}  // namespace
