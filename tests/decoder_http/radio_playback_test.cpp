// Radio streams through the decoder library's C interface, as the player
// uses it: opened by address, decoded, with the station's title reported.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generated_mp3.h"
#include "message_recorder.h"
#include "radio_server.h"
#include "test_ports.h"
#include "xaudio.h"

namespace {

using namespace std::chrono_literals;
using radio_test::RadioRoute;
using Properties = std::vector<std::pair<std::string, std::string>>;

using xa_test::Message;

// The decoder tests' recorder, asked the way these tests ask: with the
// longer waits a network stream needs, and from a given message on.
class Messages {
public:
    static void Wakeup(void* user) { xa_test::MessageRecorder::Wakeup(&static_cast<Messages*>(user)->recorder_); }
    void Follow(xa_player* player) { recorder_.Follow(player); }
    void Stop() { recorder_.Stop(); }

    // Waits for a message after the first `from` that matches.
    bool WaitFor(const std::function<bool(const Message&)>& match, size_t from = 0) {
        return First(match, from).has_value();
    }
    // The first input state after `from` that is not "closed".
    std::optional<int32_t> OpenResult(size_t from) {
        const auto m =
            First([](const Message& m) { return m.type == XA_MSG_INPUT_STATE && m.state != XA_INPUT_CLOSED; }, from);
        return m ? std::optional<int32_t>(m->state) : std::nullopt;
    }
    // The first message after `from` that matches, waiting for it.
    std::optional<Message> First(const std::function<bool(const Message&)>& match, size_t from = 0) {
        return recorder_.WaitForAfter(from, match, kNetworkWait);
    }
    // The index of the first message after `from` that matches; Count()
    // when none has come yet.
    size_t IndexOf(const std::function<bool(const Message&)>& match, size_t from = 0) {
        const std::vector<Message> all = recorder_.All();
        for (size_t i = from; i < all.size(); ++i) {
            if (match(all[i])) return i;
        }
        return all.size();
    }
    size_t Count() { return recorder_.Count(); }
    std::vector<int> ProgressCodes() {
        std::vector<int> codes;
        for (const Message& m : recorder_.OfType(XA_MSG_PROGRESS)) codes.push_back(m.code);
        return codes;
    }

private:
    static constexpr std::chrono::seconds kNetworkWait{30};
    xa_test::MessageRecorder recorder_;
};

std::function<bool(const Message&)> PropertiesWith(const std::string& name, const std::string& value) {
    return [=](const Message& m) {
        if (m.type != XA_MSG_STREAM_PROPERTIES) return false;
        for (const auto& [key, text] : m.properties) {
            if (key == name && text == value) return true;
        }
        return false;
    };
}

std::function<bool(const Message&)> Is(xa_message_type type, int32_t state) {
    return [=](const Message& m) { return m.type == type && m.state == state; };
}

std::function<bool(const Message&)> OfType(xa_message_type type) {
    return [=](const Message& m) { return m.type == type; };
}

bool Has(const Properties& set, const std::string& name, const std::string& value) {
    return std::find(set.begin(), set.end(), std::pair(name, value)) != set.end();
}

// Entries whose name is `name` in any letter case.
size_t Named(const Properties& set, const std::string& name) {
    return static_cast<size_t>(std::count_if(
        set.begin(), set.end(), [&](const auto& p) { return strcasecmp(p.first.c_str(), name.c_str()) == 0; }));
}

class RadioPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(GeneratedMp3().empty()) << "ffmpeg could not make the test MP3";
        server_.SetAudio(GeneratedMp3());
        server_.Start();
        xa_player_options options{};
        options.struct_size = sizeof(options);
        options.output = XA_OUTPUT_NONE;
        ASSERT_EQ(xa_player_new(&player_, &options, &Messages::Wakeup, &messages_), XA_OK);
        messages_.Follow(player_);
    }
    void TearDown() override {
        messages_.Stop();
        if (player_) xa_player_delete(player_);
    }

    // Opens and waits for the answer; the input state it reports.
    std::optional<int32_t> Open(const std::string& url) {
        const size_t from = messages_.Count();
        EXPECT_EQ(xa_input_open(player_, url.c_str()), XA_OK);
        return messages_.OpenResult(from);
    }

    radio_test::RadioServer server_;
    Messages messages_;
    xa_player* player_ = nullptr;
};

TEST_F(RadioPlaybackTest, StationOpensPlaysAndReportsItsTitles) {
    server_.SetRoute("/station", {.headers = {{"icy-name", "Engine FM"}}, .metaint = 4096});
    server_.SetTitle("Engine - Test");
    ASSERT_EQ(Open(server_.Url("/station")), XA_INPUT_OPEN);
    EXPECT_TRUE(messages_.WaitFor(PropertiesWith("Title", "Engine - Test")));
    EXPECT_TRUE(messages_.WaitFor(PropertiesWith("Station", "Engine FM")));
    const std::vector<int> codes = messages_.ProgressCodes();
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + std::min<size_t>(4, codes.size())),
              (std::vector<int>{16, 17, 18, 21}));

    xa_play(player_);
    ASSERT_TRUE(messages_.WaitFor(Is(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)));
    // Decoding goes on: the time code passes two seconds.
    EXPECT_TRUE(messages_.WaitFor([](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.seconds >= 2; }));
    server_.SetTitle("Next - Song");
    EXPECT_TRUE(messages_.WaitFor(PropertiesWith("Title", "Next - Song")));
}

// The station is asked once more and answers that the stream is gone.
TEST_F(RadioPlaybackTest, ServerClosingTheStreamEndsPlaybackOnceTheStationIsGone) {
    server_.SetRoutes("/once", {{.metaint = 0, .close_after = GeneratedMp3().size()}, {.status = 410}});
    ASSERT_EQ(Open(server_.Url("/once")), XA_INPUT_OPEN);
    xa_play(player_);
    EXPECT_TRUE(messages_.WaitFor(Is(XA_MSG_PLAYER_STATE, XA_PLAYER_EOS)));
    const std::vector<int> codes = messages_.ProgressCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), XA_PROGRESS_END_OF_STREAM), codes.end());
    const std::optional<Message> failed = messages_.First(Is(XA_MSG_CONNECTION, XA_CONNECTION_FAILED));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, "Server answered 410");
    EXPECT_EQ(server_.AcceptedConnections(), 2u);
}

TEST_F(RadioPlaybackTest, StationsThatCannotPlayFailToOpen) {
    server_.SetRoute("/missing", {.status = 404});
    server_.SetRoute("/loop", {.status = 302, .location = "/loop"});
    server_.SetRoute("/noise", {.garbage = true});
    for (const std::string& url : {server_.Url("/missing"), server_.Url("/loop"), server_.Url("/noise"),
                                   "http://127.0.0.1:" + std::to_string(radio_test::RefusingPort()) + "/"}) {
        EXPECT_EQ(Open(url), XA_INPUT_FAILED) << url;
    }
}

TEST_F(RadioPlaybackTest, TypingAnAddressOpensEveryPrefixAndTheLastOneWins) {
    // From the port on, as the address is typed; shorter prefixes have
    // host names that would need a name server.
    server_.SetRoute("/typed", {.headers = {{"icy-name", "Typed FM"}}});
    const std::string url = server_.Url("/typed");
    const size_t from = messages_.Count();
    for (size_t length = url.find(':', 5) + 1; length <= url.size(); ++length) {
        EXPECT_EQ(xa_input_open(player_, url.substr(0, length).c_str()), XA_OK);
    }
    EXPECT_TRUE(messages_.WaitFor(PropertiesWith("Station", "Typed FM"), from));
    EXPECT_TRUE(messages_.WaitFor(Is(XA_MSG_INPUT_STATE, XA_INPUT_OPEN), from));
}

TEST_F(RadioPlaybackTest, StationPropertiesStayBesideTheStreamsOwnTags) {
    ASSERT_FALSE(TaggedMp3().empty()) << "ffmpeg could not make the tagged MP3";
    server_.SetAudio(TaggedMp3());
    server_.SetRoute("/tagged", {.headers = {{"icy-name", "Tagged FM"}, {"icy-genre", "Tones"}}, .metaint = 4096});
    ASSERT_EQ(Open(server_.Url("/tagged")), XA_INPUT_OPEN);
    const size_t opened = messages_.IndexOf(Is(XA_MSG_INPUT_STATE, XA_INPUT_OPEN));

    const std::optional<Message> first = messages_.First(OfType(XA_MSG_STREAM_PROPERTIES), opened);
    ASSERT_TRUE(first);
    const Properties& at_open = first->properties;
    ASSERT_FALSE(at_open.empty());
    EXPECT_EQ(at_open.front(), Properties::value_type("Station", "Tagged FM"));
    EXPECT_TRUE(Has(at_open, "Genre", "Tones"));
    EXPECT_TRUE(Has(at_open, "artist", "Tagged Artist"));
    EXPECT_TRUE(Has(at_open, "title", "File Title"));  // the station has sent no title yet
    EXPECT_EQ(Named(at_open, "encoder"), 1u);

    xa_play(player_);
    server_.SetTitle("Next - Song");
    const std::optional<Message> changed = messages_.First(PropertiesWith("Title", "Next - Song"), opened);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(Has(changed->properties, "Station", "Tagged FM"));
    EXPECT_TRUE(Has(changed->properties, "artist", "Tagged Artist"));
    // The station's title takes the place of the file's.
    EXPECT_EQ(Named(changed->properties, "title"), 1u);
}

TEST_F(RadioPlaybackTest, ListenerJoiningAnywhereGetsTheStreamsParametersAndSound) {
    const std::vector<uint8_t>& mp3 = GeneratedMp3();
    // From a frame's start, and as a listener joining a running station
    // hears it: from inside a frame.
    for (const size_t joined_at : {size_t{0}, size_t{1001}}) {
        SCOPED_TRACE(joined_at);
        server_.SetAudio(std::vector<uint8_t>(mp3.begin() + static_cast<std::ptrdiff_t>(joined_at), mp3.end()));
        const size_t from = messages_.Count();
        ASSERT_EQ(Open(server_.Url("/joined")), XA_INPUT_OPEN);
        const std::optional<Message> parameters = messages_.First(OfType(XA_MSG_STREAM_PARAMETERS), from);
        ASSERT_TRUE(parameters);
        EXPECT_EQ(parameters->frequency, 44100u);
        EXPECT_EQ(parameters->channels, 2);
        EXPECT_EQ(parameters->bitrate, 128);
        xa_play(player_);
        EXPECT_TRUE(messages_.WaitFor(
            [](const Message& m) { return m.type == XA_MSG_INPUT_TIMECODE && m.seconds >= 1; }, from));
    }
}

}  // namespace
