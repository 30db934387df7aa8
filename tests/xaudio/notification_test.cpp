// Each decoder message becomes one call of its handler with the message's
// values, and what the message points to is copied before the callback
// returns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_xaudio.h"
#include "xaudio/xaudio_player.h"
#include "xaudio_test_support.h"

namespace {

// Turns handler calls into lines of text, so that one comparison covers which handler ran, how
// often and with what values. The fixture binds the handlers to a player on the fake library;
// Deliver clears the list, injects one message, processes the waiting events and returns what was
// written. Messages start zeroed from Message and get just the fields a case needs. The later
// tests inject without Deliver where the moment between the callback and the delivery matters: to
// see that nothing has run yet, or to overwrite the data the message pointed to.
std::string N(int v) { return std::to_string(v); }

// A std::string must not be built from a null pointer. The marker also keeps null apart from empty
// text, so a null that reached a handler would be visible.
std::string Text(const char* text) { return text ? text : "(null)"; }

// Binds every handler; each call is written down as one line.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        fake_xa_reset();
        player.XaudioPath = FAKE_XAUDIO_PATH;
        player.Init();
        TXaudioPlayer* self = &player;
        // Adds a line of its own instead of asserting, so a wrong sender makes the list longer
        // than the expected single line. The handlers copy this lambda, since they run long after
        // SetUp has returned.
        auto check = [this, self](TObject* sender) {
            if (sender != self) seen.push_back("wrong sender");
        };
        player.OnNotifyPlayerState = [=, this](TObject* s, int state) {
            check(s);
            seen.push_back("player_state " + N(state));
        };
        player.OnNotifyInputState = [=, this](TObject* s, int state) {
            check(s);
            seen.push_back("input_state " + N(state));
        };
        player.OnNotifyInputPosition = [=, this](TObject* s, uint32_t offset, uint32_t range) {
            check(s);
            // Unsigned 32-bit values go to std::to_string directly: passed through N, which takes
            // an int, 4294967295 would come out as -1.
            seen.push_back("position " + std::to_string(offset) + " " + std::to_string(range));
        };
        player.OnNotifyInputTimecode = [=, this](TObject* s, uint8_t h, uint8_t m, uint8_t sec, uint8_t f) {
            check(s);
            seen.push_back("timecode " + N(h) + " " + N(m) + " " + N(sec) + " " + N(f));
        };
        player.OnNotifyStreamDuration = [=, this](TObject* s, uint32_t duration) {
            check(s);
            seen.push_back("duration " + std::to_string(duration));
        };
        player.OnNotifyStreamParameters = [=, this](TObject* s, uint32_t frequency, int16_t bitrate, uint8_t ch) {
            check(s);
            seen.push_back("parameters " + std::to_string(frequency) + " " + N(bitrate) + " " + N(ch));
        };
        player.OnNotifyStreamProperties = [=, this](TObject* s, uint32_t count, PXA_Property items) {
            check(s);
            std::string line = "properties " + std::to_string(count);
            for (uint32_t i = 0; i < count; ++i) {
                line += " [" + Text(items[i].name) + "/" + std::to_string(items[i].type);
                // The text pointer is looked at for text properties alone. For another type the
                // line shows just the name and the type number, as in "[picture/7]".
                if (items[i].type == XA_PROPERTY_TEXT) line += ": " + Text(items[i].text);
                line += "]";
            }
            seen.push_back(line);
        };
        player.OnNotifyProgress = [=, this](TObject* s, uint8_t source, uint8_t code, int16_t value,
                                            const QString& msg) {
            check(s);
            seen.push_back("progress " + N(source) + " " + N(code) + " " + N(value) + " '" + msg.toStdString() + "'");
        };
        player.OnNotifyOutputVolume = [=, this](TObject* s, uint8_t master, uint8_t pcm, uint8_t balance) {
            check(s);
            seen.push_back("volume master " + N(master) + " pcm " + N(pcm) + " balance " + N(balance));
        };
        player.OnNotifyOutputBalance = [=, this](TObject* s, uint8_t balance) {
            check(s);
            seen.push_back("balance " + N(balance));
        };
        player.OnNotifyOutputPcmLevel = [=, this](TObject* s, uint8_t pcm) {
            check(s);
            seen.push_back("pcm " + N(pcm));
        };
        player.OnNotifyOutputMasterLevel = [=, this](TObject* s, uint8_t master) {
            check(s);
            seen.push_back("master " + N(master));
        };
        player.OnNotifyOutputError = [=, this](TObject* s, const QString& message) {
            check(s);
            seen.push_back("output_error '" + message.toStdString() + "'");
        };
        player.OnNotifyCodecEqualizer = [=, this](TObject* s, const XA_EqualizerInfo* info) {
            check(s);
            // A null record is a valid message, meaning the equalizer is off, and must be tested
            // before the bands are read.
            if (!info) {
                seen.push_back("equalizer off");
                return;
            }
            std::string line = "equalizer";
            // The first two bands and the last of each channel, left before right, are enough to
            // show a shifted, cut or swapped copy.
            for (int i : {0, 1, 31}) line += " " + N(info->left[i]);
            for (int i : {0, 1, 31}) line += " " + N(info->right[i]);
            seen.push_back(line);
        };
    }

    // Returns the lines this one message caused. As the list is cleared first and the waiting
    // events are processed before it is read, a second call of the same or another bound handler
    // appears as an extra line.
    std::vector<std::string> Deliver(const xa_message& message) {
        seen.clear();
        EXPECT_EQ(fake_xa_inject(&message), XA_OK);
        DrainPostedEvents();
        return seen;
    }

    TXaudioPlayer player{nullptr};
    std::vector<std::string> seen;
};

xa_message Message(xa_message_type type) {
    xa_message m;
    // Clears the whole union and not only one member, so fields a test leaves alone are 0 or null:
    // a state message without further setup carries state 0.
    std::memset(&m, 0, sizeof m);
    m.type = type;
    return m;
}

TEST_F(Notifications, EachMessageCallsItsHandlerWithItsValues) {
    XA_EqualizerInfo eq{};
    eq.left[0] = -100;
    eq.left[1] = 7;
    eq.left[31] = 100;
    eq.right[0] = 1;
    eq.right[1] = -2;
    // The lowest int8_t value, to show that bands pass through with their sign and without being
    // limited to 100.
    eq.right[31] = -128;
    // The messages hold only pointers to this array and to eq, so both have to live until the loop
    // at the end has delivered the cases.
    const xa_property props[] = {
        {"title", XA_PROPERTY_TEXT, "S\xc3\xa3o Paulo"},
        {"artist", XA_PROPERTY_TEXT, ""},
    };

    struct Case {
        const char* name;
        xa_message message;
        std::string expected;
    };
    std::vector<Case> cases;
    // Takes the filling step as a generic lambda because each message type uses a different member
    // of the union. The message is copied into the case as it stands, with its pointers and not
    // what they point to.
    auto add = [&](const char* name, xa_message_type type, auto fill, std::string expected) {
        xa_message m = Message(type);
        fill(m.u);
        cases.push_back({name, m, expected});
    };
    add(
        "player state", XA_MSG_PLAYER_STATE, [](auto& u) { u.state = 3; }, "player_state 3");
    // No such state is expected from a decoder, yet the number is handed on as it is, not checked
    // or mapped.
    add(
        "odd player state", XA_MSG_PLAYER_STATE, [](auto& u) { u.state = -7; }, "player_state -7");
    add(
        "input open", XA_MSG_INPUT_STATE, [](auto& u) { u.state = 0; }, "input_state 0");
    add(
        "input failed", XA_MSG_INPUT_STATE, [](auto& u) { u.state = XA_INPUT_FAILED; }, "input_state 2");
    // The largest unsigned 32-bit offset; a signed type anywhere on the way would change it.
    add(
        "position", XA_MSG_INPUT_POSITION,
        [](auto& u) {
            u.position = {4294967295u, 400};
        },
        "position 4294967295 400");
    // A range of 0 is passed on too, so a handler that divides by the range has to check it first.
    add(
        "position range 0", XA_MSG_INPUT_POSITION,
        [](auto& u) {
            u.position = {10, 0};
        },
        "position 10 0");
    // Hours of 100 and a frame count of 255 fit the byte fields, and no limit is applied to them.
    add(
        "timecode", XA_MSG_INPUT_TIMECODE,
        [](auto& u) {
            u.timecode = {100, 4, 7, 255};
        },
        "timecode 100 4 7 255");
    add(
        "duration", XA_MSG_STREAM_DURATION, [](auto& u) { u.duration = 360000; }, "duration 360000");
    add(
        "parameters", XA_MSG_STREAM_PARAMETERS,
        [](auto& u) {
            u.parameters = {44100, 128, 2};
        },
        "parameters 44100 128 2");
    // 4000000000 does not fit a signed 32-bit integer, -1 needs the signed bitrate, and 255 fills
    // the channel byte, so each field's width and sign is tested.
    add(
        "negative bitrate", XA_MSG_STREAM_PARAMETERS,
        [](auto& u) {
            u.parameters = {4000000000u, -1, 255};
        },
        "parameters 4000000000 -1 255");
    add(
        "properties", XA_MSG_STREAM_PROPERTIES,
        [&](auto& u) {
            u.properties = {2, props};
        },
        "properties 2 [title/0: S\xc3\xa3o Paulo] [artist/0: ]");
    // With a count of 0 the array pointer may be null; the handler is still called, once.
    add(
        "no properties", XA_MSG_STREAM_PROPERTIES,
        [](auto& u) {
            u.properties = {0, nullptr};
        },
        "properties 0");
    // The value -300 needs the full 16 bits. The text is UTF-8 and must come back as the same
    // bytes after its trip through a QString.
    add(
        "progress", XA_MSG_PROGRESS,
        [](auto& u) {
            u.progress = {3, 22, -300, "Caf\xc3\xa9 full"};
        },
        "progress 3 22 -300 'Caf\xc3\xa9 full'");
    // Null text becomes an empty string before it reaches the handler, so handlers need no test of
    // their own.
    add(
        "progress without text", XA_MSG_PROGRESS,
        [](auto& u) {
            u.progress = {0, 16, 0, nullptr};
        },
        "progress 0 16 0 ''");
    // The record's order is master, pcm, balance. The three levels differ, so mixing up two of
    // them would show.
    add(
        "volume", XA_MSG_OUTPUT_VOLUME,
        [](auto& u) {
            u.volume = {40, 30, 20};
        },
        "volume master 40 pcm 30 balance 20");
    // This and the next two kinds carry the same full record of 40, 30 and 20, and each must hand
    // on its own field only.
    add(
        "balance", XA_MSG_OUTPUT_BALANCE,
        [](auto& u) {
            u.volume = {40, 30, 20};
        },
        "balance 20");
    add(
        "pcm level", XA_MSG_OUTPUT_PCM_LEVEL,
        [](auto& u) {
            u.volume = {40, 30, 20};
        },
        "pcm 30");
    add(
        "master level", XA_MSG_OUTPUT_MASTER_LEVEL,
        [](auto& u) {
            u.volume = {40, 30, 20};
        },
        "master 40");
    add(
        "equalizer", XA_MSG_CODEC_EQUALIZER, [&](auto& u) { u.equalizer = &eq; }, "equalizer -100 7 100 1 -2 -128");
    add(
        "equalizer off", XA_MSG_CODEC_EQUALIZER, [](auto& u) { u.equalizer = nullptr; }, "equalizer off");
    add(
        "output error", XA_MSG_OUTPUT_ERROR, [](auto& u) { u.text = "No audio output device: none"; },
        "output_error 'No audio output device: none'");
    add(
        "output error without text", XA_MSG_OUTPUT_ERROR, [](auto& u) { u.text = nullptr; }, "output_error ''");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Deliver(c.message), std::vector<std::string>{c.expected});
    }
}

TEST_F(Notifications, UnknownMessageTypesAndUnboundHandlersAreSkipped) {
    xa_message unknown = Message(static_cast<xa_message_type>(99));
    // Address 1 is not readable, so looking at the text of a type the player does not know would
    // crash the test instead of passing unnoticed.
    unknown.u.text = reinterpret_cast<const char*>(uintptr_t(1));  // must not be read
    EXPECT_EQ(Deliver(unknown), std::vector<std::string>{});

    // Clears a handler that SetUp had bound. The state message must then vanish quietly, and the
    // duration after it must still arrive.
    player.OnNotifyPlayerState = nullptr;
    xa_message state = Message(XA_MSG_PLAYER_STATE);
    EXPECT_EQ(Deliver(state), std::vector<std::string>{});
    xa_message duration = Message(XA_MSG_STREAM_DURATION);
    duration.u.duration = 5;
    EXPECT_EQ(Deliver(duration), std::vector<std::string>{"duration 5"});
}

TEST_F(Notifications, ArriveLaterThroughTheEventLoopNotInsideTheCallback) {
    xa_message state = Message(XA_MSG_PLAYER_STATE);
    state.u.state = 1;
    ASSERT_EQ(fake_xa_inject(&state), XA_OK);
    // A handler called straight from the callback would already have written its line here.
    EXPECT_EQ(seen, std::vector<std::string>{});
    DrainPostedEvents();
    EXPECT_EQ(seen, std::vector<std::string>{"player_state 1"});
}

TEST_F(Notifications, PointedToDataIsCopiedBeforeTheCallbackReturns) {
    char title[] = "Title One";
    char titleName[] = "title";
    char genreName[] = "genre";
    char artist[] = "Artist Two";
    char artistName[] = "artist";
    char binaryName[] = "picture";
    // Covers the cases the copy must handle: ordinary text, a type other than text with an
    // unreadable pointer, and text that is null. The null one is expected as an empty string,
    // "[genre/0: ]", not as "(null)".
    xa_property props[] = {
        {titleName, XA_PROPERTY_TEXT, title},
        // Not a text property: its value is no text and must not be read.
        {binaryName, 7, reinterpret_cast<const char*>(uintptr_t(1))},
        {artistName, XA_PROPERTY_TEXT, artist},
        {genreName, XA_PROPERTY_TEXT, nullptr},
    };
    char progressText[] = "Prebuffer";
    char errorText[] = "device busy";
    XA_EqualizerInfo eq{};
    eq.left[0] = 11;
    eq.right[31] = -11;

    xa_message messages[4];
    for (auto& m : messages) std::memset(&m, 0, sizeof m);
    messages[0].type = XA_MSG_STREAM_PROPERTIES;
    messages[0].u.properties = {4, props};
    messages[1].type = XA_MSG_PROGRESS;
    messages[1].u.progress = {1, 21, 5, progressText};
    messages[2].type = XA_MSG_OUTPUT_ERROR;
    messages[2].u.text = errorText;
    messages[3].type = XA_MSG_CODEC_EQUALIZER;
    messages[3].u.equalizer = &eq;
    // The overwriting below relies on the callbacks being finished when this returns; the messages
    // themselves still wait for the event loop.
    ASSERT_EQ(fake_xa_inject_from_thread(messages, 4), XA_OK);

    // Everything the messages pointed to is gone or changed now.
    for (char* text : {title, titleName, genreName, artist, artistName, binaryName, progressText, errorText}) {
        // Overwrites in place and keeps the terminator, so a pointer kept by mistake would yield a
        // run of X of the same length, a clear difference in the comparison.
        std::memset(text, 'X', std::strlen(text));
    }
    for (auto& p : props) p = {"garbage", 1, "garbage"};
    // Each band becomes 85, so an equalizer read too late would not show the expected 11, zeros
    // and -11.
    std::memset(&eq, 0x55, sizeof eq);
    for (auto& m : messages) std::memset(&m, 0xff, sizeof m);

    DrainPostedEvents();
    // The properties keep the order they were given in, and the four messages keep theirs, with
    // the values from before the overwriting.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "properties 4 [title/0: Title One] [picture/7] [artist/0: Artist Two] [genre/0: ]",
                        "progress 1 21 5 'Prebuffer'",
                        "output_error 'device busy'",
                        "equalizer 11 0 0 0 0 -11",
                    }));
}

}  // namespace
