// A host that does not read for a long while: the component's thread is
// blocked while the real library plays a long file as fast as it decodes.
// What waits for it is bounded, the latest place and not every place
// passed, and the states still come, in order, once it reads again.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

constexpr int kSeconds = 120;
constexpr int kRate = 8000;

TEST(BlockedHost, PlacesMergeWhileStatesArriveInOrder) {
    if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mp3 = dir.filePath("long.mp3");
    const QString capture = dir.filePath("capture.wav");
    ASSERT_TRUE(MakeTone(mp3, kSeconds, {"-ar", std::to_string(kRate), "-c:a", "libmp3lame", "-b:a", "32k"}));

    std::vector<std::string> seen;
    std::vector<uint32_t> positions;
    TXaudioPlayer player(nullptr);
    player.XaudioPath = REAL_XAUDIO_PATH;
    player.OutputMode = XA_OUTPUT_NONE;
    player.CapturePath = QFile::encodeName(capture);
    player.OnNotifyInputState = [&](TObject*, int s) { seen.push_back("input " + std::to_string(s)); };
    player.OnNotifyPlayerState = [&](TObject*, int s) { seen.push_back("player " + std::to_string(s)); };
    player.OnNotifyInputPosition = [&](TObject*, uint32_t offset, uint32_t) { positions.push_back(offset); };
    ASSERT_NO_THROW(player.Init());
    player.InputOpen(QFile::encodeName(mp3));
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    ASSERT_EQ(seen, std::vector<std::string>{"input 0"});
    DrainPostedEvents();
    positions.clear();

    // From here the thread runs no event loop until the whole file has
    // played: each of its frames is in the capture file (stereo float).
    player.Play();
    const qint64 played = 44 + qint64(kSeconds) * kRate * 2 * 4;
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(capture).size() < played * 99 / 100 && clock.elapsed() < kPatienceMs) QThread::msleep(20);
    ASSERT_GE(QFileInfo(capture).size(), played * 99 / 100) << "the file did not play while the host was blocked";

    ASSERT_TRUE(WaitUntil([&] { return seen.size() >= 3; }));
    DrainPostedEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"input 0", "player 1", "player 3"}));
    // Five places a second were passed, some six hundred of them; what
    // waited was bounded by the part of the ring that keeps every place.
    EXPECT_LE(positions.size(), XA_MESSAGE_SLOTS / 4u);
    ASSERT_FALSE(positions.empty());
    // The newest place is the end's, not one the host left behind.
    EXPECT_GE(positions.back(), 9900u);
}

}  // namespace
