// What the desktop's mixer learns of the player's streams: application,
// icon, role and title, for the decoder's music and the video panel's sound.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "pulse_server.h"
#include "test_player.h"
#include "video_media.h"
#include "xavideo.h"

namespace {

using Props = std::map<std::string, std::string>;

// The first stream of the player that the server lists, once it has one.
Props AwaitStream(std::chrono::seconds limit = std::chrono::seconds(15)) {
    // The list is read before the clock is checked, so a limit of zero still looks once. An empty
    // map means that time ran out.
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (const Props& p : PulseServer::SinkInputs())
            if (p.count("application.name") && p.at("application.name") == "Corvanel Player") return p;
        if (std::chrono::steady_clock::now() >= until) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Looks up to 100 times with pauses of 100 ms: about ten seconds, plus the time pactl takes.
bool NoStreamLeft() {
    for (int i = 0; i < 100; ++i) {
        if (AwaitStream(std::chrono::seconds(0)).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct Case {
    const char* name;
    // Starts playing; returns what ends it.
    std::function<std::function<void()>()> play;
    const char* role;
    std::string title;
};

// The returned function holds a share of the player, so the player outlives this call and goes on
// until Delete runs.
std::function<void()> PlayTrack(const std::string& file) {
    auto player = std::make_shared<xa_test::TestPlayer>(XA_OUTPUT_DEVICE, false);
    EXPECT_TRUE(player->Open(xa_test::TestMedia::Path(file)));
    xa_play(player->get());
    return [player] { player->Delete(); };
}

std::function<void()> PlayVideo(const std::string& path) {
    // Only the stream matters here: the messages go unread.
    xav_video* video = xav_open(
        path.c_str(), [](void*) {}, nullptr);
    EXPECT_NE(video, nullptr);
    if (video) xav_play(video);
    // A failed open has been reported by then; the null check keeps the returned function callable
    // all the same.
    return [video] {
        if (video) xav_close(video);
    };
}

TEST(StreamProperties, EachStreamNamesTheApplicationItsIconRoleAndTitle) {
    // The title expected for it is the part after the last slash: "/tmp/clip.avi" gives
    // "clip.avi". A path without a slash stays whole, as npos + 1 is 0.
    const std::string avi = video_media::Avi();
    const Case cases[] = {
        {"a tagged MP3", [] { return PlayTrack("tone.mp3"); }, "music", "Test Title"},
        {"a WAV without tags", [] { return PlayTrack("tone.wav"); }, "music", "tone.wav"},
        {"the video panel's sound", [&] { return PlayVideo(avi); }, "video", avi.substr(avi.rfind('/') + 1)},
        {"music again after the video", [] { return PlayTrack("short.wav"); }, "music", "short.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AwaitStream goes by the application name alone, so a stream left from the previous case
        // would be taken for this one's.
        ASSERT_TRUE(NoStreamLeft());
        const std::function<void()> stop = c.play();
        const Props p = AwaitStream();
        // Stopped before the assertions, since a failed ASSERT returns from the test and would
        // leave the stream playing.
        stop();
        ASSERT_FALSE(p.empty()) << "no stream of the player was listed";
        EXPECT_EQ(p.at("application.name"), "Corvanel Player");
        // A missing property compares as an empty string and fails the check, where at() alone
        // would throw.
        EXPECT_EQ(p.count("application.icon_name") ? p.at("application.icon_name") : "", "org.corvanel.Player");
        EXPECT_EQ(p.count("media.role") ? p.at("media.role") : "", c.role);
        EXPECT_EQ(p.count("media.name") ? p.at("media.name") : "", c.title);
        // What the user gave libpulse stays.
        EXPECT_EQ(p.count("media.software") ? p.at("media.software") : "", "Tester");
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_PROP", "media.software=Tester", 1);
    unsetenv("PIPEWIRE_PROPS");
    // Lives in main's scope, so the server outlasts the tests and is torn down after RUN_ALL_TESTS
    // has returned.
    PulseServer server;
    if (!server.Running()) {
        fprintf(stderr, "the PulseAudio server did not start\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
