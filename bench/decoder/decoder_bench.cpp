// Decoder library figures, printed side by side from one run:
//   throughput of a 10-minute MP3 through decode + sound chain, equalizer
//   off and on, against `ffmpeg -f null`; the sound chain alone; time from
//   xa_input_open to the first played audio of a local file; and how long a
//   control change takes to reach the output.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "sound_chain.h"
#include "xaudio.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Waiter {
    std::mutex mu;
    std::condition_variable cv;
    bool open = false, eos = false, played = false;
    xa_player* player = nullptr;
    bool play_on_open = true;
    Clock::time_point first_played;

    static void Callback(void* user, const xa_message* m) {
        auto* w = static_cast<Waiter*>(user);
        std::lock_guard lock(w->mu);
        if (m->type == XA_MSG_INPUT_STATE && m->u.state == XA_INPUT_OPEN) {
            w->open = true;
            // As the player program does: play when the input reports open.
            if (w->play_on_open) xa_play(w->player);
        }
        if (m->type == XA_MSG_INPUT_POSITION && m->u.position.offset > 0 && !w->played) {
            w->played = true;
            w->first_played = Clock::now();
        }
        if (m->type == XA_MSG_PLAYER_STATE && m->u.state == XA_PLAYER_EOS) w->eos = true;
        w->cv.notify_all();
    }
    template <typename P>
    void Wait(P p) {
        std::unique_lock lock(mu);
        cv.wait(lock, p);
    }
};

// Seconds from open to the end of the stream, pulled as fast as it decodes.
double PlayThrough(const std::string& file, const xa_equalizer* eq) {
    Waiter w;
    xa_player_options o{sizeof o, XA_OUTPUT_NONE, nullptr};
    xa_player_new(&w.player, &o, &Waiter::Callback, &w);
    if (eq) xa_set_codec_equalizer(w.player, eq);
    const auto start = Clock::now();
    xa_input_open(w.player, file.c_str());
    w.Wait([&] { return w.eos; });
    const double t = Seconds(Clock::now() - start);
    xa_player_delete(w.player);
    return t;
}

double FirstSound(const std::string& file) {
    Waiter w;
    xa_player_options o{sizeof o, XA_OUTPUT_NONE, nullptr};
    xa_player_new(&w.player, &o, &Waiter::Callback, &w);
    const auto start = Clock::now();
    xa_input_open(w.player, file.c_str());
    w.Wait([&] { return w.played; });
    const double t = Seconds(w.first_played - start);
    xa_player_delete(w.player);
    return t;
}

double ChainSpeed(bool equalizer, double seconds) {
    const int rate = 44100;
    std::vector<float> source(2 * 1024), block(2 * 1024);
    for (size_t i = 0; i < 1024; ++i) source[2 * i] = source[2 * i + 1] = 0.3f * std::sin(i * 0.07f);
    xa::SoundChain chain;
    chain.SetLevels(40, 80, 90);
    if (equalizer) {
        xa::Equalizer::Gains g;
        for (int k = 0; k < 32; ++k) g.left[k] = g.right[k] = static_cast<int8_t>((k * 37) % 200 - 100);
        chain.SetEqualizer(g);
    }
    const size_t blocks = static_cast<size_t>(seconds * rate / 1024);
    const auto start = Clock::now();
    for (size_t b = 0; b < blocks; ++b) {
        // Fresh input each time, as from the decoder; the copy is part of both figures.
        std::copy(source.begin(), source.end(), block.begin());
        chain.Process(block.data(), 1024);
    }
    return seconds / Seconds(Clock::now() - start);
}

// Frames from a change to its first effect inside the chain.
size_t ChainReaction(bool equalizer_change) {
    xa::SoundChain chain;
    chain.SetEqualizer(xa::Equalizer::Gains{});
    std::vector<float> x(2 * 8192, 0.25f);
    chain.Process(x.data(), 4096);
    const float steady = x[2 * 4095];
    if (equalizer_change) {
        xa::Equalizer::Gains g;
        g.left[0] = g.right[0] = 100;
        chain.SetEqualizer(g);
    } else {
        chain.SetLevels(-1, -1, 50);
    }
    chain.Process(x.data() + 2 * 4096, 4096);
    for (size_t i = 4096; i < 8192; ++i)
        if (std::abs(x[2 * i] - steady) > 1e-4f) return i - 4096;
    return 4096;
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/xa-decoder-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string file = dir + "/ten-minutes.mp3";
    const double length = 600;
    // Music-like material: tones under pink noise, stereo, 44.1 kHz, 192 kbps.
    const std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'anoisesrc=color=pink:amplitude=0.2:d=600:r=44100' "
        "-f lavfi -i 'aevalsrc=0.2*sin(2*PI*220*t)+0.1*sin(2*PI*1760*t)|0.2*sin(2*PI*330*t):s=44100:d=600' "
        "-filter_complex '[0][1]amix=inputs=2,aformat=channel_layouts=stereo' -c:a libmp3lame -b:a 192k '" +
        file + "'";
    if (std::system(make.c_str()) != 0) return 1;

    const auto ff_start = Clock::now();
    const std::string ff = "ffmpeg -nostdin -loglevel error -threads 1 -i '" + file + "' -f null -";
    if (std::system(ff.c_str()) != 0) return 1;
    const double ff_time = Seconds(Clock::now() - ff_start);

    xa_equalizer eq{};
    for (int k = 0; k < 32; ++k) eq.left[k] = eq.right[k] = static_cast<int8_t>((k * 37) % 200 - 100);
    const double off_time = PlayThrough(file, nullptr);
    const double on_time = PlayThrough(file, &eq);

    double first = 1e9;
    for (int i = 0; i < 5; ++i) first = std::min(first, FirstSound(file));
    double first_worst = 0;
    for (int i = 0; i < 5; ++i) first_worst = std::max(first_worst, FirstSound(file));

    std::printf("10-minute MP3, 44.1 kHz stereo 192 kbps\n");
    std::printf("  %-44s %8.2f s  %7.0fx real time\n", "ffmpeg -f null (decode only, 1 thread)", ff_time, length / ff_time);
    std::printf("  %-44s %8.2f s  %7.0fx real time\n", "library, equalizer off (decode + chain)", off_time, length / off_time);
    std::printf("  %-44s %8.2f s  %7.0fx real time\n", "library, equalizer on (decode + chain)", on_time, length / on_time);
    std::printf("Sound chain alone (balance, levels; 10 min of audio)\n");
    std::printf("  %-44s %17.0fx real time\n", "equalizer off", ChainSpeed(false, length));
    std::printf("  %-44s %17.0fx real time\n", "equalizer on", ChainSpeed(true, length));
    std::printf("Local file: xa_input_open -> first 0.2 s of audio played (play sent on open)\n");
    std::printf("  %-44s %8.1f ms best, %.1f ms worst of 5\n", "pulled output", first * 1000, first_worst * 1000);
    const double device_ms = 1024 * 1000.0 / 44100;
    const size_t level_frames = ChainReaction(false);
    const size_t eq_frames = ChainReaction(true);
    std::printf("Control change -> output (the chain runs in the device callback)\n");
    std::printf("  %-44s %8zu frames\n", "level change, first changed frame", level_frames);
    std::printf("  %-44s %8zu frames\n", "equalizer change, first changed frame", eq_frames);
    std::printf("  %-44s %8.1f ms\n", "device buffer (1024 frames at 44.1 kHz)", device_ms);
    std::printf("  %-44s %8.1f ms\n", "worst case, level: buffer + reaction", device_ms + level_frames * 1000.0 / 44100);
    std::printf("  %-44s %8.1f ms\n", "worst case, equalizer: buffer + reaction", device_ms + eq_frames * 1000.0 / 44100);
    std::filesystem::remove_all(dir);
    return 0;
}
