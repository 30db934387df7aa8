// Starting the decoder: each way the start fails raises its own message,
// and every later command tries the whole start again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "fake_xaudio.h"
#include "widgets/exception.h"
#include "xaudio/xaudio_player.h"

namespace {

// Turns the outcome of Init into a string, so a success and each kind of failure can be checked
// with the same comparison. Only Exception is caught; a throw of another type escapes and fails
// the test.
std::string InitError(TXaudioPlayer& player) {
    try {
        player.Init();
    } catch (const Exception& e) {
        return e.Message.toStdString();
    }
    return "(no error)";
}

// The fake's settings and log live outside the player, so they are reset on both sides of each
// test. The player member is destroyed after TearDown, so whatever its destructor does comes after
// that last reset; the reset in SetUp covers it for a following test.
class StartFailure : public ::testing::Test {
protected:
    void SetUp() override {
        fake_xa_reset();
        player.XaudioPath = FAKE_XAUDIO_PATH;
    }
    void TearDown() override { fake_xa_reset(); }

    // Built before SetUp runs, which works because construction loads nothing: the path is read
    // when Init or the first command starts the decoder.
    TXaudioPlayer player{nullptr};
};

TEST_F(StartFailure, LibraryThatCannotBeLoadedIsNamedInTheMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This file exists and can be read but is no ELF object, so the loader itself has to reject
    // it, unlike the absent path.
    QFile notALibrary(dir.filePath("libxaudio.so"));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("this is text, not a shared object\n");
    // Closing flushes the text to disk before the loader opens the file.
    notALibrary.close();

    // A name without a slash sends the loader along its search path, and the empty path must also
    // count as a failed load, giving a message that ends in "()".
    for (const QString& path : {dir.filePath("absent/libxaudio.so"), dir.filePath("libxaudio.so"),
                                QStringLiteral("libcorvanel_no_such_library.so"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        player.XaudioPath = path;
        EXPECT_EQ(InitError(player), "Cannot Load Xaudio DLL (" + path.toStdString() + ")");
    }
}

// The version has to match exactly: 4.4 is refused just like 4.2, so a newer minor number is not
// taken as compatible. The -1.12 case checks that the numbers are printed signed.
TEST_F(StartFailure, WrongInterfaceVersionIsReportedWithBothVersions) {
    const struct {
        int major, minor;
        const char* message;
    } cases[] = {
        {3, 8, "Xaudio DLL API Mismatch\rExpected 4.3, Got 3.8"},
        {4, 4, "Xaudio DLL API Mismatch\rExpected 4.3, Got 4.4"},
        {4, 2, "Xaudio DLL API Mismatch\rExpected 4.3, Got 4.2"},
        {5, 0, "Xaudio DLL API Mismatch\rExpected 4.3, Got 5.0"},
        {2, 0, "Xaudio DLL API Mismatch\rExpected 4.3, Got 2.0"},
        {-1, 12, "Xaudio DLL API Mismatch\rExpected 4.3, Got -1.12"},
    };
    // The same player serves all the cases, so each Init after the first also shows that the
    // failed one before it left nothing behind that would skip the version check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fake_xa_set_version(c.major, c.minor);
        EXPECT_EQ(InitError(player), c.message);
        EXPECT_EQ(fake_xa_player_count(), 0) << "no player is created with a mismatched library";
    }
    EXPECT_EQ(fake_xa_take_log_lines(), std::vector<std::string>{});
}

TEST_F(StartFailure, RefusedStartIsReported) {
    fake_xa_set_refuse_start(1);
    EXPECT_EQ(InitError(player), "Cannot Start Xaudio Player");
    EXPECT_EQ(fake_xa_player_count(), 0);
}

// The inner scope ends the player's life before the last checks, so the count of zero and the
// "player_delete" line come from its destructor. Two calls of Init leave a single "player_new" in
// the log.
TEST_F(StartFailure, SuccessfulInitCreatesOnePlayerAndDestructionDeletesIt) {
    {
        TXaudioPlayer started(nullptr);
        started.XaudioPath = FAKE_XAUDIO_PATH;
        EXPECT_EQ(InitError(started), "(no error)");
        EXPECT_EQ(InitError(started), "(no error)") << "a second Init keeps the running decoder";
        EXPECT_EQ(fake_xa_player_count(), 1);
    }
    EXPECT_EQ(fake_xa_player_count(), 0);
    EXPECT_EQ(fake_xa_take_log_lines(), (std::vector<std::string>{"player_new default", "player_delete"}));
}

// Every command, as the program sends it, and the log line it produces.
struct CommandCase {
    const char* name;
    std::function<int(TXaudioPlayer&)> send;
    // The whole line with its arguments, so a swapped or dropped argument fails the comparison
    // too.
    const char* logged;
};

// Value-initialised, so every band is zero, which is what the row of zeros in the expected
// equalizer line stands for.
const XA_EqualizerInfo kFlat{};

const CommandCase kCommands[] = {
    {"InputOpen", [](TXaudioPlayer& p) { return p.InputOpen("/music/a.mp3"); }, "input_open /music/a.mp3"},
    {"Play", [](TXaudioPlayer& p) { return p.Play(); }, "play"},
    {"Pause", [](TXaudioPlayer& p) { return p.Pause(); }, "pause"},
    {"Stop", [](TXaudioPlayer& p) { return p.Stop(); }, "stop"},
    {"InputSeek", [](TXaudioPlayer& p) { return p.InputSeek(0, 1); }, "input_seek 0 1"},
    {"SetOutputVolume", [](TXaudioPlayer& p) { return p.SetOutputVolume(-1, -1, 40); }, "set_output_volume -1 -1 40"},
    {"OutputMute", [](TXaudioPlayer& p) { return p.OutputMute(); }, "output_mute"},
    {"OutputUnmute", [](TXaudioPlayer& p) { return p.OutputUnmute(); }, "output_unmute"},
    {"SetCodecEqualizer", [](TXaudioPlayer& p) { return p.SetCodecEqualizer(&kFlat); },
     "set_codec_equalizer 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
     "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
    {"GetCodecEqualizer", [](TXaudioPlayer& p) { return p.GetCodecEqualizer(); }, "get_codec_equalizer"},
    {"SetContinuousPlay", [](TXaudioPlayer& p) { return p.SetContinuousPlay(true); }, "set_continuous_play 1"},
};

// The command's return code is dropped here, since a failed start shows itself as an exception.
std::string CommandError(TXaudioPlayer& player, const CommandCase& command) {
    try {
        command.send(player);
    } catch (const Exception& e) {
        return e.Message.toStdString();
    }
    return "(no error)";
}

TEST_F(StartFailure, EveryCommandRetriesTheStartAndRaisesTheSameErrorWhileItFails) {
    const struct {
        const char* cause;
        // Takes the player because the path is a property of the player, while the version and the
        // refusal are set in the fake for all players.
        std::function<void(TXaudioPlayer&)> breakIt;
        // Must undo the cause completely: what is set in the fake outlives this round's player and
        // would otherwise spoil the next round.
        std::function<void(TXaudioPlayer&)> mendIt;
        const char* message;
    } causes[] = {
        {"version", [](TXaudioPlayer&) { fake_xa_set_version(3, 8); },
         [](TXaudioPlayer&) { fake_xa_set_version(XA_API_VERSION_MAJOR, XA_API_VERSION_MINOR); },
         "Xaudio DLL API Mismatch\rExpected 4.3, Got 3.8"},
        {"refused", [](TXaudioPlayer&) { fake_xa_set_refuse_start(1); },
         [](TXaudioPlayer&) { fake_xa_set_refuse_start(0); }, "Cannot Start Xaudio Player"},
        {"path", [](TXaudioPlayer& p) { p.XaudioPath = "/nonexistent/libxaudio.so"; },
         [](TXaudioPlayer& p) { p.XaudioPath = FAKE_XAUDIO_PATH; },
         "Cannot Load Xaudio DLL (/nonexistent/libxaudio.so)"},
    };
    for (const auto& cause : causes) {
        // Each pair of cause and command gets a new player, 3 x 11 = 33 rounds, so each command is
        // once the one that meets the failed start.
        for (const CommandCase& command : kCommands) {
            SCOPED_TRACE(std::string(cause.cause) + " / " + command.name);
            fake_xa_take_log();  // the previous round's player_delete
            TXaudioPlayer fresh(nullptr);
            fresh.XaudioPath = FAKE_XAUDIO_PATH;
            cause.breakIt(fresh);
            EXPECT_EQ(InitError(fresh), cause.message);
            EXPECT_EQ(CommandError(fresh, command), cause.message);
            EXPECT_EQ(CommandError(fresh, command), cause.message) << "each retry fails the same way";
            EXPECT_EQ(fake_xa_take_log_lines(), std::vector<std::string>{}) << "nothing reaches the library";

            cause.mendIt(fresh);
            EXPECT_EQ(CommandError(fresh, command), "(no error)");
            // The command that triggers the successful start is itself carried out, after
            // "player_new". It appears once, so the two failed attempts before it were not queued
            // and replayed.
            EXPECT_EQ(fake_xa_take_log_lines(), (std::vector<std::string>{"player_new default", command.logged}));
        }
    }
}

// Each command is sent twice: the first has to start the decoder and still be carried out, the
// second has to reuse the running one, hence one "player_new" and two command lines.
TEST_F(StartFailure, FirstCommandStartsTheDecoderWhenInitNeverRan) {
    for (const CommandCase& command : kCommands) {
        SCOPED_TRACE(command.name);
        {
            TXaudioPlayer fresh(nullptr);
            fresh.XaudioPath = FAKE_XAUDIO_PATH;
            EXPECT_EQ(command.send(fresh), XA_OK);
            EXPECT_EQ(command.send(fresh), XA_OK);
        }
        EXPECT_EQ(fake_xa_take_log_lines(),
                  (std::vector<std::string>{"player_new default", command.logged, command.logged, "player_delete"}));
    }
}

// For "xa_play" this gives libfake_xaudio_no_xa_play.so in the fake's folder.
std::string FakeVariant(const std::string& entry) {
    return std::string(FAKE_XAUDIO_DIR) + "/libfake_xaudio_no_" + entry + ".so";
}

// RTLD_NOLOAD never loads the library; it yields a handle only if it is already in the process.
// Such a handle adds a reference, so it is closed again, or the check itself would keep the
// library loaded.
bool Loaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class MissingEntryPoint : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingEntryPoint, IsNamedAndTheLibraryReleased) {
    const std::string entry = GetParam();
    const std::string path = FakeVariant(entry);
    // Without the file, Init would fail with the "Cannot Load" message and the test would say
    // nothing about the symbol.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path))) << path;
    TXaudioPlayer player(nullptr);
    player.XaudioPath = QString::fromStdString(path);
    EXPECT_EQ(InitError(player), "Cannot Find Symbol " + entry + " in Xaudio DLL");
    EXPECT_FALSE(Loaded(path)) << "the library stays loaded after the failed start";
    // The second Init has to load the library and look up its symbols afresh, and release it
    // again.
    EXPECT_EQ(InitError(player), "Cannot Find Symbol " + entry + " in Xaudio DLL");
    EXPECT_FALSE(Loaded(path));
}

// Each name listed needs its own variant library on disk. The names hold only letters and
// underscores, so they can serve unchanged as test names.
INSTANTIATE_TEST_SUITE_P(EveryEntryPoint, MissingEntryPoint,
                         ::testing::Values("xa_get_api_version", "xa_error_string", "xa_player_new", "xa_player_delete",
                                           "xa_next_message", "xa_input_open", "xa_input_open_range", "xa_input_seek",
                                           "xa_play", "xa_pause", "xa_stop", "xa_set_output_volume", "xa_output_mute",
                                           "xa_output_unmute", "xa_set_codec_equalizer", "xa_get_codec_equalizer",
                                           "xa_set_continuous_play"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
