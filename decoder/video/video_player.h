#pragma once
// One open video: the host's commands set the wanted mode; a thread of the
// player reads the file, decodes, keeps the sound's buffer full and hands
// out each picture when the sound's clock reaches its time, dropping
// pictures that come too late rather than falling behind. The sound's
// output is opened on a thread of its own, as the sound server may be slow
// to answer: the open and every command return at once meanwhile, and
// playing starts once the output is there (or known to be missing).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/file_source.h"
#include "video_messages.h"
#include "xavideo.h"

namespace xav {

class AudioTrack;
class VideoStream;

// The sound's output being opened: handed over when done, or closed by the
// opening thread itself when the video was closed first.
struct SoundOpening {
    std::mutex mu;
    bool done = false;
    bool abandoned = false;
    std::unique_ptr<AudioTrack> track;  // null: no sound to be had
};

class VideoPlayer {
public:
    // Starts reading the file; the messages tell how it went.
    VideoPlayer(std::string path, xav_wakeup_fn wakeup, void* user);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    void SetOutputSize(int width, int height);
    // Each sends the mode it left. Once Pause or Stop returns, no picture
    // or place of the run before is read.
    void Play();
    void Pause();
    void Stop();
    const xav_message* Next() { return messages_.Next(commands_); }

private:
    // The player's thread: sends the opened message and starts opening the
    // sound; false with the reason in error when the file cannot be shown.
    bool OpenFile(std::string* error);
    // A command: with mu_ held, the next run begins.
    void Command(int mode, std::unique_lock<std::mutex>& lock);
    void Run();
    // The player's thread: true once the sound's output is known.
    bool TakeSound();
    double ClockNow();
    void StartClock();
    void PauseClock();
    // Hands out the picture (when `picture`) with the place reached, or the
    // place alone once 200 ms went by without one, tagged with the run.
    void Publish(bool picture, int64_t position_ms);

    const std::string path_;
    VideoMessages messages_;
    std::unique_ptr<xa::FileSource> source_;
    std::unique_ptr<VideoStream> video_;
    std::shared_ptr<SoundOpening> opening_;
    bool sound_known_ = false;
    std::unique_ptr<AudioTrack> audio_;  // null for a silent file or without a device
    int64_t length_ms_ = 0;
    std::atomic<int64_t> position_ms_{0};  // the last place handed out
    std::atomic<int> out_width_{0}, out_height_{0};
    // The host's commands so far, written under mu_: the number of the run.
    std::atomic<uint32_t> commands_{0};
    // The run being played, or -1 while the mode is not playing.
    std::atomic<int64_t> playing_run_{-1};

    std::mutex mu_;
    std::condition_variable cv_;
    int mode_ = XAV_MODE_STOPPED;
    bool failed_ = false;  // the file cannot be shown: commands do nothing
    bool at_end_ = false;
    bool rewind_ = false;
    bool quit_ = false;

    // The thread's own. Without sound the clock is the wall clock.
    bool clock_running_ = false;
    double wall_base_ = 0;
    std::chrono::steady_clock::time_point wall_start_;
    double last_shown_ = -1;  // clock time of the last picture handed out
    std::chrono::steady_clock::time_point place_sent_;

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace xav
