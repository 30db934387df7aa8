// The component with the real decoder library: it loads, its version is
// accepted, and a generated WAV file plays to its end with the
// notifications delivered on the main thread. Without its media library
// beside it, every open fails with the reason, until the file is back.
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

// Drives TXaudioPlayer against the library at REAL_XAUDIO_PATH, and each test skips itself when
// that file does not exist. Both make a one-second tone in a temporary directory, install their
// callbacks, call Init and then InputOpen. The callbacks only fill local variables, apart from the
// Play call in the first test, and WaitUntil pumps the event loop until those variables show the
// expected result. Without that pumping no queued notification would be delivered to this thread.
TEST(RealLibrary, OpensAndPlaysAGeneratedWavFile) {
    if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("tone 1 kHz.wav");
    const QString capture = dir.filePath("capture.wav");
    ASSERT_TRUE(MakeTone(wav, 1, {"-c:a", "pcm_s16le"}));

    QThread* const main = QThread::currentThread();
    std::vector<int> inputStates;
    std::vector<int> playerStates;
    std::vector<std::pair<uint32_t, uint8_t>> parameters;
    // Collected with |= in each callback, so one delivery on a wrong thread stays recorded
    // whatever follows it.
    bool offThread = false;
    {
        // The inner block destroys the player before the capture file is measured, and before the
        // variables its callbacks refer to go away.
        TXaudioPlayer player(nullptr);
        player.XaudioPath = REAL_XAUDIO_PATH;
        player.OutputMode = XA_OUTPUT_NONE;
        player.CapturePath = QFile::encodeName(capture);
        player.OnNotifyInputState = [&](TObject*, int s) {
            offThread |= QThread::currentThread() != main;
            inputStates.push_back(s);
            // Playback is started from inside the open notification; the test body itself never
            // calls Play.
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
        ASSERT_TRUE(WaitUntil([&] { return !playerStates.empty() && playerStates.back() == XA_PLAYER_EOS; }))
            << "the end of the stream was not reported";
        // Searched for anywhere in the list, so other states may come before or after it.
        EXPECT_NE(std::find(playerStates.begin(), playerStates.end(), XA_PLAYER_PLAYING), playerStates.end());
        ASSERT_FALSE(parameters.empty());
        // MakeTone fixes both numbers: a 44100 Hz sine, and two channels through its -ac 2 option.
        EXPECT_EQ(parameters.front(), (std::pair<uint32_t, uint8_t>(44100, 2)));
    }
    EXPECT_FALSE(offThread);
    // QFileInfo gives size 0 for a file that does not exist, so a capture that was never written
    // fails here too.
    EXPECT_GT(QFileInfo(capture).size(), 44) << "the capture option did not reach the library";
}

TEST(RealLibrary, WithoutItsMediaLibraryOpensFailWithTheReasonUntilItIsBack) {
    if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wav = dir.filePath("tone.wav");
    ASSERT_TRUE(MakeTone(wav, 1, {"-c:a", "pcm_s16le"}));
    // A copy of its own: the library built beside the tests has already
    // found its media library in this process.
    const QString library = dir.filePath("libxaudio.so");
    // Only this one file is copied, so the directory has no libxaudio_media.so and the first open
    // must fail.
    ASSERT_TRUE(QFile::copy(REAL_XAUDIO_PATH, library));

    std::vector<int> inputStates;
    std::vector<QString> errors;
    TXaudioPlayer player(nullptr);
    player.XaudioPath = library;
    player.OutputMode = XA_OUTPUT_NONE;
    player.OnNotifyInputState = [&](TObject*, int s) { inputStates.push_back(s); };
    player.OnNotifyInputError = [&](TObject*, const QString& text) { errors.push_back(text); };
    bool outputError = false;
    player.OnNotifyOutputError = [&](TObject*, const QString&) { outputError = true; };
    // Init has to succeed even now: the missing media library shows up at an open, not at the
    // start.
    ASSERT_NO_THROW(player.Init());

    player.InputOpen(QFile::encodeName(wav));
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    EXPECT_TRUE(errors.front().startsWith("Cannot load the media library: ")) << errors.front().toStdString();
    EXPECT_TRUE(errors.front().contains("libxaudio_media.so")) << errors.front().toStdString();
    ASSERT_EQ(inputStates.size(), 1u);
    EXPECT_NE(inputStates.front(), XA_INPUT_OPEN);

    ASSERT_TRUE(QFile::copy(QFileInfo(REAL_XAUDIO_PATH).dir().filePath("libxaudio_media.so"),
                            dir.filePath("libxaudio_media.so")));
    // The same player is used with no second Init, so the library must look for its media library
    // again on a later open.
    player.InputOpen(QFile::encodeName(wav));
    // One state came from the failed open, so the second is the answer to this one.
    ASSERT_TRUE(WaitUntil([&] { return inputStates.size() >= 2; }));
    EXPECT_EQ(inputStates.back(), XA_INPUT_OPEN);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(outputError) << "a missing part is no fault of the output";
}

}  // namespace
