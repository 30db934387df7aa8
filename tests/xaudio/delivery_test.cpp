// Delivery of notifications: on the component's thread, one at a time, in
// the decoder's order, also inside a nested event loop; a failing handler
// is reported and the deliveries go on; nothing arrives after destruction.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_xaudio.h"
#include "widgets/exception.h"
#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

// Messages injected into the fake library pass through TXaudioPlayer to its OnNotify handlers,
// which record what arrived and in which order. Injecting only queues: handlers run later, when
// the main thread processes events in DrainPostedEvents, WaitUntil or a nested QEventLoop. The
// tests rely on that gap to line up several messages, or to destroy the player, before the first
// delivery. What a handler throws ends up in the fixture's list of boxes.
xa_message State(int state) {
    xa_message m;
    std::memset(&m, 0, sizeof m);
    m.type = XA_MSG_PLAYER_STATE;
    m.u.state = state;
    return m;
}

class Delivery : public ::testing::Test {
protected:
    void SetUp() override {
        fake_xa_reset();
        // The recorder writes into boxes, so an error report becomes an entry to check instead of
        // a dialog that waits for a click.
        SetDialogService(std::make_unique<RecordingDialogs>(&boxes));
        player = std::make_unique<TXaudioPlayer>(nullptr);
        player->XaudioPath = FAKE_XAUDIO_PATH;
        player->Init();
        fake_xa_take_log();
    }
    void TearDown() override {
        // The player goes first, while the recorder is still installed. Members are destroyed in
        // reverse order, boxes before player, so leaving this to the destructor would reverse
        // that. Where a test has already destroyed the player, the reset does nothing.
        player.reset();
        SetDialogService(nullptr);
    }

    // A failed assertion here leaves only this helper; the calling test goes on.
    void Inject(int state) {
        const xa_message m = State(state);
        ASSERT_EQ(fake_xa_inject(&m), XA_OK);
    }

    std::unique_ptr<TXaudioPlayer> player;
    std::vector<ReportedBox> boxes;
};

TEST_F(Delivery, ThousandMessagesFromAnotherThreadArriveOnTheMainThreadInOrderOneAtATime) {
    constexpr int kCount = 1000;
    std::vector<std::string> seen;
    std::atomic<int> inside{0};
    bool overlapped = false;
    bool offThread = false;
    QThread* const main = QThread::currentThread();
    // The counter was nonzero on entry only if another call was still inside. Nothing in here runs
    // an event loop, so such an overlap could come only from a second thread.
    auto enter = [&](const std::string& what) {
        if (inside.fetch_add(1) != 0) overlapped = true;
        if (QThread::currentThread() != main) offThread = true;
        seen.push_back(what);
        inside.fetch_sub(1);
    };
    // Three kinds interleaved: one queue per kind would break the order.
    player->OnNotifyPlayerState = [&](TObject*, int s) { enter("state " + std::to_string(s)); };
    player->OnNotifyInputPosition = [&](TObject*, uint32_t o, uint32_t) { enter("position " + std::to_string(o)); };
    player->OnNotifyStreamDuration = [&](TObject*, uint32_t d) { enter("duration " + std::to_string(d)); };

    std::vector<std::string> expected;
    std::vector<xa_message> messages(kCount);
    for (int i = 0; i < kCount; ++i) {
        xa_message& m = messages[i];
        std::memset(&m, 0, sizeof m);
        // The kinds rotate while the number keeps rising: "state 0", "position 1", "duration 2",
        // "state 3". A number belongs to one kind only, so any swap between kinds shows up in the
        // comparison.
        switch (i % 3) {
        case 0:
            m.type = XA_MSG_PLAYER_STATE;
            m.u.state = i;
            expected.push_back("state " + std::to_string(i));
            break;
        case 1:
            m.type = XA_MSG_INPUT_POSITION;
            m.u.position = {uint32_t(i), 1000};
            expected.push_back("position " + std::to_string(i));
            break;
        default:
            m.type = XA_MSG_STREAM_DURATION;
            m.u.duration = uint32_t(i);
            expected.push_back("duration " + std::to_string(i));
            break;
        }
    }

    // The main thread keeps delivering while the other thread injects.
    std::atomic<bool> injected{false};
    std::thread library([&] {
        for (const xa_message& m : messages) fake_xa_inject(&m);
        injected = true;
    });
    // Waiting processes events, so handlers run on this thread while the other one injects. The
    // size is tested with >= so that surplus deliveries end the wait too and then fail the
    // comparison.
    const bool all = WaitUntil([&] { return injected && seen.size() >= size_t(kCount); });
    // Joined before any check, since the thread reads messages and injected, which are locals of
    // this test.
    library.join();
    // Picks up anything beyond the thousand, such as a message delivered twice.
    DrainPostedEvents();

    EXPECT_TRUE(all);
    EXPECT_FALSE(offThread);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(seen, expected);
}

TEST_F(Delivery, NotificationsKeepArrivingWhileAHandlerRunsANestedLoop) {
    std::vector<std::string> seen;
    // Lives outside the handler so that the test can join it after the handler has returned.
    std::thread late;
    player->OnNotifyPlayerState = [&](TObject*, int s) {
        if (s != 1) {
            seen.push_back(std::to_string(s));
            return;
        }
        seen.push_back("enter 1");
        // As a modal box would: run a loop of its own until the rest is in.
        late = std::thread([] {
            // States 2 and 3 were queued before this handler started, so 4 can only come after
            // them.
            const xa_message m = State(4);
            fake_xa_inject(&m);
        });
        QEventLoop modal;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The four entries are "enter 1", "2", "3" and "4"; "leave 1" then makes the five the
            // test waits for.
            if (seen.size() >= 4) modal.quit();
        });
        poll.start(1);
        // Bounds the nested loop: if deliveries stall, "leave 1" comes too early and the
        // comparison fails instead of the test hanging. With modal as its context, the timer does
        // nothing once the loop object is gone.
        QTimer::singleShot(kPatienceMs, &modal, &QEventLoop::quit);
        modal.exec();
        seen.push_back("leave 1");
    };
    Inject(1);
    Inject(2);
    Inject(3);
    ASSERT_TRUE(WaitUntil([&] { return seen.size() >= 5; }));
    late.join();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter 1", "2", "3", "4", "leave 1"}));
}

TEST_F(Delivery, AnErrorInAHandlerIsReportedAndLaterNotificationsStillArrive) {
    std::vector<int> seen;
    player->OnNotifyPlayerState = [&](TObject*, int s) {
        seen.push_back(s);
        // Thrown without a full stop but reported as "Handler failed."; the next text already ends
        // in one and stays as it is.
        if (s == 1) throw Exception("Handler failed");
        if (s == 2) throw std::runtime_error("Out of range.");
    };
    Inject(1);
    Inject(2);
    Inject(3);
    DrainPostedEvents();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Handler failed.");
    EXPECT_EQ(boxes[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(boxes[1].text, "Out of range.");
    EXPECT_EQ(boxes[1].type, TMsgDlgType::mtError);
}

TEST_F(Delivery, HandlersMaySendCommandsWhileBeingDelivered) {
    std::vector<int> seen;
    player->OnNotifyInputState = [&](TObject*, int s) {
        seen.push_back(s);
        if (s == 0) player->Play();
    };
    player->OnNotifyPlayerState = [&](TObject*, int s) {
        // The offset of 10 tells the two handlers apart in one list: player state 3 is 13, input
        // state 0 is 0, player state 1 is 11.
        seen.push_back(10 + s);
        if (s == 3) player->InputOpen("/music/next.mp3");
    };
    xa_message messages[3];
    for (auto& m : messages) std::memset(&m, 0, sizeof m);
    messages[0].type = XA_MSG_PLAYER_STATE;
    messages[0].u.state = 3;
    messages[1].type = XA_MSG_INPUT_STATE;
    messages[1].u.state = 0;
    messages[2].type = XA_MSG_PLAYER_STATE;
    messages[2].u.state = 1;
    ASSERT_EQ(fake_xa_inject_from_thread(messages, 3), XA_OK);
    DrainPostedEvents();
    EXPECT_EQ(seen, (std::vector<int>{13, 0, 11}));
    EXPECT_EQ(fake_xa_take_log_lines(), (std::vector<std::string>{"input_open /music/next.mp3", "play"}));
}

TEST_F(Delivery, NothingArrivesAfterTheComponentIsDestroyed) {
    int calls = 0;
    player->OnNotifyPlayerState = [&](TObject*, int) { ++calls; };
    for (int i = 0; i < 5; ++i) Inject(i);
    // All five messages are still queued, because no events have run since they were injected. The
    // checks right after it need the library's player to be deleted within the destructor, not
    // later from the event loop.
    player.reset();
    EXPECT_EQ(fake_xa_player_count(), 0);
    EXPECT_EQ(fake_xa_take_log_lines(), std::vector<std::string>{"player_delete"});
    DrainPostedEvents();
    EXPECT_EQ(calls, 0);
}

TEST_F(Delivery, AHandlerMayDestroyTheComponent) {
    std::vector<int> seen;
    player->OnNotifyPlayerState = [&](TObject* sender, int s) {
        seen.push_back(s);
        if (s == 1) {
            EXPECT_EQ(sender, player.get());
            // This destroys the component whose delivery is still on the call stack. States 2 and
            // 3 are already queued behind it and must be dropped.
            player.reset();
        }
    };
    for (int i = 0; i < 4; ++i) Inject(i);
    DrainPostedEvents();
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(fake_xa_player_count(), 0);
    // A second round catches events that were posted only during the first.
    DrainPostedEvents();
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(Delivery, AHandlerMayDestroyTheComponentFromInsideANestedLoop) {
    std::vector<std::string> seen;
    player->OnNotifyPlayerState = [&](TObject*, int s) {
        seen.push_back("state " + std::to_string(s));
        if (s == 1) {
            QEventLoop modal;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // The pointer belongs to the fixture, so it can still be tested after the
                // component is gone.
                if (!player) modal.quit();
            });
            poll.start(1);
            QTimer::singleShot(kPatienceMs, &modal, &QEventLoop::quit);
            modal.exec();
            // Runs after state 2 has destroyed the component, and still reaches seen through the
            // capture, so the running handler must outlive its component.
            seen.push_back("leave 1");
        } else if (s == 2) {
            // Called from within state 1's loop, so two deliveries of the same component are on
            // the stack when it goes; state 3 is never seen.
            player.reset();
        }
    };
    for (int i = 1; i <= 3; ++i) Inject(i);
    DrainPostedEvents();
    DrainPostedEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"state 1", "state 2", "leave 1"}));
    EXPECT_EQ(fake_xa_player_count(), 0);
}

}  // namespace
