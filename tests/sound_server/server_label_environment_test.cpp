// The stream labels reach the sound server's client libraries through
// environment variables. Adding a variable may move the environment's array
// (glibc reallocates it and frees the old one) under a thread that is
// reading it, such as libcurl's proxy lookup on a station's network thread,
// which then reads freed memory. So the variables must be there once a
// player or a video is made, and playing only changes their values.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "test_player.h"
#include "video_media.h"
#include "xavideo.h"

extern char** environ;

namespace {

size_t Variables() {
    size_t count = 0;
    for (char** entry = environ; *entry; ++entry) ++count;
    return count;
}

std::string Value(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

bool Await(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A made player's sound: what starts it and what ends it.
struct Sound {
    std::function<void()> play;
    std::function<void()> stop;
};

struct Case {
    const char* name;
    std::function<Sound()> make;
    const char* role;
};

TEST(StreamLabelVariables, AreAddedWhenAPlayerIsMadeAndOnlyChangedWhileItPlays) {
    const std::string avi = video_media::Avi();
    const Case cases[] = {
        {"a track",
         [] {
             auto player = std::make_shared<xa_test::TestPlayer>(XA_OUTPUT_DEVICE, false);
             return Sound{[player] {
                              EXPECT_TRUE(player->Open(xa_test::TestMedia::Path("tone.wav")));
                              xa_play(player->get());
                          },
                          [player] { player->Delete(); }};
         },
         "music"},
        {"a video's sound",
         [&] {
             // Only the sound matters here: the messages go unread.
             xav_video* video = xav_open(
                 avi.c_str(), [](void*) {}, nullptr);
             EXPECT_NE(video, nullptr);
             return Sound{[video] {
                              if (video) xav_play(video);
                          },
                          [video] {
                              if (video) xav_close(video);
                          }};
         },
         "video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As on a desktop that sets neither.
        unsetenv("PULSE_PROP");
        unsetenv("PIPEWIRE_PROPS");
        const size_t before = Variables();
        const Sound sound = c.make();
        EXPECT_NE(getenv("PULSE_PROP"), nullptr) << "not added when the player was made";
        EXPECT_NE(getenv("PIPEWIRE_PROPS"), nullptr) << "not added when the player was made";
        const size_t made = Variables();
        EXPECT_EQ(made, before + 2);
        sound.play();
        const std::string role = std::string("media.role=") + c.role;
        EXPECT_TRUE(Await([&] { return Value("PULSE_PROP").find(role) != std::string::npos; }))
            << "PULSE_PROP=" << Value("PULSE_PROP");
        sound.stop();
        EXPECT_EQ(Variables(), made) << "a variable was added while the library's threads ran";
        EXPECT_NE(Value("PULSE_PROP").find("application.icon_name=org.corvanel.Player"), std::string::npos)
            << Value("PULSE_PROP");
        EXPECT_EQ(Value("PIPEWIRE_PROPS"), "{ application.icon-name = org.corvanel.Player }");
    }
}

}  // namespace
