// Bad inputs, commands at odd times, quick successions and teardown in the
// middle of things: no crash, no hang, and the player goes on working.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "audio_analysis.h"
#include "test_player.h"

namespace xa_test {
namespace {

using std::chrono::seconds;

// A local server that accepts connections into its backlog and never
// answers: an HTTP open to it stays pending until cancelled. Closed with
// the test.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below. Test runs
        // in parallel therefore don't collide on a fixed number.
        a.sin_port = 0;
        socklen_t len = sizeof a;
        // The calls depend on each other, and the chain stops at the first that fails. Once listen
        // succeeds, the system completes connections by itself without an accept, so a client gets
        // connected and then waits for a reply.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 128) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "no local socket";
        // The port is held in network byte order and has to be converted before it can be written
        // into a URL.
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string Url(const std::string& path = "/stream") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Runs f on another thread and fails (ending the program, since the stuck
// thread cannot be joined) if it does not return within a generous time.
template <typename F>
void MustReturn(F f, const char* what) {
    // The launch policy is needed: without it the call might be deferred, and wait_for would then
    // report that instead of waiting for the work.
    auto done = std::async(std::launch::async, f);
    if (done.wait_for(seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not return";
        // Returning normally would hang after all, because the destructor of a future from
        // std::async waits for its thread. _Exit ends the process without running destructors or
        // exit handlers.
        std::_Exit(1);
    }
}

class BadInput : public ::testing::TestWithParam<const char*> {};

TEST_P(BadInput, FailsToOpenAndThePlayerGoesOn) {
    const std::string name = GetParam();
    // The empty name has to be passed on as it is; joined to the media folder like the missing
    // one, it would name the folder itself.
    const std::string path = name.empty()            ? ""
                             : name == "missing.mp3" ? TestMedia::Folder() + "/missing.mp3"
                                                     : TestMedia::Path(name);
    TestPlayer p;
    EXPECT_FALSE(p.Open(path));
    const auto states = p.recorder().OfType(XA_MSG_INPUT_STATE);
    // One open gives one report, the failure, with no open state before it. The size check also
    // guards the indexed read.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].state, XA_INPUT_FAILED);
    // Transport on a failed input does nothing, and the next good file plays.
    xa_play(p.get());
    xa_input_seek(p.get(), 1, 2);
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    ASSERT_TRUE(p.PlayToEnd());
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput,
                         ::testing::Values("missing.mp3", "empty.mp3", "random.mp3", "folder.mp3", ""));

// A concat script would make the demuxer open the file it names (relative
// to the working folder): only what the player itself opened may be read.
TEST(NestedOpen, ConcatScriptDoesNotReachTheFileItNames) {
    const std::string script = TestMedia::Path("nested.ffconcat");
    const auto here = std::filesystem::current_path();
    // The name in the script is resolved against the working folder. From anywhere else the open
    // could fail just because the file is not found, and the test would prove nothing.
    std::filesystem::current_path(TestMedia::Folder());
    TestPlayer p;
    const bool opened = p.Open(script);
    // The working folder belongs to the whole process, so it is put back before the check and
    // later tests don't inherit it.
    std::filesystem::current_path(here);
    EXPECT_FALSE(opened);
}

TEST(DamagedInput, TruncatedMp3PlaysWhatIsThereThenEnds) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("truncated.mp3")));
    ASSERT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    EXPECT_NEAR(out.Frames() / 44100.0, 2.5, 0.3);
    // The length alone would also fit silence or noise; the frequency shows that the tone itself
    // was decoded.
    EXPECT_NEAR(ZeroCrossingFrequency(out.Channel(0, 4096), out.rate), 1000.0, 5.0);
}

TEST(DamagedInput, WavClaimingGigabytesPlaysItsSecondThenEnds) {
    TestPlayer p;
    ASSERT_TRUE(p.Open(TestMedia::Path("huge.wav")));
    ASSERT_TRUE(p.PlayToEnd());
    p.Delete();
    const Audio out = ReadWav(p.capture_path());
    EXPECT_NEAR(out.Frames() / 44100.0, 1.0, 0.05);
}

TEST(Commands, EveryCommandWithoutAnInputIsHarmless) {
    TestPlayer p;
    xa_equalizer eq{};
    EXPECT_EQ(xa_play(p.get()), XA_OK);
    EXPECT_EQ(xa_pause(p.get()), XA_OK);
    EXPECT_EQ(xa_stop(p.get()), XA_OK);
    // A valid seek is accepted even though there is nothing to seek in. The next one is refused
    // for its range of 0, not for the lack of an input.
    EXPECT_EQ(xa_input_seek(p.get(), 5, 10), XA_OK);
    EXPECT_EQ(xa_input_seek(p.get(), 5, 0), XA_ERR_INVALID);
    EXPECT_EQ(xa_output_mute(p.get()), XA_OK);
    EXPECT_EQ(xa_output_unmute(p.get()), XA_OK);
    EXPECT_EQ(xa_set_codec_equalizer(p.get(), &eq), XA_OK);
    EXPECT_EQ(xa_set_codec_equalizer(p.get(), nullptr), XA_OK);
    EXPECT_EQ(xa_get_codec_equalizer(p.get()), XA_OK);
    EXPECT_EQ(xa_set_output_volume(p.get(), 50, 100, 100), XA_OK);
    ASSERT_TRUE(p.recorder().WaitFor(XA_MSG_OUTPUT_VOLUME));
    // Nothing can play, so nothing claims to.
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    // Commands are carried out in order, so by the time the open has been reported, anything that
    // play, pause and stop had to say is already in the list.
    for (const Message& m : p.recorder().All()) {
        if (m.type == XA_MSG_PLAYER_STATE) ADD_FAILURE() << "player state " << m.state << " without an input";
    }
    ASSERT_TRUE(p.PlayToEnd());
}

TEST(Commands, NullHandleAndNullNameAreRefused) {
    EXPECT_EQ(xa_input_open(nullptr, "x"), XA_ERR_INVALID);
    EXPECT_EQ(xa_play(nullptr), XA_ERR_INVALID);
    EXPECT_EQ(xa_set_output_volume(nullptr, 1, 1, 1), XA_ERR_INVALID);
    EXPECT_EQ(xa_get_codec_equalizer(nullptr), XA_ERR_INVALID);
    // Without a place to put the new player the call is refused; the options being null is not the
    // reason, since the bad mode below is refused with a valid place.
    EXPECT_EQ(xa_player_new(nullptr, nullptr, nullptr, nullptr), XA_ERR_INVALID);
    const xa_player_options bad = PlayerOptions(7);
    xa_player* player = nullptr;
    EXPECT_EQ(xa_player_new(&player, &bad, nullptr, nullptr), XA_ERR_INVALID);
    TestPlayer p;
    EXPECT_EQ(xa_input_open(p.get(), nullptr), XA_ERR_INVALID);
    xa_player_delete(nullptr);
}

TEST(Commands, ArgumentsOutOfRangeAreRefusedByTheLibraryItself) {
    TestPlayer p;
    const struct {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing and
        // convert to it. The player is passed in as the argument instead.
        int (*command)(xa_player*);
    } refused[] = {
        {"seek with range 0", [](xa_player* x) { return xa_input_seek(x, 0, 0); }},
        {"seek with range 0 and an offset", [](xa_player* x) { return xa_input_seek(x, 5, 0); }},
        {"balance above 100", [](xa_player* x) { return xa_set_output_volume(x, 101, -1, -1); }},
        {"wave level below -1", [](xa_player* x) { return xa_set_output_volume(x, -1, -2, -1); }},
        {"master level far out", [](xa_player* x) { return xa_set_output_volume(x, -1, -1, 1 << 30); }},
        {"null name", [](xa_player* x) { return xa_input_open(x, nullptr); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The far-out master level shows why the check has to come before any narrowing: the low
        // eight bits of 1 << 30 are all zero, so cut down to a byte it would pass as the valid
        // level 0.
        EXPECT_EQ(c.command(p.get()), XA_ERR_INVALID);
    }
    EXPECT_EQ(xa_next_message(nullptr), nullptr);
    // Nothing of the refused commands was acted on: no level report came.
    ASSERT_EQ(xa_get_codec_equalizer(p.get()), XA_OK);
    // The equalizer's answer serves as a marker. It was requested after the refused commands, so a
    // level report caused by one of them would have arrived before it.
    ASSERT_TRUE(p.recorder().WaitFor(XA_MSG_CODEC_EQUALIZER));
    EXPECT_TRUE(p.recorder().OfType(XA_MSG_OUTPUT_VOLUME).empty());
}

TEST(Commands, EveryResultHasItsOwnText) {
    const int results[] = {XA_OK, XA_ERR_INVALID, XA_ERR_NO_MEMORY, XA_ERR_START};
    std::vector<std::string> texts;
    for (int r : results) {
        ASSERT_NE(xa_error_string(r), nullptr);
        texts.emplace_back(xa_error_string(r));
        EXPECT_FALSE(texts.back().empty()) << r;
    }
    // unique only finds equal neighbours, so the texts must be sorted first. Unsorted, two equal
    // texts with another between them would go unnoticed. It returns the end of the list when it
    // has removed nothing.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
    EXPECT_STREQ(xa_error_string(-99), "unknown error");
}

TEST(Commands, APlayerWithoutWakeUpKeepsNoMessages) {
    const xa_player_options o = PlayerOptions(XA_OUTPUT_NONE);
    xa_player* player = nullptr;
    ASSERT_EQ(xa_player_new(&player, &o, nullptr, nullptr), XA_OK);
    ASSERT_EQ(xa_set_output_volume(player, 10, 10, 10), XA_OK);
    EXPECT_EQ(xa_next_message(player), nullptr);
    xa_player_delete(player);
}

TEST(Commands, CallbackFreePlayerWorks) {
    const xa_player_options o = PlayerOptions(XA_OUTPUT_NONE);
    xa_player* player = nullptr;
    ASSERT_EQ(xa_player_new(&player, &o, nullptr, nullptr), XA_OK);
    // The string is a temporary that is gone at the end of this statement, so the name has to be
    // of no further use to the caller's side once the call returns.
    xa_input_open(player, TestMedia::Path("tone.wav").c_str());
    xa_play(player);
    xa_set_output_volume(player, 10, 10, 10);
    // Nothing waits for the open or the play, so the delete may meet them at any stage.
    MustReturn([&] { xa_player_delete(player); }, "delete");
}

TEST(QuickSuccession, FiftyOpensEndOnTheLastOne) {
    TestPlayer p;
    const std::string mp3 = TestMedia::Path("tone.mp3");
    const std::string wav = TestMedia::Path("tone.wav");
    const std::string missing = TestMedia::Folder() + "/missing.mp3";
    for (int i = 0; i < 49; ++i) {
        // The names rotate through missing, MP3 and WAV. The last round has i = 48, and 48 % 3 =
        // 0, so a failing open comes directly before the final good one.
        const std::string& name = i % 3 == 0 ? missing : i % 3 == 1 ? mp3 : wav;
        ASSERT_EQ(xa_input_open(p.get(), name.c_str()), XA_OK);
    }
    ASSERT_EQ(xa_input_open(p.get(), mp3.c_str()), XA_OK);
    ASSERT_TRUE(p.PlayToEnd());  // the play is queued behind all the opens
    // Whatever got reported on the way, the last word is the last open's,
    // and only the last input played.
    std::optional<Message> last_input, last_params;
    // Later messages overwrite earlier ones, which leaves the last of each kind. The bitrate tells
    // the inputs apart: 128 for the MP3 against 1411 for the WAV.
    for (const Message& m : p.recorder().All()) {
        if (m.type == XA_MSG_INPUT_STATE) last_input = m;
        if (m.type == XA_MSG_STREAM_PARAMETERS) last_params = m;
    }
    ASSERT_TRUE(last_input && last_params);
    EXPECT_EQ(last_input->state, XA_INPUT_OPEN);
    EXPECT_EQ(last_params->bitrate, 128);
    EXPECT_EQ(p.recorder().OfType(XA_MSG_PLAYER_STATE).size(), 2u);  // playing, end
    p.Delete();
    EXPECT_NEAR(ReadWav(p.capture_path()).Frames() / 44100.0, 5.0, 0.15);
}

TEST(QuickSuccession, TypedAddressPrefixesLeaveNothingPending) {
    // Declared before the player and so destroyed after it: the server keeps listening until the
    // player is gone.
    SilentServer server;
    TestPlayer p;
    const std::string url = server.Url("/radio/stream.mp3");
    for (size_t n = std::string("http://").size(); n <= url.size(); ++n)
        ASSERT_EQ(xa_input_open(p.get(), url.substr(0, n).c_str()), XA_OK);
    // Every pending connection gives way to a file opened after it.
    ASSERT_TRUE(p.Open(TestMedia::Path("tone.wav")));
    ASSERT_TRUE(p.PlayToEnd());
    MustReturn([&] { p.Delete(); }, "delete after prefixes");
}

TEST(Teardown, DeleteWhileConnecting) {
    SilentServer server;
    TestPlayer p;
    xa_input_open(p.get(), server.Url().c_str());
    MustReturn([&] { p.Delete(); }, "delete while connecting");
}

TEST(Teardown, DeleteWhilePlayingOnTheDevice) {
    TestPlayer p(XA_OUTPUT_DEVICE, false);
    ASSERT_TRUE(p.Open(TestMedia::Path("short.wav")));
    xa_play(p.get());
    // Waiting for the playing state makes sure the delete comes after playback has begun, not
    // while the play is still queued.
    ASSERT_TRUE(p.recorder().WaitFor(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
    MustReturn([&] { p.Delete(); }, "delete while playing");
}

TEST(Teardown, DeleteWithCommandsStillQueued) {
    TestPlayer p;
    // Sixty commands are sent without waiting for any answer, so the delete arrives while work is
    // likely still outstanding and must not depend on it all being done.
    for (int i = 0; i < 20; ++i) {
        xa_input_open(p.get(), TestMedia::Path("tone.mp3").c_str());
        xa_play(p.get());
        xa_input_seek(p.get(), 1, 3);
    }
    MustReturn([&] { p.Delete(); }, "delete with queued commands");
}

TEST(Teardown, DeviceWorksAgainAfterAnotherPlayerLetItGo) {
    {
        TestPlayer first(XA_OUTPUT_DEVICE, false);
        ASSERT_TRUE(first.Open(TestMedia::Path("short.wav")));
        xa_play(first.get());
        // The first player must have started on the device before the block ends and destroys it;
        // otherwise there would be nothing to let go of.
        ASSERT_TRUE(first.recorder().WaitFor(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
    }
    TestPlayer second(XA_OUTPUT_DEVICE, false);
    ASSERT_TRUE(second.Open(TestMedia::Path("short.wav")));
    xa_play(second.get());
    ASSERT_TRUE(second.recorder().WaitFor(MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)));
    EXPECT_TRUE(second.recorder().OfType(XA_MSG_OUTPUT_ERROR).empty());
}

// Run with SDL_AUDIODRIVER naming no driver.
// What comes before the report of an open: an output error exactly when
// the sound has no device to go to. Each player opens twice, so a device
// kept from the first open counts too.
void ExpectOutputErrorBeforeEachOpen(int output, bool expected) {
    TestPlayer p(output, false);
    for (const char* file : {"short.wav", "tone.mp3"}) {
        SCOPED_TRACE(file);
        const size_t from = p.recorder().Count();
        ASSERT_TRUE(p.Open(TestMedia::Path(file)));
        const std::vector<Message> all = p.recorder().All();
        bool error = false;
        size_t i = from;
        // Walks from the mark to the report of this open and stops there, so an error that comes
        // later does not count. If no such report exists, i reaches the end of the list and the
        // assertion after the loop fails.
        for (; i < all.size() && !(all[i].type == XA_MSG_INPUT_STATE && all[i].state == XA_INPUT_OPEN); ++i)
            if (all[i].type == XA_MSG_OUTPUT_ERROR) {
                error = true;
                // Searching backwards from position 0 can only match at the very start, so this
                // tests whether the text begins with the prefix.
                EXPECT_EQ(all[i].text.rfind("No audio output device: ", 0), 0u) << all[i].text;
            }
        ASSERT_LT(i, all.size());
        EXPECT_EQ(error, expected);
    }
}

TEST(OutputDevice, AnOpenedDeviceIsNotReportedMissing) { ExpectOutputErrorBeforeEachOpen(XA_OUTPUT_DEVICE, false); }

TEST(OutputDevice, PulledOutputIsNotReportedMissing) { ExpectOutputErrorBeforeEachOpen(XA_OUTPUT_NONE, false); }

// Expects the opposite of the first device test from the same kind of player, so the two can't
// pass in the same environment.
TEST(NoOutputDevice, EachOpenSaysSoBeforeItIsReported) { ExpectOutputErrorBeforeEachOpen(XA_OUTPUT_DEVICE, true); }

TEST(NoOutputDevice, PlayReportsTheErrorAndStaysStoppedEachTime) {
    TestPlayer p(XA_OUTPUT_DEVICE, false);
    ASSERT_TRUE(p.Open(TestMedia::Path("short.wav")));
    // The second round shows that a failed play leaves the player able to try again and to report
    // the error anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Opening without a device already reports an output error of its own. Only the mark keeps
        // that one from being taken for the answer to this play.
        const size_t from = p.recorder().Count();
        xa_play(p.get());
        const auto error =
            p.recorder().WaitForAfter(from, [](const Message& m) { return m.type == XA_MSG_OUTPUT_ERROR; });
        ASSERT_TRUE(error) << "attempt " << attempt;
        EXPECT_EQ(error->text.rfind("No audio output device: ", 0), 0u) << error->text;
        // Something has to follow the prefix, so that the message also carries a reason.
        EXPECT_GT(error->text.size(), std::string("No audio output device: ").size());
        ASSERT_TRUE(p.recorder().WaitForAfter(from, MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_STOPPED)));
    }
    // Looks at the whole run: the playing state must not appear even briefly before an error.
    for (const Message& m : p.recorder().OfType(XA_MSG_PLAYER_STATE)) EXPECT_EQ(m.state, XA_PLAYER_STOPPED);
}

}  // namespace
}  // namespace xa_test
