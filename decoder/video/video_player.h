#pragma once
// One open video: the host's commands set the wanted mode; a thread of the
// player decodes, keeps the sound's buffer full and hands out each picture
// when the sound's clock reaches its time, dropping pictures that come too
// late rather than falling behind. The sound's output is opened on a
// thread of its own, as the sound server may be slow to answer: the open
// and every command return at once meanwhile, and playing starts once the
// output is there (or known to be missing).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/file_source.h"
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
    // Null with the reason in error (possibly empty) when the file cannot
    // be shown.
    static std::unique_ptr<VideoPlayer> Open(const std::string& path, xav_frame_fn on_frame, void* user,
                                             std::string* error);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    void SetOutputSize(int width, int height);
    void Play();
    // Once Pause or Stop returns, no picture is handed out and the position
    // does not move until the next Play.
    void Pause();
    void Stop();
    int Mode() const;
    int64_t LengthMs() const { return length_ms_; }
    int64_t PositionMs() const { return position_ms_; }

private:
    VideoPlayer(xav_frame_fn on_frame, void* user);
    void Run();
    // The player's thread: true once the sound's output is known.
    bool TakeSound();
    double ClockNow();
    void StartClock();
    void PauseClock();
    // Hands out the picture (when `picture`) and the place reached, unless
    // a Pause or Stop came first.
    void Publish(bool picture, int64_t position_ms);
    // After the mode left playing: waits for a Publish under way.
    void Hold();

    const xav_frame_fn on_frame_;
    void* const user_;
    std::unique_ptr<xa::FileSource> source_;
    std::unique_ptr<VideoStream> video_;
    std::shared_ptr<SoundOpening> opening_;
    bool sound_known_ = false;
    std::unique_ptr<AudioTrack> audio_;  // null for a silent file or without a device
    int64_t length_ms_ = 0;
    std::atomic<int64_t> position_ms_{0};
    std::atomic<int> out_width_{0}, out_height_{0};

    std::mutex publish_mu_;                // held while a picture and its place go out
    std::atomic<bool> publishing_{false};  // the mode is playing

    mutable std::mutex mu_;
    std::condition_variable cv_;
    int mode_ = XAV_MODE_STOPPED;
    bool at_end_ = false;
    bool rewind_ = false;
    bool quit_ = false;

    // The thread's own. Without sound the clock is the wall clock.
    bool clock_running_ = false;
    double wall_base_ = 0;
    std::chrono::steady_clock::time_point wall_start_;
    double last_shown_ = -1;  // clock time of the last picture handed out

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace xav
