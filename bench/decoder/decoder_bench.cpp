// Decoder library figures. bench/decoder/compare.sh runs them beside ffmpeg
// and mpg123 on the same file and takes medians; alone, the program makes
// its own 10-minute MP3 (or takes DECODER_BENCH_MP3).
//   PlayThrough        the whole file through decode + sound chain to the
//                      pulled output: multiples of real time, wall and CPU
//   RealTimePlayback   CPU seconds per minute of playback at real time to
//                      SDL's output (the dummy driver unless told otherwise)
//   FirstSound         open -> the first fifth of a second rendered, for the
//                      local file and a radio stream on loopback, bursting,
//                      paced, and paced as joined mid-stream, and the file on
//                      a server that serves ranges of it
//   CommandAnswer      pause/play -> the new state reported, while playing
//                      the file and while a radio stream is stalled
//   ChainReaction      frames from a level or equalizer change to the first
//                      output frame it changes
//   ChainCost          the sound chain alone: time per second of sound
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_output.h"
#include "radio_server.h"
#include "engine/sound_chain.h"
#include "xaudio.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The benchmark file: DECODER_BENCH_MP3, or made once in a temporary folder.
class Media {
public:
    static const Media& Get() {
        static Media media;
        return media;
    }
    ~Media() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    const std::string& file() const { return file_; }
    double seconds() const { return 600; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    Media() {
        if (const char* given = std::getenv("DECODER_BENCH_MP3")) {
            file_ = given;
        } else {
            char tmpl[] = "/tmp/xa-decoder-bench-XXXXXX";
            if (!mkdtemp(tmpl)) std::abort();
            dir_ = tmpl;
            file_ = dir_ + "/ten-minutes.mp3";
            const std::string make = "bash '" MAKE_MEDIA_SCRIPT "' '" + file_ + "'";
            if (std::system(make.c_str()) != 0) std::abort();
        }
        std::ifstream in(file_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_, file_;
    std::vector<uint8_t> bytes_;
};

// A player driven through the C interface, remembering when things happened.
class Player {
public:
    explicit Player(int output) {
        xa_player_options o{sizeof o, output, nullptr};
        xa_player_new(&player_, &o, &Player::Wakeup, this);
        reader_ = std::thread([this] { Read(); });
    }
    ~Player() {
        {
            std::lock_guard lock(mu_);
            stop_ = true;
        }
        woken_.notify_all();
        reader_.join();
        xa_player_delete(player_);
    }
    xa_player* get() const { return player_; }

    // Waits until the predicate, on this object under its lock, holds. The
    // callback wakes the waiter only then: woken at every message, the
    // waiting thread cost more CPU than the library's own notifications.
    bool Wait(std::function<bool(const Player&)> p, std::chrono::seconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(mu_);
        wanted_ = std::move(p);
        const bool held = cv_.wait_for(lock, timeout, [&] { return wanted_(*this); });
        wanted_ = nullptr;
        return held;
    }
    // Sends a command and waits for the state it should lead to.
    double Answer(int (*command)(xa_player*), int state) {
        uint64_t seen;
        {
            std::lock_guard lock(mu_);
            seen = states_;
        }
        const auto start = Clock::now();
        command(player_);
        Wait([&](const Player& p) { return p.states_ != seen && p.state_ == state; });
        return Seconds(Clock::now() - start);
    }
    double Played() {
        std::lock_guard lock(mu_);
        return played_;
    }

    bool eos_ = false, underflow_ = false;
    double played_ = 0;  // seconds, from the time codes
    Clock::time_point first_sound_{};
    int state_ = XA_PLAYER_STOPPED;
    uint64_t states_ = 0;

private:
    static void Wakeup(void* user) {
        auto* self = static_cast<Player*>(user);
        {
            std::lock_guard lock(self->mu_);
            ++self->wakes_;
        }
        self->woken_.notify_all();
    }
    // The host's thread, as the player program's main thread: reads every
    // message once woken.
    void Read() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mu_);
                woken_.wait(lock, [&] { return stop_ || wakes_ != seen; });
                if (stop_) return;
                seen = wakes_;
            }
            while (const xa_message* m = xa_next_message(player_)) Handle(this, m);
        }
    }
    static void Handle(Player* self, const xa_message* m) {
        std::lock_guard lock(self->mu_);
        switch (m->type) {
        case XA_MSG_INPUT_STATE:
            // As the player program does: play when the input reports open.
            if (m->u.state == XA_INPUT_OPEN) xa_play(self->player_);
            break;
        case XA_MSG_INPUT_TIMECODE: {
            const auto& t = m->u.timecode;
            self->played_ = t.hours * 3600.0 + t.minutes * 60.0 + t.seconds + t.fractions / 100.0;
            if (self->played_ > 0 && self->first_sound_ == Clock::time_point{}) self->first_sound_ = Clock::now();
            break;
        }
        case XA_MSG_PLAYER_STATE:
            self->state_ = m->u.state;
            ++self->states_;
            if (m->u.state == XA_PLAYER_EOS) self->eos_ = true;
            break;
        case XA_MSG_PROGRESS:
            if (m->u.progress.code == XA_PROGRESS_UNDERFLOW) self->underflow_ = true;
            break;
        default: break;
        }
        if (self->wanted_ && self->wanted_(*self)) self->cv_.notify_all();
    }

    xa_player* player_ = nullptr;
    std::mutex mu_;
    std::condition_variable cv_;
    std::function<bool(const Player&)> wanted_;  // what Wait() waits for
    std::condition_variable woken_;
    uint64_t wakes_ = 0;
    bool stop_ = false;
    std::thread reader_;  // last: starts once everything above exists
};

xa_equalizer SomeEqualizer() {
    xa_equalizer eq{};
    for (int k = 0; k < 32; ++k) eq.left[k] = eq.right[k] = static_cast<int8_t>((k * 37) % 200 - 100);
    return eq;
}

void PlayThrough(benchmark::State& state) {
    const Media& media = Media::Get();
    const xa_equalizer eq = SomeEqualizer();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        Player p(XA_OUTPUT_NONE);
        if (state.range(0)) xa_set_codec_equalizer(p.get(), &eq);
        const double cpu_start = CpuSeconds();
        const auto start = Clock::now();
        xa_input_open(p.get(), media.file().c_str());
        p.Wait([](const Player& x) { return x.eos_; }, std::chrono::seconds(600));
        wall += Seconds(Clock::now() - start);
        cpu += CpuSeconds() - cpu_start;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = media.seconds() * runs / wall;
    state.counters["cpu_x_realtime"] = media.seconds() * runs / cpu;
}
BENCHMARK(PlayThrough)->ArgName("eq")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Twenty seconds at the device's pace.
void RealTimePlayback(benchmark::State& state) {
    const Media& media = Media::Get();
    const double span = 20;
    double cpu = 0, played = 0, wall = 0;
    for (auto _ : state) {
        Player p(XA_OUTPUT_DEVICE);
        const xa_equalizer eq = SomeEqualizer();
        if (state.range(0)) xa_set_codec_equalizer(p.get(), &eq);
        xa_input_open(p.get(), media.file().c_str());
        p.Wait([](const Player& x) { return x.played_ > 0; });
        const double cpu_start = CpuSeconds();
        const auto start = Clock::now();
        const double from = p.Played();
        p.Wait([&](const Player& x) { return x.played_ >= from + span; });
        cpu += CpuSeconds() - cpu_start;
        wall += Seconds(Clock::now() - start);
        played += p.Played() - from;
    }
    state.counters["cpu_s_per_min"] = cpu / played * 60;
    state.counters["played_per_wall"] = played / wall;
}
BENCHMARK(RealTimePlayback)->ArgName("eq")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// The station: the benchmark file looped, sent as fast as taken (a server
// that bursts its buffer), at the stream's own 128 kbps, or stalling; and
// the same station at 128 kbps as a listener joining it hears it, from the
// middle of a frame, with no tag and no info frame first.
class Station {
public:
    static std::string Url(const std::string& path) { return Get().server_.Url(path); }
    static std::string JoiningUrl() { return Get().joined_.Url("/paced"); }

private:
    static Station& Get() {
        static Station station;
        return station;
    }
    Station() : server_(std::chrono::seconds(3600)), joined_(std::chrono::seconds(3600)) {
        const std::vector<uint8_t>& bytes = Media::Get().bytes();
        server_.SetAudio(bytes);
        joined_.SetAudio(
            std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3) + 7, bytes.end()));
        radio_test::RadioRoute paced;
        paced.bytes_per_second = 16000;
        server_.SetRoute("/paced", paced);
        joined_.SetRoute("/paced", paced);
        radio_test::RadioRoute stall;
        stall.stall_after = 16 * 1024;
        server_.SetRoute("/stall", stall);
        // Its first minute as a file on a server that serves ranges of it
        // (a minute: the test server copies a route's body for each request).
        server_.SetRoute(
            "/file.mp3",
            {.body = std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 10)),
             .ranges = true});
        server_.Start();
        joined_.Start();
    }
    radio_test::RadioServer server_, joined_;
};

// Stops at the first fifth of a second rendered, the engine's first time
// code after the start; rendering it at pulled speed takes under a
// millisecond, so the figure is the time to the first sample plus that.
void FirstSound(benchmark::State& state) {
    const std::string name = state.range(0) == 0   ? Media::Get().file()
                             : state.range(0) == 1 ? Station::Url("/burst")
                             : state.range(0) == 2 ? Station::Url("/paced")
                             : state.range(0) == 3 ? Station::JoiningUrl()
                                                   : Station::Url("/file.mp3");
    for (auto _ : state) {
        Player p(XA_OUTPUT_NONE);
        const auto start = Clock::now();
        xa_input_open(p.get(), name.c_str());
        p.Wait([](const Player& x) { return x.first_sound_ != Clock::time_point{}; });
        state.SetIterationTime(Seconds(p.first_sound_ - start));
    }
}
BENCHMARK(FirstSound)
    ->ArgName("local0_burst1_paced2_joining3_ranged4")
    ->DenseRange(0, 4)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Pause and play in turn, each timed to its state report.
void CommandAnswer(benchmark::State& state) {
    const bool stalled = state.range(0) == 1;
    // A device (SDL's dummy one here) plays in real time, so a stalled
    // station's sound runs dry and the underflow is reported.
    Player p(XA_OUTPUT_DEVICE);
    xa_input_open(p.get(), stalled ? Station::Url("/stall").c_str() : Media::Get().file().c_str());
    p.Wait([&](const Player& x) { return x.state_ == XA_PLAYER_PLAYING && (!stalled || x.underflow_); });
    bool pause = true;
    for (auto _ : state) {
        state.SetIterationTime(pause ? p.Answer(&xa_pause, XA_PLAYER_PAUSED) : p.Answer(&xa_play, XA_PLAYER_PLAYING));
        pause = !pause;
    }
}
BENCHMARK(CommandAnswer)
    ->ArgName("file0_stalled1")
    ->DenseRange(0, 1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Frames from a change to its first effect inside the chain; the output
// hears it at most one device buffer later.
void ChainReaction(benchmark::State& state) {
    size_t frames = 0;
    for (auto _ : state) {
        xa::SoundChain chain;
        chain.SetEqualizer(xa::Equalizer::Gains{});
        std::vector<float> x(2 * 8192, 0.25f);
        chain.Process(x.data(), 4096);
        const float steady = x[2 * 4095];
        if (state.range(0)) {
            xa::Equalizer::Gains g;
            g.left[0] = g.right[0] = 100;
            chain.SetEqualizer(g);
        } else {
            chain.SetLevels(-1, -1, 50);
        }
        chain.Process(x.data() + 2 * 4096, 4096);
        frames = 4096;
        for (size_t i = 4096; i < 8192; ++i)
            if (std::abs(x[2 * i] - steady) > 1e-4f) {
                frames = i - 4096;
                break;
            }
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["worst_ms_at_44k1"] = (xa::kSdlDeviceFrames + static_cast<double>(frames)) * 1000 / 44100;
}
BENCHMARK(ChainReaction)->ArgName("level0_eq1")->DenseRange(0, 1);

// The sound chain alone on a second of music in device-sized pulls: the
// equalizer off, on with the same gains on both channels, on with gains
// of their own per channel.
void ChainCost(benchmark::State& state) {
    xa::SoundChain chain;
    if (state.range(0) > 0) {
        xa_equalizer eq = SomeEqualizer();
        if (state.range(0) == 1) std::copy(std::begin(eq.left), std::end(eq.left), eq.right);
        xa::Equalizer::Gains g;
        std::copy(std::begin(eq.left), std::end(eq.left), g.left.begin());
        std::copy(std::begin(eq.right), std::end(eq.right), g.right.begin());
        chain.SetEqualizer(g);
    }
    std::vector<float> second(2 * 44100);
    for (size_t i = 0; i < second.size(); ++i) second[i] = 0.05f * std::sin(0.01f * i) + 0.02f * std::sin(0.37f * i);
    std::vector<float> x(second.size());
    for (auto _ : state) {
        state.PauseTiming();
        x = second;
        state.ResumeTiming();
        for (size_t i = 0; i < 44100; i += xa::kSdlDeviceFrames)
            chain.Process(x.data() + 2 * i, std::min<size_t>(xa::kSdlDeviceFrames, 44100 - i));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(ChainCost)->ArgName("eq_off0_same1_own2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The figure is for SDL's dummy output unless another driver is asked for.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
