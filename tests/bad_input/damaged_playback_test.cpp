// Files that go bad in the middle, played through the decoder's C
// interface with no output device and a capture of what it produced: the
// player gets past the damage or ends cleanly, and stays usable.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <string>

#include "damaged_media.h"
#include "message_recorder.h"
#include "xaudio.h"

namespace {

using std::chrono::seconds;
using xa_test::Message;
using xa_test::MessageRecorder;

class DamagedPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        capture = dir.filePath("capture.wav").toStdString();
        xa_player_options options{};
        options.struct_size = sizeof options;
        options.output = XA_OUTPUT_NONE;
        options.capture_path = capture.c_str();
        ASSERT_EQ(xa_player_new(&player, &options, &MessageRecorder::Wakeup, &recorder), XA_OK);
        recorder.Follow(player);
    }
    void TearDown() override {
        recorder.Stop();
        if (player) xa_player_delete(player);
    }

    QString Path(const char* name) const { return dir.filePath(name); }
    // True when the input opened.
    bool Open(const QString& path) {
        const size_t from = recorder.Count();
        const std::string name = QFile::encodeName(path).toStdString();
        xa_input_open(player, name.c_str());
        const auto m = recorder.WaitForAfter(
            from, [](const Message& x) { return x.type == XA_MSG_INPUT_STATE && x.state != XA_INPUT_CLOSED; });
        return m && m->state == XA_INPUT_OPEN;
    }
    bool PlayToEnd(size_t from) {
        return recorder.WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS), seconds(60))
            .has_value();
    }
    // The furthest position reported since `from`, as a fraction.
    double FurthestPosition(size_t from) const {
        double furthest = 0;
        const std::vector<Message> all = recorder.All();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].type == XA_MSG_INPUT_POSITION && all[i].range > 0)
                furthest = std::max(furthest, static_cast<double>(all[i].offset) / all[i].range);
        return furthest;
    }
    double Captured() const { return bad_input::CapturedSeconds(QString::fromStdString(capture), 44100); }

    QTemporaryDir dir;
    std::string capture;
    MessageRecorder recorder;
    xa_player* player = nullptr;
};

TEST_F(DamagedPlayback, Mp3WithACorruptStretchInTheMiddlePlaysPastItToTheEnd) {
    const QString path = Path("corrupt.mp3");
    ASSERT_TRUE(bad_input::MakeTone(path, 4.0));
    ASSERT_TRUE(bad_input::CorruptMiddle(path, 2048));
    ASSERT_TRUE(Open(path));
    const size_t from = recorder.Count();
    xa_play(player);
    ASSERT_TRUE(PlayToEnd(from));
    EXPECT_GT(FurthestPosition(from), 0.9);
    // 2 KiB is about 130 ms of this stream: the rest is there.
    EXPECT_GT(Captured(), 3.5);
    EXPECT_LT(Captured(), 4.5);
}

TEST_F(DamagedPlayback, FileDeletedAfterOpeningPlaysToItsEnd) {
    const QString path = Path("deleted.wav");
    ASSERT_TRUE(bad_input::MakeTone(path, 2.0));
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(QFile::remove(path));
    const size_t from = recorder.Count();
    xa_play(player);
    ASSERT_TRUE(PlayToEnd(from));
    EXPECT_NEAR(Captured(), 2.0, 0.1);
}

// Cut short under the reader: however far the player got, it ends, and
// the next file plays.
TEST_F(DamagedPlayback, FileTruncatedWhilePlayingEndsAndThePlayerGoesOn) {
    const QString path = Path("shrinking.wav");
    ASSERT_TRUE(bad_input::MakeTone(path, 30.0));
    ASSERT_TRUE(Open(path));
    size_t from = recorder.Count();
    xa_play(player);
    ASSERT_TRUE(recorder.WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_INPUT_POSITION; }));
    ASSERT_TRUE(bad_input::Truncate(path, 4096));
    EXPECT_TRUE(PlayToEnd(from));

    const QString next = Path("next.wav");
    ASSERT_TRUE(bad_input::MakeTone(next, 1.0));
    ASSERT_TRUE(Open(next));
    from = recorder.Count();
    xa_play(player);
    EXPECT_TRUE(PlayToEnd(from));
}

}  // namespace
