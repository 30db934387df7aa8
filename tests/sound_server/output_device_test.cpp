// The player's stream as a real PulseAudio server carries it, heard at its
// null sink's monitor: a pause corks it and play goes on from the same
// sample without a step, a stop lets it go, a control change is heard
// within 50 ms, a restarted server gets the sound back by itself, and a
// title no server takes whole still plays.
#include <gtest/gtest.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ffmpeg_media.h"
#include "pulse_server.h"
#include "test_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr int kRate = 44100;
// 441 Hz: a period of exactly 100 samples, so a lost or repeated sample
// moves every zero crossing after it.
constexpr double kToneHz = 441;
constexpr double kToneLevel = 0.5;
// Reads of 10 ms: each is stamped with when its last sample was heard.
constexpr size_t kChunkFrames = kRate / 100;

PulseServer* g_server = nullptr;

std::string Tone(const std::string& name, double seconds, const std::vector<std::string>& tags = {}) {
    const std::string path = xa_test::TestMedia::Folder() + "/" + name;
    const std::string sine = test_media::SineOf(kToneLevel, kToneHz);
    std::vector<std::string> options = {
        "-c:a", name.size() > 4 && name.substr(name.size() - 4) == ".mp3" ? "libmp3lame" : "pcm_s16le"};
    options.insert(options.end(), tags.begin(), tags.end());
    EXPECT_TRUE(test_media::Generate(test_media::Expressions({sine, sine}, kRate, seconds), options, path));
    return path;
}

// The left channel of the sink's monitor, with the time each read's last
// sample reached the monitor.
class Monitor {
public:
    Monitor() {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(kChunkFrames * 8);
        int error = 0;
        pa_ = pa_simple_new(nullptr, "monitor", PA_STREAM_RECORD, "test_sink.monitor", "monitor", &format, nullptr,
                            &attr, &error);
        if (!pa_) return;
        thread_ = std::thread([this] { Run(); });
    }
    ~Monitor() {
        quit_ = true;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
    }
    bool Recording() const { return pa_ != nullptr; }

    std::vector<float> Samples() {
        std::lock_guard lock(mu_);
        return samples_;
    }
    // The sample heard at a moment, by the stamps of the reads around it.
    std::optional<size_t> IndexAt(Clock::time_point t) {
        std::lock_guard lock(mu_);
        for (const auto& [end, at] : stamps_)
            if (at >= t)
                return end -
                       std::min(end, static_cast<size_t>((at - t) / std::chrono::microseconds(1)) * kRate / 1000000);
        return std::nullopt;
    }
    Clock::time_point TimeOf(size_t index) {
        std::lock_guard lock(mu_);
        for (const auto& [end, at] : stamps_)
            if (end >= index) return at - std::chrono::microseconds((end - index) * 1000000 / kRate);
        return Clock::time_point::max();
    }

private:
    void Run() {
        std::vector<float> chunk(2 * kChunkFrames);
        while (!quit_) {
            int error = 0;
            if (pa_simple_read(pa_, chunk.data(), chunk.size() * sizeof(float), &error) < 0) return;
            const pa_usec_t latency = pa_simple_get_latency(pa_, &error);
            const Clock::time_point at = Clock::now() - std::chrono::microseconds(latency);
            std::lock_guard lock(mu_);
            for (size_t i = 0; i < kChunkFrames; ++i) samples_.push_back(chunk[2 * i]);
            stamps_.emplace_back(samples_.size(), at);
        }
    }

    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::mutex mu_;
    std::vector<float> samples_;
    std::vector<std::pair<size_t, Clock::time_point>> stamps_;
};

// `pactl list sink-inputs`'s "Corked:" line of the player's one stream;
// empty when it has none.
std::string Corked() {
    std::string out;
    FILE* p = popen("pactl list sink-inputs", "r");
    if (!p) return out;
    char line[4096];
    std::string corked;
    bool ours = false;
    while (fgets(line, sizeof line, p)) {
        const std::string l(line);
        if (l.rfind("Sink Input #", 0) == 0) ours = false;
        if (l.find("\tCorked: ") != std::string::npos) corked = l.substr(l.find(':') + 2, 3);
        if (l.find("application.name = \"Corvanel Player\"") != std::string::npos) {
            ours = true;
            out = corked;
        }
    }
    pclose(p);
    (void)ours;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

template <typename Pred>
std::optional<Clock::duration> Within(Clock::duration limit, Pred pred) {
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < limit) {
        if (pred()) return Clock::now() - start;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return std::nullopt;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The first sample from `from` on that is not exact silence.
std::optional<size_t> FirstSound(const std::vector<float>& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] != 0.0F) return i;
    return std::nullopt;
}

// Upward zero crossings, interpolated, of the stretch [from, to).
std::vector<double> Crossings(const std::vector<float>& s, size_t from, size_t to) {
    std::vector<double> at;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) at.push_back(static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
    return at;
}

// Where the level first falls below half of what it was, from `from` on,
// in windows of one period.
std::optional<size_t> LevelHalved(const std::vector<float>& s, size_t from) {
    const auto peak = [&](size_t at) {
        float p = 0;
        for (size_t i = at; i < at + 100 && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
        return p;
    };
    const float before = peak(from > 200 ? from - 200 : 0);
    for (size_t at = from; at + 100 < s.size(); at += 25)
        if (peak(at) < before / 2) return at;
    return std::nullopt;
}

class OutputDevice : public ::testing::Test {
protected:
    void Play(const std::string& path) {
        ASSERT_TRUE(monitor_.Recording());
        ASSERT_TRUE(player_.Open(path));
        xa_play(player_.get());
        ASSERT_TRUE(Within(std::chrono::seconds(5), [&] { return Corked() == "no"; }));
        std::this_thread::sleep_for(milliseconds(600));
    }

    Monitor monitor_;
    xa_test::TestPlayer player_{XA_OUTPUT_DEVICE, false};
};

TEST_F(OutputDevice, PausedTheStreamIsCorkedAndPlayGoesOnFromTheSameSample) {
    Play(Tone("pause.wav", 6));
    xa_pause(player_.get());
    const auto corked = Within(milliseconds(500), [] { return Corked() == "yes"; });
    ASSERT_TRUE(corked) << "the paused stream was not corked";
    EXPECT_LE(Ms(*corked), 100);
    std::this_thread::sleep_for(milliseconds(300));
    const std::vector<float> paused = monitor_.Samples();
    const Clock::time_point played = Clock::now();
    xa_play(player_.get());
    std::this_thread::sleep_for(milliseconds(600));
    const std::vector<float> s = monitor_.Samples();

    // The silence of the pause: the last sound before it, the first after.
    size_t last = paused.size();
    while (last > 0 && paused[last - 1] == 0.0F) --last;
    ASSERT_GT(last, 1000U);
    ASSERT_LT(last + 1000, paused.size()) << "the sound did not stop";
    const std::optional<size_t> again = FirstSound(s, last + 1000);
    ASSERT_TRUE(again) << "play brought no sound back";
    EXPECT_LE(Ms(monitor_.TimeOf(*again) - played), 50) << "sound came back late";

    // No step larger than the tone's own, where it stops and where it starts.
    const double own = 2 * M_PI * kToneHz / kRate * kToneLevel;
    double step = 0;
    for (size_t i = last - 2000; i < *again + 2000; ++i) step = std::max(step, std::fabs(double(s[i + 1] - s[i])));
    EXPECT_LE(step, own * 1.05);
    // The same sample: with the silence taken out, the crossings away from
    // the fades keep their phase across the pause. The server's own rewind
    // at the cork moves what its monitor shows by a few samples; a lost or
    // repeated buffer of ours would move them by hundreds, a lost fade by
    // two hundred.
    const std::vector<double> before = Crossings(s, last - 2000, last - 300);
    const std::vector<double> after = Crossings(s, *again + 300, *again + 2000);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    const double gap = static_cast<double>(*again - last);
    const double shift = std::fmod(after.front() - gap - before.back(), 100.0);
    EXPECT_LT(std::min(shift, 100 - shift), 20.0) << "samples were lost or repeated: " << shift;
}

TEST_F(OutputDevice, StoppedTheStreamGoesAndPlayOpensItAgain) {
    Play(Tone("stop.wav", 6));
    xa_stop(player_.get());
    EXPECT_TRUE(Within(std::chrono::seconds(1), [] { return Corked().empty(); })) << "the stream stayed";
    const size_t quiet = monitor_.Samples().size();
    xa_play(player_.get());
    EXPECT_TRUE(Within(std::chrono::seconds(2), [] { return Corked() == "no"; })) << "play opened no stream";
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_TRUE(FirstSound(monitor_.Samples(), quiet)) << "play brought no sound";
}

struct ControlCase {
    const char* name;
    void (*change)(xa_player*);
};

TEST_F(OutputDevice, ControlChangesAreHeardWithinFiftyMilliseconds) {
    const std::string path = Tone("controls.wav", 8);
    const ControlCase cases[] = {
        {"the wave level", [](xa_player* p) { xa_set_output_volume(p, -1, 20, -1); }},
        {"the master level", [](xa_player* p) { xa_set_output_volume(p, -1, -1, 20); }},
        {"the balance", [](xa_player* p) { xa_set_output_volume(p, 100, -1, -1); }},
        {"mute", [](xa_player* p) { xa_output_mute(p); }},
        {"the equalizer",
         [](xa_player* p) {
             xa_equalizer eq{};
             for (auto& g : eq.left) g = -100;
             for (auto& g : eq.right) g = -100;
             xa_set_codec_equalizer(p, &eq);
         }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        xa_set_output_volume(player_.get(), 50, 100, 100);
        xa_output_unmute(player_.get());
        xa_set_codec_equalizer(player_.get(), nullptr);
        Play(path);
        const Clock::time_point asked = Clock::now();
        c.change(player_.get());
        std::this_thread::sleep_for(milliseconds(300));
        const std::optional<size_t> from = monitor_.IndexAt(asked);
        ASSERT_TRUE(from);
        const std::optional<size_t> heard = LevelHalved(monitor_.Samples(), *from);
        ASSERT_TRUE(heard) << "the change was never heard";
        EXPECT_LE(Ms(monitor_.TimeOf(*heard) - asked), 50);
        xa_stop(player_.get());
    }
}

TEST_F(OutputDevice, AChangeWhilePlayingKeepsEverySampleInItsPlace) {
    // What is queued is written again with the change: a copy landing a
    // few frames off, or a stretch left out or doubled, would show as a
    // step in the tone and as crossings out of phase.
    Play(Tone("rewrite.wav", 6));
    const Clock::time_point asked = Clock::now();
    xa_set_output_volume(player_.get(), -1, 80, -1);
    std::this_thread::sleep_for(milliseconds(400));
    const std::vector<float> s = monitor_.Samples();
    const std::optional<size_t> at = monitor_.IndexAt(asked);
    ASSERT_TRUE(at);
    ASSERT_GT(*at, 8000U);
    ASSERT_LT(*at + 8000, s.size());
    const std::optional<size_t> heard = LevelHalved(s, *at - 6000);
    EXPECT_FALSE(heard) << "80 % is 0.51 of the level, not less";
    const double own = 2 * M_PI * kToneHz / kRate * kToneLevel;
    double step = 0;
    for (size_t i = *at - 6000; i < *at + 6000; ++i) step = std::max(step, std::fabs(double(s[i + 1] - s[i])));
    EXPECT_LE(step, own * 1.05);
    const std::vector<double> before = Crossings(s, *at - 8000, *at - 6000);
    const std::vector<double> after = Crossings(s, *at + 6000, *at + 8000);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    const double shift = std::fmod(after.front() - before.back(), 100.0);
    EXPECT_LT(std::min(shift, 100 - shift), 2.0) << "samples were lost or repeated: " << shift;
}

TEST_F(OutputDevice, SoundComesBackByItselfAfterTheServerRestarts) {
    Play(Tone("restart.wav", 30));
    const size_t from = player_.recorder().Count();
    g_server->Kill();
    EXPECT_TRUE(player_.recorder().WaitForAfter(
        from, [](const xa_test::Message& m) { return m.type == XA_MSG_OUTPUT_ERROR; }, std::chrono::seconds(5)))
        << "the loss was not told";
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_TRUE(g_server->Start());
    Monitor after;
    ASSERT_TRUE(after.Recording());
    const auto back = Within(std::chrono::seconds(8), [&] { return FirstSound(after.Samples(), 0).has_value(); });
    ASSERT_TRUE(back) << "no sound after the server came back";
    EXPECT_LE(Ms(Clock::now() - g_server->AnsweredAt()), 5000);
    EXPECT_TRUE(
        player_.recorder().WaitForAfter(from, xa_test::MessageRecorder::State(XA_MSG_PLAYER_STATE, XA_PLAYER_PLAYING)))
        << "the window was not told that it plays again";
}

TEST_F(OutputDevice, ATitleTooLongForTheServerIsCutAndPlays) {
    // 70,001 bytes: "a" and two-byte characters, so a cut at an even
    // count of bytes would split one.
    std::string title = "a";
    for (int i = 0; i < 35000; ++i) title += "\xc3\xa9";
    const size_t from = player_.recorder().Count();
    Play(Tone("long-title.mp3", 4, {"-id3v2_version", "3", "-metadata", "title=" + title}));
    EXPECT_FALSE(player_.recorder().WaitForAfter(
        from, [](const xa_test::Message& m) { return m.type == XA_MSG_OUTPUT_ERROR; }, std::chrono::seconds(0)));
    std::string shown;
    for (const auto& p : PulseServer::SinkInputs())
        if (p.count("application.name") && p.at("application.name") == "Corvanel Player") shown = p.at("media.name");
    EXPECT_EQ(shown, title.substr(0, 255));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    PulseServer server;
    if (!server.Running()) {
        fprintf(stderr, "the PulseAudio server did not start\n");
        return 1;
    }
    g_server = &server;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
