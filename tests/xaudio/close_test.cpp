// Deleting a player must not wait for the sound device, and the library
// must stay usable by what outlives the delete. SDL's disk driver with a
// long delay stands in for a sound server that keeps the device's thread
// blocked: that thread then sleeps for a minute between buffers, and a
// delete that waited for it would take that long.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "xaudio/xaudio_library.h"
#include "xaudio_test_support.h"

namespace {

// Only a hang fails: a prompt delete is far below this on any machine.
constexpr auto kHangLimit = std::chrono::seconds(5);

// What the library reports, kept apart from the test so that a wake-up
// arriving late finds it still there.
struct Reports {
    std::atomic<int> inputState{-1};
    std::atomic<int> playerState{-1};
    std::atomic<bool> deleted{false};
    std::atomic<int> afterDelete{0};
};

void Wakeup(void* user) {
    auto* reports = static_cast<Reports*>(user);
    if (reports->deleted) ++reports->afterDelete;
}

// Reads what has come, on the test's thread as a host does.
void Read(XaudioLibrary& library, xa_player* player, Reports& reports) {
    while (const xa_message* m = library.next_message(player)) {
        if (m->type == XA_MSG_INPUT_STATE) reports.inputState = m->u.state;
        if (m->type == XA_MSG_PLAYER_STATE) reports.playerState = m->u.state;
    }
}

// Deletes on a thread of its own, so that a hang fails the test instead of
// stopping it; that thread is left behind then and ends with the process.
bool DeletesWithoutHanging(XaudioLibrary& library, xa_player* player, const std::shared_ptr<Reports>& reports) {
    auto deleted = std::make_shared<std::promise<void>>();
    std::future<void> done = deleted->get_future();
    std::thread([&library, player, reports, deleted] {
        library.player_delete(player);
        reports->deleted = true;
        deleted->set_value();
    }).detach();
    return done.wait_for(kHangLimit) == std::future_status::ready;
}

bool Loaded(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

enum class State { Opened, Playing, Paused };

struct DeleteCase {
    const char* name;
    State state;
};

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class DeleteWithStalledDevice : public ::testing::TestWithParam<DeleteCase> {
protected:
    void SetUp() override {
        if (!QFile::exists(REAL_XAUDIO_PATH)) GTEST_SKIP() << "the decoder library is not built: " << REAL_XAUDIO_PATH;
        ASSERT_TRUE(dir_.isValid());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir_.filePath("out.raw")).constData(), 1);
        // Each buffer stalls well past the hang limit, yet ends within the
        // patience of a later case in the same process, whose device open
        // waits for this case's device to finish closing.
        setenv("SDL_DISKAUDIODELAY", "15000", 1);
        wav_ = dir_.filePath("tone.wav");
        ASSERT_TRUE(MakeTone(wav_, 10, {"-c:a", "pcm_s16le"}));
    }

    QTemporaryDir dir_;
    QString wav_;
};

TEST_P(DeleteWithStalledDevice, ReturnsPromptlyAndTheLibraryStaysMapped) {
    std::unique_ptr<XaudioLibrary> library = XaudioLibrary::Load(REAL_XAUDIO_PATH);
    auto reports = std::make_shared<Reports>();
    xa_player* player = nullptr;
    ASSERT_EQ(library->player_new(&player, nullptr, &Wakeup, reports.get()), XA_OK);
    const auto reached = [&](const std::atomic<int>& state, int wanted) {
        return WaitUntil([&] {
            Read(*library, player, *reports);
            return state == wanted;
        });
    };
    ASSERT_EQ(library->input_open(player, QFile::encodeName(wav_).constData()), XA_OK);
    ASSERT_TRUE(reached(reports->inputState, XA_INPUT_OPEN));
    if (GetParam().state != State::Opened) {
        library->play(player);
        ASSERT_TRUE(reached(reports->playerState, XA_PLAYER_PLAYING));
        // The device is open: its file exists from the first buffer on.
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(dir_.filePath("out.raw")); }));
    }
    if (GetParam().state == State::Paused) {
        library->pause(player);
        ASSERT_TRUE(reached(reports->playerState, XA_PLAYER_PAUSED));
    }

    if (!DeletesWithoutHanging(*library, player, reports)) {
        // The delete is still running in the library: leave it mapped.
        library.release();
        FAIL() << "xa_player_delete waited for the stalled device";
    }
    EXPECT_EQ(reports->afterDelete, 0) << "a wake-up arrived after the delete returned";
    library.reset();
    // The device may still be closing on a thread in the library.
    EXPECT_TRUE(Loaded(REAL_XAUDIO_PATH)) << "the accepted library was unmapped by its release";
}

INSTANTIATE_TEST_SUITE_P(States, DeleteWithStalledDevice,
                         ::testing::Values(DeleteCase{"NeverPlayed", State::Opened},
                                           DeleteCase{"Playing", State::Playing}, DeleteCase{"Paused", State::Paused}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
