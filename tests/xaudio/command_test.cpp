// Commands reach the library with the program's arguments, converted to the
// C interface's types, and the player options reach its creation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_xaudio.h"
#include "xaudio/xaudio_player.h"

namespace {

// A TXaudioPlayer runs against the fake library, which writes a text line for a call it receives,
// and the tests compare those lines with the expected ones. Taking the log also empties it, so a
// comparison sees only what was logged since the take before. The fixture's player serves the
// whole command table in turn, while the options table creates a fresh player per row, because
// options are read at creation. The lines are there as soon as the call returns, so no event loop
// has to run.
class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        fake_xa_reset();
        player.XaudioPath = FAKE_XAUDIO_PATH;
        player.Init();
        // Init has just logged the creation of the player; dropping that here keeps it out of the
        // first comparison.
        fake_xa_take_log();
    }

    TXaudioPlayer player{nullptr};
};

// Left climbs from -100 to 86 in steps of 6 and right falls from 100 to 7 in steps of 3, all
// within int8_t. No value occurs twice among the 64, so swapped channels or a shifted band change
// the logged line.
XA_EqualizerInfo Ramp() {
    XA_EqualizerInfo info{};
    for (int i = 0; i < 32; ++i) {
        info.left[i] = static_cast<int8_t>(-100 + 6 * i);
        info.right[i] = static_cast<int8_t>(100 - 3 * i);
    }
    return info;
}

// The left channel's 32 values come first, then the right's: "-100 -94 ... 86 100 97 ... 7". The
// formulas are repeated from Ramp on purpose of comparison, so a change there must be made here
// too.
std::string RampLine() {
    std::string line = "set_codec_equalizer";
    for (int i = 0; i < 32; ++i) line += " " + std::to_string(-100 + 6 * i);
    for (int i = 0; i < 32; ++i) line += " " + std::to_string(100 - 3 * i);
    return line;
}

TEST_F(Commands, ReachTheLibraryWithTheirArguments) {
    // The equalizer case captures this record by reference, so it has to outlive the table.
    const XA_EqualizerInfo ramp = Ramp();
    const struct {
        const char* name;
        std::function<int(TXaudioPlayer&)> send;
        int status;
        // Empty means that the command was refused before it reached the library, as with a seek
        // range of 0 or -400; a negative offset is still sent, with -5 of 400 logged as
        // "input_seek 0 400".
        std::vector<std::string> logged;
    } cases[] = {
        {"open a path", [](auto& p) { return p.InputOpen("/music/a.mp3"); }, XA_OK, {"input_open /music/a.mp3"}},
        {"open keeps the path's bytes",
         [](auto& p) { return p.InputOpen("/m\xe9sica/caf\xc3\xa9 \xff.mp3"); },
         XA_OK,
         {"input_open /m\xe9sica/caf\xc3\xa9 \xff.mp3"}},
        {"open an address",
         [](auto& p) { return p.InputOpen("http://127.0.0.1:8000/live?x=1"); },
         XA_OK,
         {"input_open http://127.0.0.1:8000/live?x=1"}},
        {"open a part of a file",
         [](auto& p) { return p.InputOpenRange("/m/album \xff.flac", 600, 1200, 75); },
         XA_OK,
         {"input_open_range 600 1200 75 /m/album \xff.flac"}},
        {"open the last part of a file",
         [](auto& p) { return p.InputOpenRange("/m/album.flac", 1200, -1, 75); },
         XA_OK,
         {"input_open_range 1200 -1 75 /m/album.flac"}},
        {"play", [](auto& p) { return p.Play(); }, XA_OK, {"play"}},
        {"pause", [](auto& p) { return p.Pause(); }, XA_OK, {"pause"}},
        {"stop", [](auto& p) { return p.Stop(); }, XA_OK, {"stop"}},
        {"rewind", [](auto& p) { return p.InputSeek(0, 1); }, XA_OK, {"input_seek 0 1"}},
        {"seek on the bar", [](auto& p) { return p.InputSeek(123, 400); }, XA_OK, {"input_seek 123 400"}},
        {"seek past the end is sent as it is",
         [](auto& p) { return p.InputSeek(500, 400); },
         XA_OK,
         {"input_seek 500 400"}},
        {"largest seek",
         [](auto& p) { return p.InputSeek(2147483647, 2147483647); },
         XA_OK,
         {"input_seek 2147483647 2147483647"}},
        {"negative offset counts as 0", [](auto& p) { return p.InputSeek(-5, 400); }, XA_OK, {"input_seek 0 400"}},
        {"range 0 sends nothing", [](auto& p) { return p.InputSeek(5, 0); }, XA_ERR_INVALID, {}},
        {"negative range sends nothing", [](auto& p) { return p.InputSeek(5, -400); }, XA_ERR_INVALID, {}},
        {"balance", [](auto& p) { return p.SetOutputVolume(3, -1, -1); }, XA_OK, {"set_output_volume 3 -1 -1"}},
        {"wave level", [](auto& p) { return p.SetOutputVolume(-1, 77, -1); }, XA_OK, {"set_output_volume -1 77 -1"}},
        {"master level",
         [](auto& p) { return p.SetOutputVolume(-1, -1, 100); },
         XA_OK,
         {"set_output_volume -1 -1 100"}},
        {"all three levels",
         [](auto& p) { return p.SetOutputVolume(0, 50, 100); },
         XA_OK,
         {"set_output_volume 0 50 100"}},
        {"mute", [](auto& p) { return p.OutputMute(); }, XA_OK, {"output_mute"}},
        {"unmute", [](auto& p) { return p.OutputUnmute(); }, XA_OK, {"output_unmute"}},
        {"equalizer off", [](auto& p) { return p.SetCodecEqualizer(nullptr); }, XA_OK, {"set_codec_equalizer off"}},
        {"equalizer record", [&ramp](auto& p) { return p.SetCodecEqualizer(&ramp); }, XA_OK, {RampLine()}},
        {"equalizer query", [](auto& p) { return p.GetCodecEqualizer(); }, XA_OK, {"get_codec_equalizer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The command must run before the log is taken; its status is checked apart from the log,
        // so a refusal that still sent something would show.
        EXPECT_EQ(c.send(player), c.status);
        EXPECT_EQ(fake_xa_take_log_lines(), c.logged);
    }
}

TEST_F(Commands, OptionsReachThePlayersCreation) {
    const struct {
        const char* name;
        int output;
        // Bytes rather than a QString, since a path such as "c\xe9.wav" is not valid UTF-8 and
        // must arrive unchanged.
        QByteArray capture;
        const char* logged;
    } cases[] = {
        {"defaults give no options", XA_OUTPUT_DEVICE, {}, "player_new default"},
        {"no output device", XA_OUTPUT_NONE, {}, "player_new output=1 capture=none"},
        {"capture beside the device", XA_OUTPUT_DEVICE, "/tmp/run/c\xe9.wav",
         "player_new output=0 capture=/tmp/run/c\xe9.wav"},
        {"capture only", XA_OUTPUT_NONE, "/tmp/run/out.wav", "player_new output=1 capture=/tmp/run/out.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope ends this player before the log is read, which is what puts
            // "player_delete" after the creation line.
            TXaudioPlayer configured(nullptr);
            configured.XaudioPath = FAKE_XAUDIO_PATH;
            configured.OutputMode = c.output;
            configured.CapturePath = c.capture;
            // Output mode and capture path must be set by now, as they travel with the creation
            // call.
            configured.Init();
        }
        EXPECT_EQ(fake_xa_take_log_lines(), (std::vector<std::string>{c.logged, "player_delete"}));
    }
}

}  // namespace
